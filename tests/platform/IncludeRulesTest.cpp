// The include rules of platform/, checked over the tree (docs/architecture.md, "Layout and
// dependencies"): the platform never includes the game or anything built on it; the libraries
// beside the engine use the engine and themselves only; the engine's folders are layered
// core <- {anim, audio, physics} <- render <- ui <- frame, and a folder includes its own and
// lower layers only, never a sibling's. A header included from the game compiles with the
// game's include roots, so the build alone would not catch a header that breaks these.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& EngineLayers() {
    static const std::map<std::string, int> layers{{"core", 0},   {"anim", 1}, {"audio", 1}, {"physics", 1},
                                                   {"render", 2}, {"ui", 3},   {"frame", 4}};
    return layers;
}
const std::vector<std::string>& PlatformLibraries() {
    static const std::vector<std::string> libs{"engine",  "serialization", "tween",
                                               "haptics", "linekit",       "sdk"};
    return libs;
}
bool IsPlatformLibrary(const std::string& lib) {
    for (const std::string& l : PlatformLibraries())
        if (l == lib) return true;
    return false;
}

// Where a file of the tree belongs: "engine/<folder>" or the library for platform/, the top
// folder (src, content, app, ...) for the rest. Paths are relative to the source root.
std::string UnitOf(const fs::path& relative) {
    auto it = relative.begin();
    if (it == relative.end()) return {};
    std::string top = it->string();
    if (top != "platform") return top;
    if (++it == relative.end()) return "platform";
    std::string lib = it->string();
    if (lib != "engine") return lib;
    auto folder = ++it;
    // A file right under engine/ has no layer.
    if (folder == relative.end() || std::next(folder) == relative.end()) return "engine/";
    return "engine/" + folder->string();
}

std::string LibraryOf(const std::string& unit) {
    return unit.substr(0, unit.find('/'));
}

// Why a file of platform unit `from` may not include one of unit `to`; nothing when it may.
std::optional<std::string> Forbidden(const std::string& from, const std::string& to) {
    const std::string fromLib = LibraryOf(from), toLib = LibraryOf(to);
    if (!IsPlatformLibrary(toLib)) return "the platform never includes " + toLib + "/";
    if (fromLib != "engine") {
        if (toLib == fromLib || toLib == "engine") return std::nullopt;
        return fromLib + " uses the engine and itself only, not " + toLib;
    }
    if (toLib != "engine") return "the engine uses no other library (" + toLib + ")";
    const std::string fromFolder = from.substr(7), toFolder = to.substr(7);
    auto fromLayer = EngineLayers().find(fromFolder), toLayer = EngineLayers().find(toFolder);
    if (fromLayer == EngineLayers().end())
        return fromFolder.empty() ? "engine files live in a folder of a layer"
                                  : "engine/" + fromFolder + " has no layer in the include rules";
    if (toLayer == EngineLayers().end()) return "engine/" + toFolder + " has no layer in the include rules";
    if (fromFolder == toFolder || toLayer->second < fromLayer->second) return std::nullopt;
    return "engine/" + fromFolder + " may not include engine/" + toFolder +
           " (core <- anim, audio, physics <- render <- ui <- frame)";
}

struct Include {
    int line = 0;
    std::string name;
    bool quoted = false;
};

std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        size_t i = text.find_first_not_of(" \t");
        if (i == std::string::npos || text[i] != '#') continue;
        i = text.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
        i = text.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (text[i] != '"' && text[i] != '<')) continue;
        const char close = text[i] == '"' ? '"' : '>';
        size_t end = text.find(close, i + 1);
        if (end == std::string::npos) continue;
        out.push_back({line, text.substr(i + 1, end - i - 1), close == '"'});
    }
    return out;
}

// The file of the tree an include names, searched as the compiler would (the including
// file's folder for a quoted name, then the include roots), or nothing for a system header.
std::optional<fs::path> Resolve(const fs::path& root, const fs::path& includer, const Include& inc) {
    std::vector<fs::path> candidates;
    if (inc.quoted) candidates.push_back(includer.parent_path() / inc.name);
    for (const char* base : {"platform", "src", "content"})
        candidates.push_back(root / base / inc.name);
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c, ec)) return fs::relative(fs::weakly_canonical(c), root);
    }
    return std::nullopt;
}

TEST(IncludeRulesTest, RulesAllowTheLayeringAndRefuseTheRest) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"engine/core", "engine/core", true},
        {"engine/anim", "engine/core", true},
        {"engine/render", "engine/physics", true},
        {"engine/ui", "engine/anim", true},
        {"engine/frame", "engine/ui", true},
        {"engine/core", "engine/ui", false},        // input dispatching to the UI itself
        {"engine/render", "engine/frame", false},   // a layer reaching up
        {"engine/anim", "engine/physics", false},   // siblings
        {"engine/", "engine/core", false},          // a file outside the folders
        {"engine/scripting", "engine/core", false}, // a folder without a layer
        {"engine/core", "serialization", false},
        {"tween", "engine/anim", true},
        {"sdk", "sdk", true},
        {"sdk", "tween", false},
        {"serialization", "src", false},
        {"engine/ui", "content", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Forbidden(c.from, c.to).has_value(), c.allowed) << c.from << " -> " << c.to;
}

TEST(IncludeRulesTest, UnitsFollowTheFolders) {
    EXPECT_EQ(UnitOf("platform/engine/core/World.cpp"), "engine/core");
    EXPECT_EQ(UnitOf("platform/engine/Loose.h"), "engine/");
    EXPECT_EQ(UnitOf("platform/tween/Tween.h"), "tween");
    EXPECT_EQ(UnitOf("src/board/CellField.h"), "src");
}

TEST(IncludeRulesTest, EveryPlatformIncludeKeepsTheRules) {
    const fs::path root = fs::weakly_canonical(SB_SOURCE_DIR);
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "platform")) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) continue;
        const fs::path relative = fs::relative(file, root);
        const std::string from = UnitOf(relative);
        for (const Include& inc : IncludesOf(file)) {
            auto target = Resolve(root, file, inc);
            if (!target) continue;
            ++checked;
            if (auto why = Forbidden(from, UnitOf(*target)))
                ADD_FAILURE() << relative.string() << ":" << inc.line << ": #include "
                              << (inc.quoted ? '"' : '<') << inc.name << (inc.quoted ? '"' : '>') << ": "
                              << *why;
        }
    }
    // The walk found the tree (a wrong root would pass with nothing checked).
    EXPECT_GT(checked, 100);
}

} // namespace
