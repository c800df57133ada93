/*
 * Finds and reads data files by resource name, as text or parsed JSON, and resolves paths under
 * the content folder. A name is checked before it is joined to a root, then regular files below a
 * size limit are tried in turn. Failures are logged and come back as an empty optional, while a
 * file that is simply absent gives the empty optional without a log line. The two roots are shared
 * static state: an empty one means the default, worked out when it is needed.
 */
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include "engine/Debug.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace Engine {

namespace {

struct Roots {
    std::filesystem::path data;
    std::filesystem::path content;
};

Roots& R() {
    static Roots r;
    return r;
}

std::filesystem::path DefaultDataRoot() {
#ifdef SB_SOURCE_DIR
    return std::filesystem::path(SB_SOURCE_DIR) / "data";
#else
    std::error_code ec;
    // On Linux this link names the running program. If it cannot be read, or no data folder lies
    // beside the program, the current directory is used.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path beside = ec ? std::filesystem::path() : exe.parent_path();
    if (!beside.empty() && std::filesystem::is_directory(beside / "data", ec)) return beside / "data";
    return std::filesystem::current_path(ec) / "data";
#endif
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    a = (ec ? p : a).lexically_normal();
    // "data/" names the folder "data": drop the empty last part so parent_path() means the parent.
    if (a.has_relative_path() && a.filename().empty()) a = a.parent_path();
    return a;
}

enum class ReadResult { Ok, Missing, Failed };

// Missing lets the caller try its next candidate, while Failed means a file was there but could
// not be used and ends the search. A directory counts as Missing, so a folder sharing the
// resource's name is passed over.
ReadResult ReadRegularFile(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return ReadResult::Missing;
    if (!std::filesystem::is_regular_file(status)) return ReadResult::Missing;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Debug::LogError("Resources: cannot read " + path.string() + ": " + ec.message());
        return ReadResult::Failed;
    }
    if (size > Resources::MaxFileSize) {
        Debug::LogError("Resources: " + path.string() + " is too large (" + std::to_string(size) + " bytes)");
        return ReadResult::Failed;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The size test lets an empty file through as Ok with empty text.
    if (!in && size > 0) {
        Debug::LogError("Resources: cannot read " + path.string());
        return ReadResult::Failed;
    }
    out = std::move(text).str();
    return ReadResult::Ok;
}

// Where the parser stopped, as "line L, column C" of the text.
std::string Position(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 1024) return false;
    // Joining a path that starts with a slash would replace the root instead of extending it.
    if (name.front() == '/') return false;
    for (char c : name)
        if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    size_t start = 0;
    // The test is <= so that a trailing slash is seen: "vault/" leaves an empty last part and is
    // refused, as is "a//b".
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (!IsValidName(name)) {
        Debug::LogError("Resources: refused the resource name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    std::filesystem::path root = DataRoot();
    std::string text;
    // The name with .json added has priority, so "cards" finds cards.json before a file called
    // just cards.
    for (std::filesystem::path candidate : {root / (std::string(name) + ".json"), root / std::string(name)}) {
        switch (ReadRegularFile(candidate, text)) {
        case ReadResult::Ok:
            return text;
        case ReadResult::Failed:
            return std::nullopt;
        case ReadResult::Missing:
            break;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) {
    std::optional<std::string> text = LoadText(name);
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and Position from 0, hence the subtraction; a count of 0
        // stays 0.
        Debug::LogError("Resources: \"" + std::string(name) + "\" is not valid JSON (" +
                        Position(*text, e.byte > 0 ? e.byte - 1 : 0) + ")");
        return std::nullopt;
    }
}

std::optional<std::filesystem::path> Resources::ContentPath(std::string_view relative) {
    if (!IsValidName(relative)) {
        Debug::LogError("Resources: refused the content path \"" + std::string(relative) + "\"");
        return std::nullopt;
    }
    return ContentRoot() / std::string(relative);
}

std::filesystem::path Resources::DataRoot() {
    // The default is worked out on first use and kept. Setting an empty root clears it, so the
    // next call works it out again.
    if (R().data.empty()) R().data = Absolute(DefaultDataRoot());
    return R().data;
}

void Resources::SetDataRoot(const std::filesystem::path& root) {
    R().data = root.empty() ? root : Absolute(root);
}

std::filesystem::path Resources::ContentRoot() {
    if (!R().content.empty()) return R().content;
    // Not stored, so the content folder follows later changes of the data root: /game/data gives
    // /game/content.
    return DataRoot().parent_path() / "content";
}

void Resources::SetContentRoot(const std::filesystem::path& root) {
    R().content = root.empty() ? root : Absolute(root);
}

} // namespace Engine
