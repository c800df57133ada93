#pragma once
// Resources loaded by name from the data folder (designer data, settings) and paths of files in
// the content folder (art). Names are relative paths inside their folder: "game_database",
// "levels/desert". Names with "..", ".", empty parts, backslashes or a leading "/" are refused.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Resources {
public:
    // data/<name>.json, else data/<name>. Missing: nullopt, silently; refused, unreadable or not a
    // regular file (a folder, FIFO or device): nullopt with an error.
    static std::optional<std::string> LoadText(std::string_view name);
    // LoadText, parsed; a malformed document is reported with its file and position.
    static std::optional<nlohmann::json> LoadJson(std::string_view name);
    // Parses any text without letting an exception out: nullopt with `problem` ("line 1, column 9",
    // "number overflow parsing '1e400'") when it is not a JSON document the game can hold.
    static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& problem);

    // The path of content/<relative>, checked like a resource name; nullopt (with an error) when refused.
    // The file need not exist.
    static std::optional<std::filesystem::path> ContentPath(std::string_view relative);

    // True when `name` is an acceptable relative name.
    static bool IsValidName(std::string_view name);

    // The data folder: set, else SB_SOURCE_DIR/data when the build defines it, else "data"
    // beside the executable, else "data" in the working folder. An empty path returns to the default.
    static std::filesystem::path DataRoot();
    static void SetDataRoot(const std::filesystem::path& root);
    // The content folder: set, else the "content" folder beside the data folder.
    static std::filesystem::path ContentRoot();
    static void SetContentRoot(const std::filesystem::path& root);

    // Files above this size are refused (a damaged or wrong file, not game data).
    static constexpr std::uintmax_t MaxFileSize = 64u << 20;
};

} // namespace Engine
