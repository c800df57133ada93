/*
 * Turns relative names into files under a data root and a content root, and returns them as text,
 * JSON or a path. LoadJson goes through LoadText, which checks the name and tries its candidate
 * files, and then through ParseJson. Both roots are shared static state, so setting one affects
 * every later lookup. A refused name, a failed read or broken JSON is logged on the way, while a
 * name that fits no file yields nothing in silence.
 */
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/RegularFile.h"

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
    // The data folder beside the executable wins; the one under the working directory stands in
    // when there is none or the link cannot be read. The error_code overloads report a failed
    // lookup without throwing.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path beside = ec ? std::filesystem::path() : exe.parent_path();
    if (!beside.empty() && std::filesystem::is_directory(beside / "data", ec)) return beside / "data";
    return std::filesystem::current_path(ec) / "data";
#endif
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    // Works on the text alone, without resolving links: "/a/b/../data/" becomes "/a/data/" and
    // then "/a/data", so ContentRoot arrives at "/a/content".
    a = (ec ? p : a).lexically_normal();
    // "data/" names the folder "data": drop the empty last part so parent_path() means the parent.
    if (a.has_relative_path() && a.filename().empty()) a = a.parent_path();
    return a;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadDataFile(const std::filesystem::path& path, std::string& out) {
    std::string error;
    switch (RegularFile::Read(path, out, error, Resources::MaxFileSize)) {
    case RegularFile::Status::Ok:
        return ReadResult::Ok;
    case RegularFile::Status::Missing:
        return ReadResult::Missing;
    default:
        Debug::LogError("Resources: " + error);
        return ReadResult::Failed;
    }
}

// Where the parser stopped, as "line L, column C" of the text.
std::string Position(std::string_view text, size_t byte) {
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
    if (name.front() == '/') return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61, below 0x20,
    // and the name would be refused.
    for (char c : name)
        if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    size_t start = 0;
    // The <= gives a trailing slash its empty last part: in "levels/" the second part starts at 7,
    // the size of the name, and is refused.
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
    const std::filesystem::path bare = root / std::string(name);
    // For "a" this tries "a.json" and then "a". Only a missing file leads on to the next; one that
    // fails to read ends the search, so the fault is not hidden by the other file.
    for (std::filesystem::path candidate : {root / (std::string(name) + ".json"), bare}) {
        // A folder of that name ("levels/") is no resource and no mistake either.
        std::error_code ec;
        if (candidate == bare && std::filesystem::is_directory(candidate, ec)) break;
        switch (ReadDataFile(candidate, text)) {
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
    std::string problem;
    std::optional<nlohmann::json> doc = ParseJson(*text, problem);
    if (!doc) Debug::LogError("Resources: \"" + std::string(name) + "\" is not valid JSON (" + problem + ")");
    return doc;
}

std::optional<nlohmann::json> Resources::ParseJson(std::string_view text, std::string& problem) {
    problem.clear();
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1, so the offset is one less; the test keeps a 0 from wrapping.
        problem = Position(text, e.byte > 0 ? e.byte - 1 : 0);
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the double range ("1e400") is an out_of_range error, not a parse error.
        std::string what = e.what();
        if (const size_t end = what.find("] ");
            what.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        problem = Debug::Printable(what, 200);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::ContentPath(std::string_view relative) {
    if (!IsValidName(relative)) {
        Debug::LogError("Resources: refused the content path \"" + std::string(relative) + "\"");
        return std::nullopt;
    }
    return ContentRoot() / std::string(relative);
}

std::filesystem::path Resources::DataRoot() {
    if (R().data.empty()) R().data = Absolute(DefaultDataRoot());
    return R().data;
}

void Resources::SetDataRoot(const std::filesystem::path& root) {
    // An empty root clears the setting, and the next DataRoot call works out the default again.
    R().data = root.empty() ? root : Absolute(root);
}

std::filesystem::path Resources::ContentRoot() {
    if (!R().content.empty()) return R().content;
    // The fallback is worked out on each call, so it follows a later SetDataRoot for as long as no
    // content root is set.
    return DataRoot().parent_path() / "content";
}

void Resources::SetContentRoot(const std::filesystem::path& root) {
    R().content = root.empty() ? root : Absolute(root);
}

} // namespace Engine
