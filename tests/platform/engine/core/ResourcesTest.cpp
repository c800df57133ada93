// Resources by name: name checks, lookup order, malformed JSON, content paths.
#include "engine/core/Resources.h"
#include "engine/core/Debug.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

using namespace Engine;

namespace {

// Points the data root at a temporary folder for each test. The roots are process-wide, so
// TearDown puts the defaults back.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetDataRoot(dir / "data");
        // With no content root of its own, the content folder is looked for beside the data root.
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
    // A name is judged part by part between slashes. A part may contain dots, as in "..x", but may
    // not be empty, "." or "..". A leading slash, a backslash and a line break are refused too.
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
    // The explicit length keeps the zero byte in the name. Read as a C string it would be just
    // "a", which is valid.
    EXPECT_FALSE(Resources::IsValidName(std::string_view("a\0b", 3)));
}

TEST_F(ResourcesTest, LoadTextPrefersTheJsonFile) {
    dir.Write("data/settings.json", "json");
    dir.Write("data/settings", "plain");
    dir.Write("data/notes.txt", "text");
    dir.Write("data/levels/desert.json", "nested");
    // The name with ".json" added is tried first, and the name as it stands comes second.
    EXPECT_EQ(Resources::LoadText("settings"), "json");
    // No notes.txt.json exists, so the lookup falls through to the plain name.
    EXPECT_EQ(Resources::LoadText("notes.txt"), "text");
    EXPECT_EQ(Resources::LoadText("levels/desert"), "nested");
    std::filesystem::remove(dir / "data/settings.json");
    // The second load sees the removal, so the first answer was not simply remembered.
    EXPECT_EQ(Resources::LoadText("settings"), "plain");
}

TEST_F(ResourcesTest, MissingResourceIsSilent) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("nothing").has_value());
    EXPECT_FALSE(Resources::LoadJson("nothing").has_value());
    // Absence is an ordinary answer that callers may test for, so nothing at all is logged.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, AFolderIsNotAResource) {
    std::filesystem::create_directories(dir / "data/levels");
    EXPECT_FALSE(Resources::LoadText("levels").has_value());
}

TEST_F(ResourcesTest, RefusedNamesNeverReachTheFileSystem) {
    // The file lies exactly where "../secret" leads from the data folder, so without the name
    // check the load would succeed.
    dir.Write("secret.json", "{\"key\": 1}");
    for (const char* name : {"../secret", "/etc/hostname", "data/../../secret"}) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
        // Unlike a missing resource, a refused name logs an error.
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
    // The stray bracket is on the third line after two spaces, "b", a colon and a space, which
    // puts it in column 8.
    dir.Write("data/bad.json", "{\n  \"a\": 1,\n  \"b\": ]\n}");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson("bad").has_value());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("\"bad\" is not valid JSON (line 3, column 8)"), std::string::npos)
        << log.Errors()[0];
}

// Numbers beyond the double range are an error of their own kind in the parser; they must be
// reported like any other malformed document, never escape as an exception.
TEST_F(ResourcesTest, OutOfRangeNumbersAreReportedNotThrown) {
    // The largest double is about 1.8e308, so both numbers overflow, one of them nested in a list
    // and one directly in the object.
    for (const char* text : {R"({"other":[-1e999]})", R"({"game_settings":{},"timestamp":1e400})"}) {
        dir.Write("data/huge.json", text);
        LogCapture log;
        EXPECT_FALSE(Resources::LoadJson("huge").has_value()) << text;
        ASSERT_EQ(log.Errors().size(), 1u) << text;
        EXPECT_NE(log.Errors()[0].find("\"huge\" is not valid JSON (number overflow"), std::string::npos)
            << log.Errors()[0];
    }
}

// A FIFO, a device or a folder in a document's place is refused at once (a FIFO opened for reading
// would wait for a writer for ever), with an error that says what is wrong.
TEST_F(ResourcesTest, SpecialFilesAreRefusedWithoutBlocking) {
    std::filesystem::create_directories(dir / "data");
    ASSERT_EQ(::mkfifo((dir / "data/fifo.json").c_str(), 0644), 0);
    std::filesystem::create_directories(dir / "data/folder.json");
    // The link has to be followed to see what it names: /dev/zero never ends, so reading it whole
    // would not finish.
    std::filesystem::create_symlink("/dev/zero", dir / "data/device.json");
    for (const char* name : {"fifo", "folder", "device"}) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
        // Something does exist under the name, so this is an error and not the silent answer for a
        // missing resource.
        ASSERT_EQ(log.Errors().size(), 1u) << name;
        EXPECT_NE(log.Errors()[0].find("not a regular file"), std::string::npos) << log.Errors()[0];
    }
}

TEST_F(ResourcesTest, ContentPaths) {
    EXPECT_EQ(Resources::ContentRoot(), dir / "content");
    EXPECT_EQ(Resources::ContentPath("art/pizza.svg"), dir / "content" / "art" / "pizza.svg");
    // The trailing slash must not change the paths built from this root.
    Resources::SetContentRoot(dir / "elsewhere/");
    EXPECT_EQ(Resources::ContentPath("a.svg"), dir / "elsewhere" / "a.svg");
    LogCapture log;
    EXPECT_FALSE(Resources::ContentPath("../data/db.json").has_value());
    // Joining an absolute path to a root with std::filesystem drops the root, so the name has to
    // be refused before the join.
    EXPECT_FALSE(Resources::ContentPath("/art/a.svg").has_value());
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(ResourcesTest, DataRootIsAbsoluteAndEmptyRestoresTheDefault) {
    EXPECT_EQ(Resources::DataRoot(), dir / "data");
    Resources::SetDataRoot({});
    std::filesystem::path def = Resources::DataRoot();
    // An absolute default does not shift when the working directory changes later.
    EXPECT_TRUE(def.is_absolute());
    EXPECT_EQ(def.filename(), "data");
    // SetUp left the content root unset, so it follows the data root to its new place.
    EXPECT_EQ(Resources::ContentRoot(), def.parent_path() / "content");
}

} // namespace
