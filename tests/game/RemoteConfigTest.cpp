/*
 * Checks how a remote config document becomes the game's settings record.
 * OrvexGameConfig::FromJson takes over well-typed keys and keeps the built-in default for a key
 * that is missing or refused; Balance::RetrieveConfigVariables puts the result into the global
 * Balance::Config, picks the active level set and logs what it did. The config and the game
 * database are globals, so the fixture saves them and puts them back. A refused value looks like a
 * default in the record, so tests compare the captured log as well.
 */
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "game/OrvexGameConfig.h"

#include "engine/core/Debug.h"
#include "sdk/RemoteConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Belmaro::Balance;
using Belmaro::Game;
using Belmaro::GameDatabase;
using Belmaro::LevelOverride;
using Belmaro::OrvexGameConfig;
using nlohmann::json;

// Every key with its built-in default, in declaration order, typed out by hand.
const nlohmann::ordered_json& ExpectedDefaults() {
    // Whole and fractional literals matter: EveryKeyIsRead uses the parsed number type to decide
    // how to change a value, so a float key must be written as 3.0, not 3.
    static const nlohmann::ordered_json defaults = nlohmann::ordered_json::parse(R"({
        "BaseEnemyDamage": 5, "EnemyDamageIncrimentMultiplier": 0.5, "EnemyOverKillRewardMultiplier": 0.05,
        "EnemyDefeatRewardCoins": 10, "BaseEnemyHealth": 45, "EnemyHealthMultiplier": 5,
        "EnemyMajorDamageCoinMultiplier": 0.5, "MinimumEnemyCombo": 2, "MaximumEnemyCombo": 4,
        "EnemyLevelAddition": 0, "EnemyCoinBossMultiplier": 2, "EnemyCoinWorldBossMultiplier": 4,
        "BossDamageMultiplier": 1.05, "BossHealthMultiplier": 3.0, "BossMaximumCombo": 3,
        "BasePlayerDamage": 10, "BasePlayerHealth": 100, "PlayerHealthMultiplier": 5,
        "BasePlayerDamageCost": 15, "BasePlayerHealthCost": 10, "BasePlayerGeneratorCost": 5,
        "BasePlayerBlockChance": 5, "BasePlayerBlockPercent": 0.5, "AdaptiveCriticalChance": 8.0,
        "AdaptiveBlockChance": 8.0, "MaximumAdaptiveLevel": 5, "RewardMultiplyLevelComplete": 3,
        "RewardMultiplyCoinGenerator": 5, "LevelCompleteBonusMultiplier": 1.5, "CriticalDamageMultiplier": 2,
        "CPHealthMultiplier": 1, "CPDamageMultiplier": 5, "BaseCoinGeneratorValue": 25,
        "CoinGeneratorMultiplier": 5, "MajorDamageMultiplier": 3, "HealthUpOnEnemyWon": 0.25,
        "UseOldEnemyGrowthFormula": 1, "StopUsingPremadeFieldValues": 20, "InterstitialShowLevel": 2,
        "UseOrvexTimestamp": 1, "WaitBeforeGeneratingCoins": 1800, "EnableDebug": 0, "CharacterEyes": 0,
        "InterstitialsMiddleLevel": 0, "BaseLevelSkinProgress": 0.25, "ObjectiveCardsInField": 0,
        "TracingFinisherPowerups": 1, "BaseLevelOutfitProgress": 0.25, "ShowRateAfterLevel": 5.0,
        "BeginngingJsonLevels": "", "OldSystemEnabled": 0, "LevelOverrides": [],
        "LowFinisherChainCount": 4, "MedFinisherChainCount": 6, "HighFinisherChainCount": 8,
        "LowFinisherMultiplier": 2, "MedFinisherMultiplier": 4, "HighFinisherMultiplier": 6,
        "ChanceToReceiveShardInChest": 20, "GrantedVaultKeys": 3, "VaultKeyEnemyInterval": 2,
        "FoodLimiter": 8, "UsePresetChestRooms": 1
    })");
    return defaults;
}

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Balance::Config;
        // Global() is copied only if a database was loaded; the flag lets TearDown return to
        // either state, loaded or released.
        hadDatabase_ = GameDatabase::IsLoaded();
        if (hadDatabase_) savedDatabase_ = GameDatabase::Global();
        GameDatabase database;
        database.OldLevelSet.Name = "Old levels";
        database.NewLevelSet.Name = "New levels";
        GameDatabase::SetGlobal(std::move(database));
    }
    void TearDown() override {
        Balance::Config = saved_;
        if (hadDatabase_) {
            GameDatabase::SetGlobal(savedDatabase_);
        } else {
            GameDatabase::Release();
        }
    }

    // The capture exists before SetUp and gathers messages for the whole test, so loops that check
    // messages clear it before each case.
    Engine::LogCapture log_;

private:
    OrvexGameConfig saved_;
    bool hadDatabase_ = false;
    GameDatabase savedDatabase_;
};

TEST_F(RemoteConfigTest, EveryKeyHasItsDefaultInDeclarationOrder) {
    // Text such as 0.05 parses to a double, so ToJson must not simply widen its float, which would
    // give about 0.0500000007 and compare unequal.
    EXPECT_EQ(OrvexGameConfig{}.ToJson(), ExpectedDefaults());
    std::vector<std::string> keys;
    for (const auto& [key, value] : ExpectedDefaults().items())
        keys.push_back(key);
    EXPECT_EQ(OrvexGameConfig::Keys(), keys);
    // Guards the typed list too: a key removed from both the record and the list would otherwise
    // go unnoticed.
    EXPECT_EQ(keys.size(), 63u);
}

TEST_F(RemoteConfigTest, ShippedDocumentHoldsTheDefaults) {
    std::ifstream in(std::string(SB_SOURCE_DIR) + "/data/remote_config.json");
    ASSERT_TRUE(in) << "data/remote_config.json is missing";
    std::stringstream text;
    text << in.rdbuf();
    const json document = json::parse(text.str());
    ASSERT_TRUE(document.contains("timestamp"));
    EXPECT_TRUE(document["timestamp"].is_number_integer());
    EXPECT_EQ(OrvexGameConfig::FromJson(document["game_settings"]), OrvexGameConfig{});
    // A mistyped or unknown key also ends in a record equal to the defaults, so the empty log is
    // needed to rule that out.
    EXPECT_TRUE(log_.Warnings().empty());
}

// A record with every field away from its default survives the document both ways.
TEST_F(RemoteConfigTest, EveryKeyIsRead) {
    nlohmann::ordered_json changed = ExpectedDefaults();
    for (auto& [key, value] : changed.items()) {
        // The parsed 5 becomes 12 and stays an integer, so the float branch below does not touch
        // it again; text and lists fall through both and are set by hand.
        if (value.is_number_integer()) value = value.get<int>() + 7;
        if (value.is_number_float()) value = value.get<double>() + 0.75;
    }
    changed["BeginngingJsonLevels"] = "intro,desert";
    changed["LevelOverrides"] = json::array({{{"LevelId", 3}, {"OverrideLevelId", 7}}});

    const OrvexGameConfig config = OrvexGameConfig::FromJson(json(changed));
    EXPECT_TRUE(log_.Warnings().empty());
    EXPECT_EQ(config.ToJson(), changed);
    // 5 + 7 = 12, 1.05 + 0.75 = 1.8 and 1 + 7 = 8, read from the fields themselves: two keys
    // swapped in both directions would survive the round trip above.
    EXPECT_EQ(config.BaseEnemyDamage, 12);
    EXPECT_FLOAT_EQ(config.BossDamageMultiplier, 1.8f);
    EXPECT_EQ(config.UsePresetChestRooms, 8);
    EXPECT_EQ(config.BeginngingJsonLevels, "intro,desert");
    EXPECT_EQ(config.LevelOverrides, std::vector<LevelOverride>{LevelOverride(3, 7)});
}

TEST_F(RemoteConfigTest, MissingKeysKeepTheirDefaults) {
    const OrvexGameConfig config =
        OrvexGameConfig::FromJson(json::parse(R"({"BaseEnemyDamage": 9, "HealthUpOnEnemyWon": 0.5})"));
    OrvexGameConfig expected;
    expected.BaseEnemyDamage = 9;
    expected.HealthUpOnEnemyWon = 0.5f;
    EXPECT_EQ(config, expected);
    // An empty object is valid and silent, unlike a value that is no object, which costs a
    // warning.
    EXPECT_EQ(OrvexGameConfig::FromJson(json::object()), OrvexGameConfig{});
    EXPECT_TRUE(log_.Warnings().empty());
}

TEST_F(RemoteConfigTest, FloatKeysTakeWholeNumbers) {
    // The parser makes this 4 an integer, and float keys accept it silently; the reverse does not
    // hold, as 7.5 for an int key is refused below.
    const OrvexGameConfig config = OrvexGameConfig::FromJson(json::parse(R"({"BossHealthMultiplier": 4})"));
    EXPECT_EQ(config.BossHealthMultiplier, 4.0f);
    EXPECT_TRUE(log_.Warnings().empty());
}

TEST_F(RemoteConfigTest, BadValuesAreIgnoredWithAWarningNamingTheKey) {
    // JSON text has no infinity or NaN, so these cases are built as values.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* Key;
        json Value;
        const char* Warning;
    };
    // Types are matched strictly: "7" is not converted, true is not 1 and 7.5 is not cut to 7.
    // 3000000000 lies past the int limit of 2147483647, and 1e300 is a finite double but exceeds
    // the float limit of about 3.4e38. The warnings take nlohmann's type name, which is "number"
    // for integers and floats alike.
    const std::vector<Case> cases = {
        {"BaseEnemyDamage", "7",
         "Remote config `BaseEnemyDamage` expects int, got string. Reverting to default value"},
        {"BaseEnemyDamage", 7.5,
         "Remote config `BaseEnemyDamage` expects int, got number. Reverting to default value"},
        {"EnableDebug", true,
         "Remote config `EnableDebug` expects int, got boolean. Reverting to default value"},
        {"GrantedVaultKeys", nullptr,
         "Remote config `GrantedVaultKeys` expects int, got null. Reverting to default value"},
        {"FoodLimiter", json::array({1}),
         "Remote config `FoodLimiter` expects int, got array. Reverting to default value"},
        {"BaseEnemyHealth", 3000000000u,
         "Remote config `BaseEnemyHealth` is out of the int range. Reverting to default value"},
        {"BaseEnemyHealth", -3000000000ll,
         "Remote config `BaseEnemyHealth` is out of the int range. Reverting to default value"},
        {"BossDamageMultiplier", "1.2",
         "Remote config `BossDamageMultiplier` expects float, got string. Reverting to default value"},
        {"BossDamageMultiplier", inf,
         "Remote config `BossDamageMultiplier` is not a finite float. Reverting to default value"},
        {"BossDamageMultiplier", -inf,
         "Remote config `BossDamageMultiplier` is not a finite float. Reverting to default value"},
        {"BossDamageMultiplier", std::numeric_limits<double>::quiet_NaN(),
         "Remote config `BossDamageMultiplier` is not a finite float. Reverting to default value"},
        {"HealthUpOnEnemyWon", 1e300,
         "Remote config `HealthUpOnEnemyWon` is not a finite float. Reverting to default value"},
        {"BeginngingJsonLevels", 5,
         "Remote config `BeginngingJsonLevels` expects text, got number. Reverting to default value"},
        {"LevelOverrides", json::object(),
         "Remote config `LevelOverrides` expects list, got object. Reverting to default value"},
        {"Nonexistent", 1, "Remote config `Nonexistent` is not a known key. Ignored"},
    };
    for (const Case& c : cases) {
        log_.Clear();
        // A good key beside the bad one still applies.
        json settings = {{c.Key, c.Value}, {"MinimumEnemyCombo", 1}};
        OrvexGameConfig expected;
        expected.MinimumEnemyCombo = 1;
        EXPECT_EQ(OrvexGameConfig::FromJson(settings), expected) << c.Key << " = " << c.Value.dump();
        EXPECT_EQ(log_.Warnings(), std::vector<std::string>{c.Warning}) << c.Key << " = " << c.Value.dump();
    }
}

// Keys come from outside: control bytes must not reach the terminal, and a document of thousands of
// junk keys gives a handful of lines, not thousands.
TEST_F(RemoteConfigTest, UnknownKeysArePrintedEscapedAndSummarised) {
    log_.Clear();
    json settings = {{"bad\x1b[31mkey\x07", 1}, {"MinimumEnemyCombo", 1}};
    OrvexGameConfig::FromJson(settings);
    // The expected text doubles the backslashes: byte 0x1b must come out as the four characters
    // \x1b. The known key beside it adds no warning.
    EXPECT_EQ(log_.Warnings(),
              std::vector<std::string>{"Remote config `bad\\x1b[31mkey\\x07` is not a known key. Ignored"});

    log_.Clear();
    settings = json::object();
    // Starting at 100000 gives each key six digits, so the sorted order of a json object equals
    // the numeric one and junk100000 comes first.
    for (int i = 0; i < 20000; ++i)
        settings["junk" + std::to_string(100000 + i)] = i;
    OrvexGameConfig::FromJson(settings);
    const auto& warnings = log_.Warnings();
    // One line for each named key plus a summary; were the limit 5, that would be 6 lines, the
    // last speaking of 19995 more.
    ASSERT_EQ(warnings.size(), OrvexGameConfig::UnknownKeysNamed + 1);
    EXPECT_EQ(warnings[0], "Remote config `junk100000` is not a known key. Ignored");
    EXPECT_EQ(warnings.back(), "Remote config: " + std::to_string(20000 - OrvexGameConfig::UnknownKeysNamed) +
                                   " more unknown keys ignored (20000 in all)");
}

TEST_F(RemoteConfigTest, GameSettingsThatAreNoObjectGiveTheDefaults) {
    for (const json& settings :
         {json(nullptr), json(3), json("x"), json::array(), json::parse("[{}]", nullptr, false)}) {
        log_.Clear();
        EXPECT_EQ(OrvexGameConfig::FromJson(settings), OrvexGameConfig{});
        ASSERT_EQ(log_.Warnings().size(), 1u);
        // The end of the message varies with the type, so just its start is compared; rfind with
        // position 0 matches at the start or not at all.
        EXPECT_EQ(log_.Warnings()[0].rfind("Remote config `game_settings` expects object, got ", 0), 0u);
    }
}

TEST_F(RemoteConfigTest, BadLevelOverridesAreDroppedOneByOne) {
    // Each entry stands alone: a bad one is dropped with its array index in the warning and the
    // rest keep their order. Ids must be 0 or more. 4294967296 is 2^32, which would wrap to the
    // valid id 0 if narrowed, so it must be refused before that. A repeated LevelId and an extra
    // member are accepted.
    const json settings = json::parse(R"({"LevelOverrides": [
        {"LevelId": 3, "OverrideLevelId": 7},
        {"LevelId": -1, "OverrideLevelId": 2},
        {"LevelId": 4, "OverrideLevelId": -2},
        {"LevelId": "5", "OverrideLevelId": 1},
        {"LevelId": 6},
        {"LevelId": 8, "OverrideLevelId": 4294967296},
        5,
        {"LevelId": 3, "OverrideLevelId": 9},
        {"LevelId": 0, "OverrideLevelId": 0, "Note": "kept"}
    ]})");
    const OrvexGameConfig config = OrvexGameConfig::FromJson(settings);
    EXPECT_EQ(config.LevelOverrides,
              (std::vector<LevelOverride>{LevelOverride(3, 7), LevelOverride(3, 9), LevelOverride(0, 0)}));
    EXPECT_EQ(log_.Warnings(),
              (std::vector<std::string>{
                  "Remote config `LevelOverrides[1]` (-1 > 2) is out of range. Entry ignored",
                  "Remote config `LevelOverrides[2]` (4 > -2) is out of range. Entry ignored",
                  "Remote config `LevelOverrides[3]` \"LevelId\" expects int, got string. Entry ignored",
                  "Remote config `LevelOverrides[4]` \"OverrideLevelId\" is missing. Entry ignored",
                  "Remote config `LevelOverrides[5]` \"OverrideLevelId\" is out of the int range. "
                  "Entry ignored",
                  "Remote config `LevelOverrides[6]` expects object, got number. Entry ignored",
              }));
}

TEST_F(RemoteConfigTest, LevelOverrideIndexIsTheFirstMatch) {
    OrvexGameConfig config;
    EXPECT_EQ(config.GetLevelOverrideIndex(0), -1);
    // Despite its name, GetLevelOverrideIndex returns the OverrideLevelId of the first entry for a
    // level, not a position: level 3 gives 7, and the later 9 is shadowed. 0 is a real answer, as
    // for level 5, so callers must test for -1 to see that there is no override.
    config.LevelOverrides = {LevelOverride(3, 7), LevelOverride(5, 0), LevelOverride(3, 9)};
    struct Case {
        int LevelId, Index;
    };
    for (const Case& c : std::vector<Case>{{3, 7}, {5, 0}, {4, -1}, {0, -1}, {-1, -1}}) {
        EXPECT_EQ(config.GetLevelOverrideIndex(c.LevelId), c.Index) << c.LevelId;
    }
}

TEST_F(RemoteConfigTest, LevelOverrideText) {
    EXPECT_EQ(LevelOverride(3, 7).ToString(), "(3 > 7)");
    EXPECT_EQ(LevelOverride(-1, 12).ToString(), "(-1 > 12)");
    EXPECT_EQ(Engine::ToText(LevelOverride(0, 4)), "(0 > 4)");
}

TEST_F(RemoteConfigTest, RetrieveConfigVariablesReplacesTheRecordInForce) {
    Balance::Config.BaseEnemyDamage = 99;
    // This key is absent from the document below, so the expected default of 3 shows that the old
    // record is replaced and not merged into.
    Balance::Config.GrantedVaultKeys = 1;
    Balance::RetrieveConfigVariables(json::parse(R"({"game_settings": {"BaseEnemyDamage": 6,
        "LevelOverrides": [{"LevelId": 3, "OverrideLevelId": 7}, {"LevelId": 5, "OverrideLevelId": 1}]},
        "timestamp": 1700000000})"));
    OrvexGameConfig expected;
    expected.BaseEnemyDamage = 6;
    expected.LevelOverrides = {LevelOverride(3, 7), LevelOverride(5, 1)};
    EXPECT_EQ(Balance::Config, expected);
    EXPECT_EQ(log_.Count("[game] Overriden levels set: <color=#00FF00>(3 > 7), (5 > 1)</color>"), 1);
}

TEST_F(RemoteConfigTest, RetrieveConfigVariablesWithoutGameSettingsTakesTheDefaults) {
    // Missing settings are taken silently, whether the document lacks the key, is null or failed
    // to parse: parse with exceptions off returns a discarded value for the cut-off "{".
    for (const json& document : {json::parse(R"({"timestamp": 5})"), json::object(), json(nullptr),
                                 json::parse("{", nullptr, false)}) {
        // Stale values go in anew each round, so a call that left the record alone would be
        // caught.
        Balance::Config.BaseEnemyDamage = 99;
        Balance::Config.LevelOverrides = {LevelOverride(1, 2)};
        log_.Clear();
        Balance::RetrieveConfigVariables(document);
        EXPECT_EQ(Balance::Config, OrvexGameConfig{}) << document.dump();
        EXPECT_TRUE(log_.Warnings().empty()) << document.dump();
        EXPECT_FALSE(log_.Contains("Overriden levels set")) << document.dump();
    }
}

TEST_F(RemoteConfigTest, RetrieveConfigVariablesSelectsTheActiveLevelsSet) {
    struct Case {
        const char* Document;
        const char* ActiveSet;
    };
    // Of these values just the integer 1 selects the old set. 2 falls to the new one, and the text
    // "1" is refused by FromJson, leaving the default of 0.
    for (const Case& c : std::vector<Case>{{R"({"game_settings": {"OldSystemEnabled": 1}})", "Old levels"},
                                           {R"({"game_settings": {"OldSystemEnabled": 0}})", "New levels"},
                                           {R"({"game_settings": {"OldSystemEnabled": 2}})", "New levels"},
                                           {R"({"game_settings": {"OldSystemEnabled": "1"}})", "New levels"},
                                           {R"({})", "New levels"}}) {
        // Reset each round; otherwise the name left by the previous case could satisfy this one.
        GameDatabase::Global().ActiveLevelsSet.Name = "none";
        Balance::RetrieveConfigVariables(json::parse(c.Document));
        EXPECT_EQ(GameDatabase::Global().ActiveLevelsSet.Name, c.ActiveSet) << c.Document;
    }
}

TEST_F(RemoteConfigTest, RetrieveConfigVariablesReadsTheSdkDocument) {
    ASSERT_TRUE(OrvexSdk::RemoteConfig::LoadText(
        R"({"game_settings": {"GrantedVaultKeys": 5, "OldSystemEnabled": 1}, "timestamp": 1})", "test"));
    Balance::RetrieveConfigVariables();
    EXPECT_EQ(Balance::Config.GrantedVaultKeys, 5);
    EXPECT_EQ(GameDatabase::Global().ActiveLevelsSet.Name, "Old levels");

    // The fixture does not clear the SDK's document. Clearing it here tests the call with none
    // loaded and keeps it from reaching later tests.
    OrvexSdk::RemoteConfig::Clear();
    Balance::RetrieveConfigVariables();
    EXPECT_EQ(Balance::Config, OrvexGameConfig{});
}

TEST_F(RemoteConfigTest, RetrieveConfigVariablesLogsTheTimeSinceLastActive) {
    // LastTimeActive is static and not covered by the fixture, so it is put back right after the
    // call, before anything is checked.
    const Engine::DateTime saved = Game::LastTimeActive;
    Game::LastTimeActive = Engine::DateTime::Now() - Engine::TimeSpan::FromSeconds(90);
    Balance::RetrieveConfigVariables(json::object());
    Game::LastTimeActive = saved;

    // The pattern takes 90 to 99 seconds with an optional fraction: the 90 set above plus the time
    // the call took. The checks below narrow that to under 95.
    const std::regex line(R"(\[game\] Current Orvex Time is: \d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M )"
                          R"(Time passed : (9\d(\.\d+)?) s)");
    int matches = 0;
    for (const std::string& info : log_.Infos()) {
        std::smatch match;
        if (!std::regex_match(info, match, line)) continue;
        ++matches;
        const double passed = std::stod(match[1]);
        EXPECT_GE(passed, 90.0);
        EXPECT_LT(passed, 95.0);
    }
    EXPECT_EQ(matches, 1) << ::testing::PrintToString(log_.Infos());
}

TEST_F(RemoteConfigTest, RetrieveConfigVariablesRefusesADocumentThatIsNoObject) {
    Balance::Config.BaseEnemyDamage = 99;
    // The array holds an object that would be a good document alone, yet it is not searched. A
    // null document is silent, as tested above, but an array earns a warning.
    Balance::RetrieveConfigVariables(json::array({{{"game_settings", {{"BaseEnemyDamage", 6}}}}}));
    EXPECT_EQ(Balance::Config, OrvexGameConfig{});
    EXPECT_EQ(log_.Warnings(),
              std::vector<std::string>{
                  "Remote config document expects object, got array. Reverting to default value"});
}

} // namespace
