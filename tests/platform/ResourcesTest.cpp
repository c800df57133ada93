// Resources by name: name checks, lookup order, malformed JSON, content paths.
#include "engine/Resources.h"
#include "engine/Debug.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Engine;

namespace {

// Resources keeps its roots behind static functions, so they outlive a single test: SetUp points
// them into a fresh folder and TearDown clears them again. The folder itself goes later, when the
// fixture and its `dir` member are destroyed.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetDataRoot(dir / "data");
        // With the content root empty, it is derived from the data root as the sibling folder
        // "content", which ContentPaths relies on.
        Resources::SetContentRoot({});
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override {
        Resources::SetDataRoot({});
        Resources::SetContentRoot({});
    }
    TempFolder dir;
};

TEST_F(ResourcesTest, NameChecks) {
    // Dots are refused as whole path segments, not as characters: ".." and "a/./b" fail while
    // "..x" and "a.b.json" pass. "a//b" and "a/" fail because they hold an empty segment.
    const std::pair<const char*, bool> cases[] = {
        {"game_database", true},
        {"levels/desert", true},
        {"a.b.json", true},
        {"..x", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../secret", false},
        {"a/../../b", false},
        {"a/./b", false},
        {"./a", false},
        {"a//b", false},
        {"a/", false},
        {"a\\b", false},
        {"a\nb", false},
    };
    for (auto [name, ok] : cases)
        EXPECT_EQ(Resources::IsValidName(name), ok) << name;
    // The explicit length keeps the embedded null character in the view. As a plain C string, like
    // those in the table, it would end after "a", which is a valid name.
    EXPECT_FALSE(Resources::IsValidName(std::string_view("a\0b", 3)));
}

TEST_F(ResourcesTest, LoadTextPrefersTheJsonFile) {
    dir.Write("data/settings.json", "json");
    dir.Write("data/settings", "plain");
    dir.Write("data/notes.txt", "text");
    dir.Write("data/levels/desert.json", "nested");
    EXPECT_EQ(Resources::LoadText("settings"), "json");
    EXPECT_EQ(Resources::LoadText("notes.txt"), "text");
    EXPECT_EQ(Resources::LoadText("levels/desert"), "nested");
    // Once the .json file is gone, the same name falls back to the file without extension. Reading
    // "plain" now also shows that the earlier text was not kept.
    std::filesystem::remove(dir / "data/settings.json");
    EXPECT_EQ(Resources::LoadText("settings"), "plain");
}

TEST_F(ResourcesTest, MissingResourceIsSilent) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("nothing").has_value());
    EXPECT_FALSE(Resources::LoadJson("nothing").has_value());
    // A missing resource is an ordinary answer and leaves no log entry, unlike a refused name,
    // which logs an error.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, AFolderIsNotAResource) {
    std::filesystem::create_directories(dir / "data/levels");
    EXPECT_FALSE(Resources::LoadText("levels").has_value());
}

TEST_F(ResourcesTest, RefusedNamesNeverReachTheFileSystem) {
    // This file exists just above the data root, so an empty result for "../secret" means the name
    // was refused, not that nothing was found.
    dir.Write("secret.json", "{\"key\": 1}");
    for (const char* name : {"../secret", "/etc/hostname", "data/../../secret"}) {
        // A new capture for each name makes the count of one error apply to that name alone.
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
        EXPECT_EQ(log.Errors().size(), 1u) << name;
    }
}

TEST_F(ResourcesTest, LoadJsonParses) {
    dir.Write("data/db.json", R"({"levels": [1, 2, 3]})");
    auto doc = Resources::LoadJson("db");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ((*doc)["levels"].size(), 3u);
}

TEST_F(ResourcesTest, MalformedJsonIsReportedWithItsPosition) {
    dir.Write("data/bad.json", "{\n  \"a\": 1,\n  \"b\": ]\n}");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson("bad").has_value());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("\"bad\" is not valid JSON (line 3, column 8)"), std::string::npos)
        << log.Errors()[0];
}

TEST_F(ResourcesTest, ContentPaths) {
    EXPECT_EQ(Resources::ContentRoot(), dir / "content");
    EXPECT_EQ(Resources::ContentPath("art/pizza.svg"), dir / "content" / "art" / "pizza.svg");
    Resources::SetContentRoot(dir / "elsewhere/");
    EXPECT_EQ(Resources::ContentPath("a.svg"), dir / "elsewhere" / "a.svg");
    // The capture starts after the valid lookups, so its two errors belong to the two refused
    // paths.
    LogCapture log;
    EXPECT_FALSE(Resources::ContentPath("../data/db.json").has_value());
    EXPECT_FALSE(Resources::ContentPath("/art/a.svg").has_value());
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(ResourcesTest, DataRootIsAbsoluteAndEmptyRestoresTheDefault) {
    EXPECT_EQ(Resources::DataRoot(), dir / "data");
    // The content root was left empty in SetUp, so it has to follow the data root back to its
    // default place.
    Resources::SetDataRoot({});
    std::filesystem::path def = Resources::DataRoot();
    EXPECT_TRUE(def.is_absolute());
    EXPECT_EQ(def.filename(), "data");
    EXPECT_EQ(Resources::ContentRoot(), def.parent_path() / "content");
}

} // namespace
