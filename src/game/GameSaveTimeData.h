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

    bool Serialize(std::vector<std::uint8_t>& out, std::string& error) const;
    // `missing`, when given, lists the members the stream lacks.
    static std::optional<GameSaveTimeData> Deserialize(std::span<const std::uint8_t> bytes,
                                                       std::string& error,
                                                       std::vector<std::string>* missing = nullptr);

    bool operator==(const GameSaveTimeData&) const = default;
};

} // namespace Belmaro
