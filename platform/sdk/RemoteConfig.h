#pragma once
// The publisher's remote configuration document: {"game_settings": {...}, "timestamp": N}.
// The stand-in reads it from a file: "remote_config.json" in the data folder, or the file given
// with --remote-config. A malformed document is reported with an error and ignored as a whole.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace OrvexSdk {

class RemoteConfig {
public:
    static constexpr const char* DefaultResource = "remote_config"; // data/remote_config.json

    // Reads the document from `path` (when set) or from the data folder. A missing default file
    // is no error (no document); a missing given file is. Returns true when a document was taken.
    static bool Load();
    static bool LoadFile(const std::filesystem::path& path);
    // Takes a document from text; `origin` names it in error messages.
    static bool LoadText(const std::string& text, const std::string& origin);
    static void Clear();

    // The file given with --remote-config; empty for the data folder's.
    static void SetPath(const std::filesystem::path& path);
    // A replayed run reads the document its recording read, whatever the files hold now: Load
    // takes this text (named `origin` in messages), or no document at all when `text` is empty.
    static void SetReplayedText(std::optional<std::string> text, const std::string& origin);
    static const std::filesystem::path& Path();

    static bool HasDocument();
    static const nlohmann::json& Document(); // an empty object when there is none
    // The "game_settings" object, or nullptr when the document has none.
    static const nlohmann::json* GameSettings();
    // The document's "timestamp" (Unix seconds); 0 when there is none.
    static int64_t Timestamp();
    static bool HasTimestamp();

    // Documents larger than this are refused.
    static constexpr std::uintmax_t MaxSize = 4u << 20;
};

} // namespace OrvexSdk
