/*
 * Checks that the game's two save records, GameSaveData and GameSaveTimeData, survive being
 * written and read, match the bytes that .NET's BinaryFormatter writes, and refuse damaged input.
 * The later tests follow the route a save takes in play: Collect copies the Game state into a
 * record, SaveData raises a request, SaveDataImmediate writes the files and clears the request,
 * and LoadData reads the record back or falls back to defaults with a warning. Several tests
 * compare against a folder of vector files with JSON descriptions of their values.
 */
#include "GameStateFixture.h"

#include "game/Game.h"
#include "game/GameSaveData.h"
#include "game/GameSaveTimeData.h"
#include "platform/NrbfVectors.h"
#include "serialization/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using Belmaro::Game;
using Belmaro::GameSaveData;
using Belmaro::GameSaveTimeData;
using namespace GameTesting;
namespace fs = std::filesystem;

namespace {

// JSON has no NaN or infinity, so the vectors spell them as text. A text other than "NaN" or
// "Infinity" is taken as negative infinity.
float JsonFloat(const nlohmann::json& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        return s == "Infinity" ? std::numeric_limits<float>::infinity()
                               : -std::numeric_limits<float>::infinity();
    }
    return v.get<float>();
}

// The record a vector's expected values describe, as our mapping gives it: null texts are empty,
// null arrays empty and null items dropped.
GameSaveData RecordFromJson(const nlohmann::json& j) {
    GameSaveData d;
    d.MusicEnabled = j["MusicEnabled"];
    d.SoundsEnabled = j["SoundsEnabled"];
    d.HapticsEnabled = j["HapticsEnabled"];
    d.LastTimeActive = j["LastTimeActive"].is_null() ? "" : j["LastTimeActive"].get<std::string>();
    d.Coins = j["Coins"];
    d.CachedCoins = j["CachedCoins"];
    d.CurrentLevel = j["CurrentLevel"];
    d.LevelHealth = j["LevelHealth"];
    d.LevelDamage = j["LevelDamage"];
    d.LevelCritical = j["LevelCritical"];
    d.CollectedVaultKeys = j["CollectedVaultKeys"];
    d.NextVaultEnemyInterval = j["NextVaultEnemyInterval"];
    d.CurrentlyUnlockedFighterId = j["CurrentlyUnlockedFighterId"];
    d.CurrentFighter = j["CurrentFighter"];
    d.CurrentFighterVisual = j["CurrentFighterVisual"];
    d.NextToUnlockOutfitId = j["NextToUnlockOutfitId"];
    d.NextToUnlockOutfitFighterId = j["NextToUnlockOutfitFighterId"];
    d.OutfitProgress = JsonFloat(j["OutfitProgress"]);
    d.FighterUnlockProgress = JsonFloat(j["FighterUnlockProgress"]);
    d.RateUsClicked = j["RateUsClicked"];
    if (j["Fighters"].is_array()) {
        for (const auto& jf : j["Fighters"]) {
            if (jf.is_null()) continue;
            // The skins list starts empty and stays so when the description has null there. The
            // outfit type is cast from its number without a range check, so unusual values pass
            // through unchanged.
            FighterInfo f{jf["Unlocked"], jf["Id"], {}};
            if (jf["Skins"].is_array())
                for (const auto& js : jf["Skins"])
                    if (!js.is_null())
                        f.Skins.push_back({js["Unlocked"], js["Id"], js["Viewed"], js["Hidden"],
                                           static_cast<OutfitType>(js["OutfitType"].get<int>())});
            d.Fighters.push_back(f);
        }
    }
    return d;
}

// Records equal, NaN matching NaN.
void ExpectSame(const GameSaveData& actual, const GameSaveData& expected) {
    auto sameFloat = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    EXPECT_TRUE(sameFloat(actual.OutfitProgress, expected.OutfitProgress));
    EXPECT_TRUE(sameFloat(actual.FighterUnlockProgress, expected.FighterUnlockProgress));
    // NaN differs from itself, so == on the whole records would fail. The two floats are compared
    // above, then zeroed in copies to let == check the remaining fields.
    GameSaveData a = actual, e = expected;
    a.OutfitProgress = e.OutfitProgress = 0;
    a.FighterUnlockProgress = e.FighterUnlockProgress = 0;
    EXPECT_TRUE(a == e);
}

nlohmann::json JsonOf(const fs::path& vector) {
    return nlohmann::json::parse(NrbfVectors::Text(NrbfVectors::JsonOf(vector)));
}

GameSaveData FullRecord() {
    GameSaveData d;
    d.MusicEnabled = false;
    d.HapticsEnabled = false;
    d.LastTimeActive = "12/23/2026 7:19:36 PM";
    d.Coins = 123456;
    d.CachedCoins = -7;
    d.CurrentLevel = 41;
    d.LevelHealth = 7;
    d.LevelDamage = 9;
    d.LevelCritical = 3;
    d.CollectedVaultKeys = 2;
    d.NextVaultEnemyInterval = 1;
    d.CurrentlyUnlockedFighterId = 2;
    d.CurrentFighter = 1;
    d.CurrentFighterVisual = 2;
    d.NextToUnlockOutfitId = 3;
    d.NextToUnlockOutfitFighterId = 1;
    // 0.1 has no exact binary form, so reading back an equal value needs the full float, not a
    // rounded text.
    d.OutfitProgress = 0.1f;
    d.FighterUnlockProgress = 7.5f;
    d.RateUsClicked = true;
    d.Fighters = DefaultRoster();
    // An empty skin list must come back empty, not as a missing fighter or default skins.
    d.Fighters[2].Skins.clear();
    d.Fighters[1].Skins[2].OutfitType = static_cast<OutfitType>(5); // kept as stored
    return d;
}

class SaveDataTest : public GameStateFixture {};

TEST_F(SaveDataTest, RecordsReadBackExactly) {
    for (const GameSaveData& original : {GameSaveData{}, FullRecord()}) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(original.Serialize(bytes, error)) << error;
        std::optional<GameSaveData> back = GameSaveData::Deserialize(bytes, error);
        ASSERT_TRUE(back) << error;
        EXPECT_TRUE(*back == original);
    }
    // The é takes two bytes in UTF-8, so a length counted in characters would cut the text short.
    GameSaveTimeData t{"Café 12/22/2026 11:59:59 PM"};
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(t.Serialize(bytes, error)) << error;
    std::optional<GameSaveTimeData> back = GameSaveTimeData::Deserialize(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->LastActive, t.LastActive);
}

TEST_F(SaveDataTest, WritesTheBytesDotNetWrites) {
    NRBF_REQUIRE_VECTORS();
    // Written by BinaryFormatter from a library of the name our records carry.
    const fs::path dat = NrbfVectors::Folder() / "altlib_csharp.dat";
    std::vector<std::uint8_t> ours;
    std::string error;
    // The record is built from the JSON description, not by Deserialize, so a reading error cannot
    // cancel out a writing one.
    ASSERT_TRUE(RecordFromJson(JsonOf(dat)).Serialize(ours, error)) << error;
    EXPECT_EQ(ours, NrbfVectors::Bytes(dat));

    const fs::path time = NrbfVectors::Folder() / "time_altlib.time";
    GameSaveTimeData t{JsonOf(time)["LastActive"].get<std::string>()};
    // The buffer still holds the first record's bytes, so the match below also needs Serialize to
    // replace them instead of adding to them.
    ASSERT_TRUE(t.Serialize(ours, error)) << error;
    EXPECT_EQ(ours, NrbfVectors::Bytes(time));
}

TEST_F(SaveDataTest, ReadsEverySaveDotNetReads) {
    NRBF_REQUIRE_VECTORS();
    int checked = 0;
    for (const fs::path& file : NrbfVectors::Valid()) {
        SCOPED_TRACE(file.filename().string());
        nlohmann::json expected = JsonOf(file);
        std::vector<std::uint8_t> bytes = NrbfVectors::Bytes(file);
        std::string error;
        if (expected["$type"] == "GameSaveTimeData") {
            std::optional<GameSaveTimeData> t = GameSaveTimeData::Deserialize(bytes, error);
            ASSERT_TRUE(t) << error;
            EXPECT_EQ(t->LastActive,
                      expected["LastActive"].is_null() ? "" : expected["LastActive"].get<std::string>());
            // Each reader must also refuse a well-formed stream of the other record's type.
            EXPECT_FALSE(GameSaveData::Deserialize(bytes, error));
        } else {
            std::optional<GameSaveData> d = GameSaveData::Deserialize(bytes, error);
            ASSERT_TRUE(d) << error;
            GameSaveData want = RecordFromJson(expected);
            // A member an older file lacks keeps our default rather than .NET's zero.
            if (file.filename() == "missing_members.dat") want.LevelHealth = 1;
            ExpectSame(*d, want);
            EXPECT_FALSE(GameSaveTimeData::Deserialize(bytes, error));
        }
        ++checked;
    }
    // Without this floor an empty or half-filled folder would pass with little or nothing
    // compared.
    EXPECT_GT(checked, 30);
}

TEST_F(SaveDataTest, RefusesDamagedStreams) {
    NRBF_REQUIRE_VECTORS();
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(NrbfVectors::Folder() / "invalid")) {
        if (entry.path().extension() != ".dat") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string error;
        EXPECT_FALSE(GameSaveData::Deserialize(NrbfVectors::Bytes(entry.path()), error));
        // LoadData puts the reason into its warning, so a refusal without a message would leave a
        // blank there.
        EXPECT_FALSE(error.empty());
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

TEST_F(SaveDataTest, MissingDamagedOrForeignFilesLoadAsDefaultsWithAWarning) {
    std::string missingWarning = "<color=#FFFF00>Could not find file \"" + Game::GetSaveFilePath().string() +
                                 "\"</color> Defaults for the type <b>GameSaveData</b> will be used.";
    {
        Engine::LogCapture log;
        EXPECT_TRUE(Game::LoadData() == GameSaveData{});
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{missingWarning});
    }

    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(FullRecord().Serialize(bytes, error));
    // Half a stream begins correctly and then breaks off, so the reader may have taken in some
    // fields before it fails; the result must still be plain defaults, without Coins at 123456.
    std::vector<std::uint8_t> truncated(bytes.begin(),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    std::vector<std::uint8_t> timeBytes;
    ASSERT_TRUE(GameSaveTimeData{"x"}.Serialize(timeBytes, error));
    // Three ways to be unusable: cut short, intact but of the other type, and empty.
    for (const auto& content : {truncated, timeBytes, std::vector<std::uint8_t>{}}) {
        ASSERT_TRUE(Engine::AtomicFile::Write(Game::GetSaveFilePath(), content, error));
        Engine::LogCapture log;
        EXPECT_TRUE(Game::LoadData() == GameSaveData{});
        // The defaults warning, then where the unreadable file was kept.
        ASSERT_EQ(log.Warnings().size(), 2u);
        EXPECT_NE(log.Warnings()[1].find("was kept as"), std::string::npos) << log.Warnings()[1];
        const std::string w = log.Warnings()[0];
        EXPECT_EQ(w.rfind("<color=#FFFF00>", 0), 0u) << w;
        EXPECT_NE(w.find("</color> Defaults for the type <b>GameSaveData</b> will be used."),
                  std::string::npos)
            << w;
        EXPECT_EQ(w.find("<color=#FFFF00></color>"), std::string::npos) << "no failure message: " << w;
    }

    ASSERT_TRUE(
        Engine::AtomicFile::Write(Game::GetTimeSaveFilePath(), bytes, error)); // an app.dat in app.time
    Engine::LogCapture log;
    EXPECT_TRUE(Game::LoadTimeData() == GameSaveTimeData{});
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_NE(log.Warnings()[0].find("Defaults for the type <b>GameSaveTimeData</b> will be used."),
              std::string::npos);
}

TEST_F(SaveDataTest, CollectMapsTheGameState) {
    // The numbers differ from one another, so two fields mixed up in Collect would show. Names
    // change on the way: TimeoutCoins becomes CachedCoins, NextEnemyWithVaultKey becomes
    // NextVaultEnemyInterval.
    Game::Coins = 40;
    Game::TimeoutCoins = 12;
    Game::NextEnemyWithVaultKey = 5;
    Game::CurrentFighterId = 2;
    Game::CurrentlyUnlockedFighterId = 3;
    Game::SetLastTimeActive(Engine::DateTime::FromParts(2026, 12, 22, 23, 59, 59));
    Belmaro::Haptics::Enable(false, false);

    GameSaveData d = GameSaveData::Collect();
    EXPECT_EQ(d.Coins, 40);
    EXPECT_EQ(d.CachedCoins, 12);
    EXPECT_EQ(d.NextVaultEnemyInterval, 5);
    EXPECT_EQ(d.CurrentFighter, 2);
    EXPECT_EQ(d.CurrentlyUnlockedFighterId, 3);
    // Time is stored as month/day/year text on a 12-hour clock: 23:59:59 becomes 11:59:59 PM.
    EXPECT_EQ(d.LastTimeActive, "12/22/2026 11:59:59 PM");
    EXPECT_FALSE(d.HapticsEnabled);
    EXPECT_TRUE(d.MusicEnabled);
    EXPECT_TRUE(d.Fighters == Game::Fighters);
    EXPECT_EQ(GameSaveTimeData::Collect().LastActive, "12/22/2026 11:59:59 PM");
}

TEST_F(SaveDataTest, ImmediateSavesWriteBothFilesAndClearTheRequests) {
    Game::Coins = 99;
    Game::SaveData(true, true);
    // Capture starts after SaveData, so the two lines expected below come from the immediate save.
    Engine::LogCapture log;
    Game::SaveDataImmediate(true);

    EXPECT_FALSE(Game::DataSaveRequested);
    EXPECT_FALSE(Game::TimeSaveRequested);
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"[game] [file] <i><b>GameSaveData</b> saved</i>",
                                                     "[game] [file] <i><b>GameSaveTimeData</b> saved</i>"}));
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(Game::SaveFileExist());
    // The game state has not changed since the save, so collecting it again gives the record that
    // the file must hold.
    EXPECT_TRUE(Game::LoadData() == GameSaveData::Collect());
    EXPECT_TRUE(Game::LoadTimeData() == GameSaveTimeData::Collect());
    // Written aside and renamed: nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2);

    GameSaveData custom;
    custom.Coins = 5;
    // A record passed in is written in place of the collected one: Coins comes back as 5 though
    // the game holds 99.
    Game::SaveDataImmediate(false, &custom);
    EXPECT_EQ(Game::LoadData().Coins, 5);
}

TEST_F(SaveDataTest, AFailedWriteWarnsAndStillClearsTheRequest) {
    // A folder stands where the save file belongs, and its content keeps it from being replaced
    // like an empty one, so the write fails.
    fs::create_directories(Game::GetSaveFilePath() / "blocker");
    Game::SaveData(true, false);
    Engine::LogCapture log;
    Game::SaveDataImmediate(false);
    // The request goes down even on failure, so one bad write is not repeated for the same
    // request.
    EXPECT_FALSE(Game::DataSaveRequested);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Count("[game] [file] <i><b>GameSaveData</b> saved</i>"), 1);
}

TEST_F(SaveDataTest, DeleteSaveFileKeepsTheTimeFileAndRelocksTheRoster) {
    // Stands for an unlock made during play. It sits in the database, not in the save file, so
    // deleting the file alone would leave it in place.
    Belmaro::GameDatabase::Global().Fighters[1].IsUnlocked = true;
    Game::SaveDataImmediate(true);
    Game::DeleteSaveFile();
    EXPECT_FALSE(Game::SaveFileExist());
    EXPECT_TRUE(fs::exists(Game::GetTimeSaveFilePath()));
    const auto& db = Belmaro::GameDatabase::Global();
    // The roster is back at its starting state: the first fighter and its first visual are open,
    // the second of each is locked.
    EXPECT_TRUE(db.Fighters[0].IsUnlocked);
    EXPECT_TRUE(db.Fighters[0].FighterVisuals[0].IsUnlocked);
    EXPECT_FALSE(db.Fighters[0].FighterVisuals[1].IsUnlocked);
    EXPECT_FALSE(db.Fighters[1].IsUnlocked);
}

} // namespace
