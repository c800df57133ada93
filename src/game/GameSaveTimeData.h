#pragma once
// The time record, "app.time": when the player was last active. Written alone whenever the
// application loses focus, so the offline coin generator knows when the player left.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Belmaro {

struct GameSaveTimeData {
    static constexpr std::string_view TypeName = "GameSaveTimeData";

    std::string LastActive; // local time in the culture's general pattern

    static GameSaveTimeData Collect();

    // The stream this build writes is laid out directly (the general writer's bytes to the
    // byte) and read back directly; any other stream goes to the general reader.
    bool Serialize(std::vector<std::uint8_t>& out, std::string& error) const;
    // `missing`, when given, lists the members the stream lacks.
    static std::optional<GameSaveTimeData> Deserialize(std::span<const std::uint8_t> bytes,
                                                       std::string& error,
                                                       std::vector<std::string>* missing = nullptr);
    // Through the general record graph (tests and benchmarks compare the two).
    bool SerializeGeneral(std::vector<std::uint8_t>& out, std::string& error) const;
    static std::optional<GameSaveTimeData> DeserializeGeneral(std::span<const std::uint8_t> bytes,
                                                              std::string& error,
                                                              std::vector<std::string>* missing = nullptr);

    bool operator==(const GameSaveTimeData&) const = default;
};

} // namespace Belmaro
