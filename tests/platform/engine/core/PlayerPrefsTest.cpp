// The key-value store: typed values, persistence across reloads, atomic files, damaged files.
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/FreshEngine.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <limits>

using namespace Engine;

namespace {

// Gives each test its own temporary folder and a store read from it. The data path and the store
// are reached through static calls and so outlive a test, which is why both are set up before it
// and cleared after it.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        // The path has to be set before the reload, which then reads from this test's folder.
        Application::SetPersistentDataPath(dir.path());
        PlayerPrefs::Reload();
    }
    void TearDown() override {
        // The store is emptied and saved while the path still names this test's folder. With the
        // path cleared first, the deletion would act on the store of the default folder.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Application::SetPersistentDataPath({});
    }
    std::filesystem::path File() const { return dir / PlayerPrefs::FileName; }
    // Puts raw text in place of the store file and reloads, so the text goes through the store's
    // own parser without passing through Save.
    void WriteFile(const std::string& text) {
        dir.Write(PlayerPrefs::FileName, text);
        PlayerPrefs::Reload();
    }

    TempFolder dir;
};

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "x"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReload) {
    PlayerPrefs::SetInt("SERVER_TIMESTAMP_STORAGE", 1700000000);
    // The lowest int checks that the sign and the whole int range survive the file.
    PlayerPrefs::SetInt("negative", std::numeric_limits<int>::min());
    // 0.1f has no exact binary value, so the exact comparison below fails if the file holds too
    // few digits.
    PlayerPrefs::SetFloat("volume", 0.1f);
    // The quotes need escaping in JSON, and the last two bytes are one accented letter in UTF-8.
    PlayerPrefs::SetString("name", "Snack \"Brawl\" \xc3\xa9");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("SERVER_TIMESTAMP_STORAGE"), 1700000000);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Snack \"Brawl\" \xc3\xa9");
    EXPECT_FALSE(std::filesystem::exists(dir / "playerprefs.json.tmp"));
}

TEST_F(PlayerPrefsTest, AValueOfAnotherTypeReadsAsTheDefault) {
    PlayerPrefs::SetString("k", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.0f), 2.0f);
    PlayerPrefs::SetInt("k", 4); // replaces the string
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreSavedAtTheEndOfTheFrame) {
    PlayerPrefs::SetInt("coins", 12);
    // Setting a value writes nothing by itself; the file appears only during the frame step below.
    EXPECT_FALSE(std::filesystem::exists(File()));
    Loop::StepFrames(1);
    ASSERT_TRUE(std::filesystem::exists(File()));
    // The file is parsed directly, because asking the store would also succeed from memory.
    EXPECT_EQ(nlohmann::json::parse(TempFolder::Read(File()))["coins"], 12);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12);
}

TEST_F(PlayerPrefsTest, ReloadForgetsUnsavedChanges) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("a", 2);
    // The file still holds 1, so the reload replaces the unsaved 2 in memory.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, DeletionsPersist) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Save();
    // A key that was removed only from memory would come back here from the file.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, DamagedFileGivesAnEmptyStoreWithAWarning) {
    // An unclosed object, an array, bytes that are not JSON, and a bare number. The array and the
    // number are valid JSON, but the store needs an object at the top.
    for (const char* text : {"{\"a\": 1", "[1, 2]", "\x01\x02\xff", "42"}) {
        LogCapture log;
        WriteFile(text);
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << text;
        EXPECT_EQ(log.Warnings().size(), 1u) << text;
    }
    // The next save replaces the damaged file with a readable one.
    PlayerPrefs::SetInt("a", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
}

TEST_F(PlayerPrefsTest, AFifoInPlaceOfTheStoreIsRefusedWithoutBlocking) {
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a plain open
    // would hang the test.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("not a regular file"), std::string::npos) << log.Warnings()[0];
}

TEST_F(PlayerPrefsTest, UnreadableValuesAreSkippedAndTheRestKept) {
    LogCapture log;
    // Three billion is beyond the int range (2147483647 at most) and 1e300 is beyond float. Lists,
    // nulls and objects have no matching value type.
    WriteFile(R"({"ok": 3, "big": 3000000000, "small": -3000000000, "list": [1], "null": null,
                  "f": 2.5, "s": "t", "obj": {"x": 1}, "huge": 1e300})");
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "t");
    for (const char* key : {"big", "small", "list", "null", "obj", "huge"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    // One warning for each of the six skipped keys.
    EXPECT_EQ(log.Warnings().size(), 6u);
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefused) {
    LogCapture log;
    // JSON has no way to write NaN or infinity, so the value is dropped when it is set, with one
    // warning per call.
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST_F(PlayerPrefsTest, MovingTheDataFolderKeepsChangesInTheOldOne) {
    PlayerPrefs::SetInt("where", 1);
    TempFolder other;
    // Save is not called before the move, so the switch itself must preserve the pending change;
    // otherwise the last check would read the default 0.
    Application::SetPersistentDataPath(other.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("where")); // a fresh folder has its own store
    Application::SetPersistentDataPath(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

TEST_F(PlayerPrefsTest, UnwritableFolderIsAnError) {
    PlayerPrefs::SetInt("x", 1);
    std::filesystem::create_directory(File().string() + ".tmp/"); // the temporary name is taken
    // An entry inside keeps the folder from being removed by a plain remove, so the save cannot
    // clear the name and go on.
    std::filesystem::create_directory(File().string() + ".tmp/blocker");
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Frees the temporary name again, since TearDown saves to the same folder.
    std::filesystem::remove_all(File().string() + ".tmp");
}

} // namespace
