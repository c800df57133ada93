/*
 * Tests the game database from its records up to the document in the data folder. Loading has two
 * stages that write to one DatabaseReport: DatabaseReader turns JSON text into a GameDatabase,
 * then DatabaseValidator checks the result. Most loading tests start from one small document
 * without problems, break a single thing in it, and look for the message and the value used
 * instead. Other tests send the writer's text back through the reader, or capture the platform log
 * to count what was printed. The global database and the resource data root are process-wide, so
 * the tests that change them set them back at their end.
 */
#include "game/GameDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/DatabaseReader.h"
#include "game/DatabaseValidator.h"
#include "game/DatabaseWriter.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

using namespace Belmaro;
using Engine::LogCapture;
using nlohmann::json;

namespace {

std::string DataFile() {
    return std::string(SB_SOURCE_DIR) + "/data/GameDatabase.json";
}

// Binary mode keeps the line endings as they are on disk, which matters because the text is later
// compared character by character with the writer's output. A file that cannot be opened yields an
// empty string, and the fixture's SetUp turns that into a failure.
std::string ReadDataFile() {
    std::ifstream in(DataFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A level with a plain board of 5 rows and 7 columns and one default enemy, so tests may use
// Enemies.back() at once. Those that need a boss append it behind this enemy.
Level MakeLevel(std::string name, bool sequential = true) {
    Level level;
    level.Name = std::move(name);
    level.AccessedSequentially = sequential;
    level.CellFieldData = ScriptableTiles::Plain(5, 7);
    level.Enemies.push_back(EnemyStats{});
    return level;
}

// The flags come in the order unlocked, viewed, hidden. All of them are bool, so a swapped pair
// compiles without complaint.
FighterSkin Outfit(int id, bool unlocked, bool viewed = false, bool hidden = false,
                   OutfitType type = OutfitType::Normal) {
    FighterSkin outfit;
    outfit.OutfitId = id;
    outfit.IsUnlocked = unlocked;
    outfit.IsViewed = viewed;
    outfit.IsHidden = hidden;
    outfit.OutfitType = type;
    return outfit;
}

// The id is stored as given and is not tied to a position; tests that go through the database pass
// ids equal to the index.
Fighter MakeFighter(int id, bool unlocked, std::vector<FighterSkin> outfits) {
    Fighter fighter;
    fighter.FighterId = id;
    fighter.FighterName = "Fighter " + std::to_string(id);
    fighter.IsUnlocked = unlocked;
    fighter.FighterVisuals = std::move(outfits);
    return fighter;
}

// A small database that passes every check, for tests that break one thing at a time.
json ValidDocument() {
    // The name Hero links the pieces: the outfit and the environment below refer to this skin by
    // it, so renaming it in one place would add problems of its own to each test that uses the
    // document.
    json skin = {{"skinName", "Hero"}, {"torso", "t"}, {"head", "h"}, {"hands", "a"}, {"legs", "l"}};
    json steps = json::array();
    // Eight steps are the fewest that satisfy the rest of the document: the combo pools need
    // attacks 0, 1, 3, 4 and 5, and the fighter's finishers are 6 and 7, the two marked as
    // FinisherAttack.
    for (int i = 0; i < 8; ++i) {
        steps.push_back({{"AnimationName", "Step " + std::to_string(i)},
                         {"AnimationID", i},
                         {"FinisherAttack", i >= 6},
                         {"DamageEffectID", "Punch_00"},
                         {"EffectLimb", "RightFist"},
                         {"MyID", i}});
    }
    json outfit = {{"OutfitId", 0},
                   {"IsUnlocked", true},
                   {"SpriteUnlocked", "u"},
                   {"SpriteLocked", "l"},
                   {"TheSkin", "Hero"}};
    // The board is given by the name of a layout in the set's Tiles, and environment 0 is the only
    // one there is, so an id of 1 or more is out of range.
    json level = {{"Name", "One"},
                  {"CellFieldData", "open"},
                  {"EnvironmentId", 0},
                  {"Enemies", json::array({{{"Name", "Thug"}}})}};
    // json::array spells out that these lists are arrays. In a plain brace list nlohmann takes
    // elements that are all pairs starting with a string for the members of an object.
    json set = {
        {"Name", "Set"},
        {"Levels", json::array({level})},
        {"Tiles",
         json::array({{{"Name", "open"},
                       {"rows", 1},
                       {"cols", 3},
                       {"variables", json::array({{{"index", 0}}, {{"index", 1}}, {{"index", 2}}})}}})}};
    json objects = json::array();
    for (int i = 0; i < 5; ++i)
        objects.push_back({{"ObjectIcon", "icon" + std::to_string(i)}});
    // Both sets get the same content, but as separate copies: a test that breaks NewLevelSet
    // leaves OldLevelSet intact. The two breakable sprites of the environment set the highest
    // health a breakable tile may have.
    return {{"OldLevelSet", set},
            {"NewLevelSet", set},
            {"CellItems", {"a", "b", "c", "d", "e"}},
            {"CellPowerupFinisher", "f"},
            {"Objects", objects},
            {"Fighters", json::array({{{"FighterId", 0},
                                       {"FighterName", "Hero"},
                                       {"IsUnlocked", true},
                                       {"FighterVisuals", json::array({outfit})},
                                       {"FighterFinishers", {6, 7}}}})},
            {"Skins", json::array({skin})},
            {"CharacterAnimations", steps},
            {"Environments", json::array({{{"Name", "Street"},
                                           {"Chunks", {"c"}},
                                           {"FieldBackgroundSprite", "bg"},
                                           {"FieldBlockSprite", "bl"},
                                           {"FieldBreakableSprites", {"b1", "b2"}},
                                           {"EnvironmentBossSkin", "Hero"},
                                           {"EnvironmentEnemySkins", {"Hero"}}}})}};
}

// Runs both stages with the caller's report, which collects the messages of the reader and the
// validator together. The returned database is the state after both, so tests see the values that
// replaced the bad ones.
GameDatabase LoadQuietly(const std::string& text, DatabaseReport& report) {
    GameDatabase db = DatabaseReader::Read(text, report);
    DatabaseValidator::Validate(db, report);
    return db;
}

// Reduces the report to its texts so a failed expectation can print what was reported.
std::vector<std::string> Messages(const DatabaseReport& report) {
    std::vector<std::string> messages;
    for (const auto& p : report.Problems())
        messages.push_back(p.Message);
    return messages;
}

// Counts messages, not occurrences: a message that holds the text twice still adds one. The
// comparison yields a bool, which adds 0 or 1.
int CountContaining(const DatabaseReport& report, const std::string& text) {
    int n = 0;
    for (const auto& p : report.Problems())
        n += p.Message.find(text) != std::string::npos;
    return n;
}

} // namespace

// ---- Sequential level access -------------------------------------------------------------

TEST(LevelsSetTest, SkipsLevelsNotAccessedSequentiallyAndCycles) {
    LevelsSet set;
    set.Name = "Five";
    for (int i = 0; i < 5; ++i)
        set.Levels.push_back(MakeLevel("L" + std::to_string(i), i != 2));
    // Level 2 is left out, so the sequence is 0, 1, 3, 4 and the index wraps over those four: 2
    // leads to level 3, 4 starts again at level 0, and 9 leaves remainder 1.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 0}, {9, 1}};
    LogCapture capture;
    for (auto [index, expected] : cases) {
        EXPECT_EQ(set.GetSequentialAccessLevelDataIndex(index), expected) << index;
        // Compares addresses: the call must hand out the level stored in the set, not a copy.
        EXPECT_EQ(set.GetSequentialAccessLevelData(index), &set.Levels[static_cast<size_t>(expected)])
            << index;
    }
    // Going past the end is normal play, so wrapping must not log anything.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(LevelsSetTest, NegativeIndexFallsBackToFirstLevelWithTwoWarnings) {
    LevelsSet set;
    set.Levels = {MakeLevel("A"), MakeLevel("B")};
    LogCapture capture;
    EXPECT_EQ(set.GetSequentialAccessLevelData(-1), &set.Levels[0]);
    // The order counts as well: first the index that was asked for, then the fallback.
    EXPECT_EQ(capture.Warnings(), (std::vector<std::string>{"Invalid level index <b>-1</b> requested",
                                                            "Defaulting level index to 0"}));
}

TEST(LevelsSetTest, NoSequentialLevelsFallsBackToFirstLevel) {
    LevelsSet set;
    set.Name = "Hidden";
    set.Levels = {MakeLevel("A", false), MakeLevel("B", false)};
    LogCapture capture;
    EXPECT_EQ(set.GetSequentialAccessLevelDataIndex(3), -1);
    EXPECT_EQ(set.GetSequentialAccessLevelData(3), &set.Levels[0]);
    // Each of the two calls above reports the missing sequence, hence two. The fallback to 0
    // belongs to the call that returns a level, so it is logged once; the index call answers -1
    // instead.
    EXPECT_EQ(capture.Count("LevelsSet <b>Hidden</b> does not have sequentially accessed levels"), 2);
    EXPECT_EQ(capture.Count("Defaulting level index to 0"), 1);
}

TEST(LevelsSetTest, EmptySetGivesNoLevelAndAnError) {
    LevelsSet set;
    set.Name = "Empty";
    LogCapture capture;
    // Without a level there is nothing to fall back to, so the result is null and callers have to
    // expect that. One error is logged, and none of the warnings about defaulting to index 0.
    EXPECT_EQ(set.GetSequentialAccessLevelData(0), nullptr);
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"LevelsSet <b>Empty</b> has 0 levels"}));
    EXPECT_TRUE(capture.Warnings().empty());
}

// ---- Records --------------------------------------------------------------------------------

TEST(EnemyStatsTest, OnlyBossesAreVulnerableOrImmune) {
    struct Case {
        EnemyType type;
        int item;
        bool vulnerable, immune;
    } cases[] = {
        {EnemyType::Normal, 2, false, false},   {EnemyType::Normal, 3, false, false},
        {EnemyType::Boss, 2, true, false},      {EnemyType::Boss, 3, false, true},
        {EnemyType::Boss, 0, false, false},     {EnemyType::WorldBoss, 2, true, false},
        {EnemyType::WorldBoss, 3, false, true}, {EnemyType::Boss, -1, false, false},
    };
    // Each enemy is weak to kind 2 and resistant to kind 3. Normal enemies carry the same numbers
    // but must ignore them, and for bosses a kind that matches neither, such as 0 or -1, has no
    // effect.
    for (const auto& c : cases) {
        EnemyStats enemy;
        enemy.EnemyType = c.type;
        enemy.ExtraDamageItemID = 2;
        enemy.ResistanceDamageItemID = 3;
        EXPECT_EQ(enemy.VulnerableTo(c.item), c.vulnerable) << static_cast<int>(c.type) << " " << c.item;
        EXPECT_EQ(enemy.ImmuneTo(c.item), c.immune) << static_cast<int>(c.type) << " " << c.item;
    }
}

TEST(ScriptableTilesTest, ReversedRowsPutTheBottomRowFirst) {
    ScriptableTiles tiles;
    tiles.rows = 3;
    tiles.cols = 2;
    // Cells are stored row by row from the top: 0 1, then 2 3, then 4 5. Reversing swaps whole
    // rows and keeps the order of columns inside a row, hence 4, 5, 2, 3, 0, 1.
    for (int i = 0; i < 6; ++i)
        tiles.variables.emplace_back(i, 0, 0, 1);
    std::vector<int> order;
    for (const auto& cell : tiles.GetReversedRows())
        order.push_back(cell.index);
    EXPECT_EQ(order, (std::vector<int>{4, 5, 2, 3, 0, 1}));
}

TEST(FighterTest, ExplicitConversionTakesFlagAndIdButNoSkins) {
    // The fighter owns an outfit so that the empty skin list further down proves something: code
    // that converts a fighter this way has to add the skins itself.
    Fighter fighter = MakeFighter(4, true, {Outfit(0, true)});
    const auto info = static_cast<FighterInfo>(fighter);
    EXPECT_TRUE(info.Unlocked);
    EXPECT_EQ(info.Id, 4);
    EXPECT_TRUE(info.Skins.empty());
}

TEST(GameDatabaseTest, ResetUnlocksOnlyTheFirstFighterAndOutfit) {
    GameDatabase db;
    // All six flags start as the opposite of what is expected afterwards, so a flag the reset
    // forgets to write shows up, whether it should be set or cleared.
    db.Fighters = {MakeFighter(0, false, {Outfit(0, false), Outfit(1, true)}),
                   MakeFighter(1, true, {Outfit(0, true), Outfit(1, true)})};
    db.ResetUnlockedOutfitAndFighters();
    EXPECT_TRUE(db.Fighters[0].IsUnlocked);
    EXPECT_TRUE(db.Fighters[0].FighterVisuals[0].IsUnlocked);
    EXPECT_FALSE(db.Fighters[0].FighterVisuals[1].IsUnlocked);
    EXPECT_FALSE(db.Fighters[1].IsUnlocked);
    EXPECT_FALSE(db.Fighters[1].FighterVisuals[0].IsUnlocked);
    EXPECT_FALSE(db.Fighters[1].FighterVisuals[1].IsUnlocked);
}

// ---- Reconciling saved fighters ------------------------------------------------------------

TEST(GameDatabaseTest, NewFighterTakesDatabaseDefaultsAndSavedOnesKeepTheirState) {
    GameDatabase db;
    // Fighter 0 matches its save in ids, fighter 1 is locked here but unlocked in the save, and
    // fighter 2 has no save at all and so must come out with the flags given here.
    db.Fighters = {
        MakeFighter(0, true, {Outfit(0, true, true), Outfit(1, false)}),
        MakeFighter(1, false, {Outfit(0, false)}),
        MakeFighter(2, true,
                    {Outfit(0, true, false, false), Outfit(1, false, false, true, OutfitType::Special)})};
    // The values of a saved skin are unlocked, id, viewed, hidden and type, in that order.
    std::vector<FighterInfo> saved = {
        {true, 0, {{true, 0, true, false, OutfitType::Normal}, {true, 1, false, false, OutfitType::Normal}}},
        {true, 1, {{true, 0, true, false, OutfitType::Normal}}},
    };
    const auto result = db.ReconcileFighterInfo(saved);
    ASSERT_EQ(result.size(), 3u);
    // Outfit 1 is locked in the database and unlocked in the save; the save wins for outfits as it
    // does for fighters.
    EXPECT_EQ(result[0], saved[0]);
    EXPECT_EQ(result[1], saved[1]); // unlocked in the save although locked by default
    const FighterInfo expectedNew{
        true, 2, {{true, 0, false, false, OutfitType::Normal}, {false, 1, false, true, OutfitType::Special}}};
    EXPECT_EQ(result[2], expectedNew);
}

TEST(GameDatabaseTest, OutfitAddedInTheMiddleTakesDefaultsOthersKeepSavedStateById) {
    GameDatabase db;
    // Outfit 7 sits between 0 and 1. Matching by position would give it the saved state of outfit
    // 1 and shift the ones after it.
    db.Fighters = {MakeFighter(
        0, true, {Outfit(0, true), Outfit(7, false, false, true), Outfit(1, false), Outfit(2, false)})};
    std::vector<FighterInfo> saved = {{true,
                                       0,
                                       {{true, 0, true, false, OutfitType::Normal},
                                        {true, 1, true, false, OutfitType::Normal},
                                        {false, 2, false, true, OutfitType::Normal},
                                        {true, 9, true, false, OutfitType::Normal}}}}; // 9 is gone
    const auto result = db.ReconcileFighterInfo(saved);
    ASSERT_EQ(result.size(), 1u);
    // The result follows the database's order, 0, 7, 1, 2. Outfit 2 stays hidden because the save
    // says so, although the database does not hide it, and saved outfit 9 disappears.
    const std::vector<FighterInfo::Skin> expected = {{true, 0, true, false, OutfitType::Normal},
                                                     {false, 7, false, true, OutfitType::Normal},
                                                     {true, 1, true, false, OutfitType::Normal},
                                                     {false, 2, false, true, OutfitType::Normal}};
    EXPECT_EQ(result[0].Skins, expected);
}

TEST(GameDatabaseTest, SavedFightersTheDatabaseNoLongerHasAreDropped) {
    GameDatabase db;
    db.Fighters = {MakeFighter(0, true, {Outfit(0, true)})};
    const auto result =
        db.ReconcileFighterInfo({{true, 5, {}}, {false, 0, {{false, 0, true, true, OutfitType::Normal}}}});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0], (FighterInfo{false, 0, {{false, 0, true, true, OutfitType::Normal}}}));
}

// ---- Authoring operations -------------------------------------------------------------------

TEST(LevelTest, MakeBossVulnerableDrawsWeaknessFromObjectivesAndResistanceFromTheRest) {
    Level level = MakeLevel("Boss");
    level.Enemies.push_back({"Boss", EnemyType::Boss, 0, 0});
    // Chips is listed twice, yet it is one kind: the objectives offer just Chips and Energy,
    // numbers 1 and 4.
    level.ComboItems = {{CellItems::Chips, 5}, {CellItems::Energy, 5}, {CellItems::Chips, 3}};
    std::set<int> weaknesses, resistances;
    // One draw shows one outcome, so sixty seeds are used to meet each candidate. Starting from a
    // fixed seed each time keeps the result repeatable.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        Engine::Random::InitState(seed);
        EXPECT_TRUE(level.MakeBossVulnerable());
        weaknesses.insert(level.Enemies.back().ExtraDamageItemID);
        resistances.insert(level.Enemies.back().ResistanceDamageItemID);
    }
    EXPECT_EQ(weaknesses, (std::set<int>{1, 4}));
    // The kinds 0 to 3 without Chips remain for the resistance. Energy, number 4, is not a
    // candidate for it, as the next test shows with objectives that leave Energy out.
    EXPECT_EQ(resistances, (std::set<int>{0, 2, 3}));
    EXPECT_EQ(level.Enemies.front().ExtraDamageItemID, 0); // only the last enemy changes
}

TEST(LevelTest, MakeBossVulnerableWithoutCandidatesLeavesFieldsAndWarns) {
    Level level = MakeLevel("Plain");
    level.Enemies.back().ExtraDamageItemID = 4;
    level.Enemies.back().ResistanceDamageItemID = 2;
    {
        // The block ends this capture before the second one starts, so each counts the warning of
        // its own call.
        LogCapture capture;
        EXPECT_FALSE(level.MakeBossVulnerable()); // no objectives
        EXPECT_EQ(level.Enemies.back().ExtraDamageItemID, 4);
        EXPECT_EQ(capture.Warnings().size(), 1u);
    }
    level.ComboItems = {
        {CellItems::Pizza, 1}, {CellItems::Chips, 1}, {CellItems::Donut, 1}, {CellItems::HotDog, 1}};
    // Both fields hold 4 before the call, a number this call has no way to draw, so a later value
    // of 3 or less can only come from the call.
    level.Enemies.back().ResistanceDamageItemID = 4;
    LogCapture capture;
    EXPECT_FALSE(level.MakeBossVulnerable()); // every kind 0 to 3 is an objective
    EXPECT_EQ(level.Enemies.back().ResistanceDamageItemID, 4);
    // The weakness has been drawn even though the call returned false because no resistance was
    // left. A false result therefore does not mean the enemy is unchanged.
    EXPECT_LE(level.Enemies.back().ExtraDamageItemID, 3);
    EXPECT_EQ(capture.Warnings().size(), 1u);
    // With no enemies there is no last one to change, and the call has to say false instead of
    // reaching for it.
    level.Enemies.clear();
    EXPECT_FALSE(level.MakeBossVulnerable());
}

TEST(GameDatabaseTest, ReadIDsAndObjectIcons) {
    GameDatabase db;
    db.CharacterAnimations.resize(4);
    // A number that differs from its position shows that ReadIDs overwrites what is there rather
    // than filling gaps.
    db.CharacterAnimations[2].MyID = 9;
    db.ReadIDs();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(db.CharacterAnimations[i].MyID, static_cast<int>(i));

    db.Objects = {{"", "cards/pizza", "", "", ""}, {"", "cards/chips", "", "", ""}};
    db.TileLockedSprite = "board/locked";
    db.TileBreakableSprite = "board/breakable";
    db.TileEmptyField = "board/empty";
    // Three old entries against two objects: the list must be rebuilt, since appending or
    // overwriting in place would leave some of the old ones behind.
    db.ObjectTextures = {"stale", "stale", "stale"};
    db.GenerateObjectIcons();
    EXPECT_EQ(db.ObjectTextures, (std::vector<std::string>{"cards/pizza", "cards/chips"}));
    EXPECT_EQ(db.TileLockedTexture, "board/locked");
    EXPECT_EQ(db.TileBreakableTexture, "board/breakable");
    EXPECT_EQ(db.TileEmptyFieldTexture, "board/empty");
}

// ---- Loading and checking -------------------------------------------------------------------

TEST(DatabaseLoadTest, MalformedDocumentGivesEmptyDatabaseAndOneError) {
    // Two kinds of bad input are mixed here: text that is not JSON, including bytes that are not
    // UTF-8, and correct JSON whose top level is an array, a number or null instead of an object.
    // Both must end the same way.
    const char* documents[] = {"",     "{",         "[1, 2]",   "42",
                               "null", "{\"a\": }", "\xff\xfe", "{\"Fighters\": [1,}"};
    for (const char* text : documents) {
        LogCapture capture;
        GameDatabase db = GameDatabase::LoadFromJson(text);
        EXPECT_TRUE(db == GameDatabase{}) << text;
        // Fatal on purpose: front() on the next line needs at least one entry.
        ASSERT_EQ(capture.Errors().size(), 1u) << text;
        // rfind with start position 0 can match only at the beginning, so this asks whether the
        // error starts with the prefix and leaves the parser's own wording open.
        EXPECT_EQ(capture.Errors().front().rfind("[GameDatabase] <b>GameDatabase</b> ", 0), 0u) << text;
        EXPECT_TRUE(capture.Warnings().empty()) << text;
    }
}

TEST(DatabaseLoadTest, ValidDocumentLoadsWithoutProblems) {
    DatabaseReport report(false);
    GameDatabase db = LoadQuietly(ValidDocument().dump(), report);
    EXPECT_TRUE(report.Empty()) << ::testing::PrintToString(Messages(report));
    ASSERT_EQ(db.NewLevelSet.Levels.size(), 1u);
    EXPECT_EQ(db.NewLevelSet.Levels[0].CellFieldData.Name, "open"); // resolved by name from Tiles
    EXPECT_EQ(db.NewLevelSet.Levels[0].CellFieldData.variables.size(), 3u);
    // The document does not say which set is active, and the new one is the default.
    EXPECT_EQ(db.ActiveLevelsSet, db.NewLevelSet);
}

TEST(DatabaseLoadTest, ActiveLevelsSetNamesOneOfTheTwo) {
    json doc = ValidDocument();
    // The two sets are copies of each other, so only a different name can show which one was
    // picked.
    doc["OldLevelSet"]["Name"] = "Old";
    doc["ActiveLevelsSet"] = "OldLevelSet";
    DatabaseReport report(false);
    GameDatabase db = LoadQuietly(doc.dump(), report);
    EXPECT_TRUE(report.Empty());
    EXPECT_EQ(db.ActiveLevelsSet.Name, "Old");
    // Passing false switches to the new set, which still carries the name Set.
    db.SelectActiveLevelsSet(false);
    EXPECT_EQ(db.ActiveLevelsSet.Name, "Set");
}

// Each broken document is reported with one message naming where the problem is, and the
// database stays usable.
TEST(DatabaseLoadTest, EveryProblemIsReportedOnceWithItsPlace) {
    // what labels the failure output, breakIt changes a fresh valid document, message is a
    // fragment that exactly one report entry must contain, and check looks at the value used in
    // place of the bad one. A null check becomes an empty function and is skipped.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        std::string message;
        std::function<void(const GameDatabase&)> check;
    };
    // The return type has to be a reference. Without it the lambda would return a copy, and the
    // cases would edit that copy instead of the document.
    auto level = [](json& d) -> json& { return d["NewLevelSet"]["Levels"][0]; };
    const Case cases[] = {
        {"wrong type", [](json& d) { d["SoftHapticsChainLength"] = "five"; },
         "GameDatabase.SoftHapticsChainLength: expected an integer, found string",
         [](const GameDatabase& db) { EXPECT_EQ(db.SoftHapticsChainLength, 5); }},
        {"unknown enum", [&](json& d) { level(d)["LevelType"] = "Bos"; },
         "NewLevelSet.Levels[0].LevelType: unknown value \"Bos\"",
         [](const GameDatabase& db) { EXPECT_EQ(db.NewLevelSet.Levels[0].LevelType, LevelType::Simple); }},
        {"enum number out of range", [&](json& d) { level(d)["Enemies"][0]["EnemyType"] = 7; },
         "Enemies[0].EnemyType: value 7 is out of range",
         [](const GameDatabase& db) {
             EXPECT_EQ(db.NewLevelSet.Levels[0].Enemies[0].EnemyType, EnemyType::Normal);
         }},
        {"unknown field", [](json& d) { d["Fighters"][0]["Nickname"] = "x"; },
         "GameDatabase.Fighters[0]: unknown field \"Nickname\" ignored", nullptr},
        {"no enemies", [&](json& d) { level(d)["Enemies"] = json::array(); },
         "NewLevelSet level 0 \"One\": has no enemies", nullptr},
        {"unassigned level", [](json& d) { d["NewLevelSet"]["Levels"].push_back(nullptr); },
         "NewLevelSet.Levels[1]: the level is unassigned",
         [](const GameDatabase& db) { EXPECT_EQ(db.NewLevelSet.Levels.size(), 2u); }},
        {"environment out of range", [&](json& d) { level(d)["EnvironmentId"] = 3; },
         "NewLevelSet level 0 \"One\".EnvironmentId: 3 is not an environment (0 to 0)", nullptr},
        {"tile count",
         [&](json& d) {
             // Two rows of three columns need six cells and one is given, so five plain ones are
             // added.
             level(d)["CellFieldData"] = {{"rows", 2}, {"cols", 3}, {"variables", {{{"index", 0}}}}};
         },
         "CellFieldData: 1 tiles for 2 rows x 3 columns (6); the missing ones are plain",
         [](const GameDatabase& db) {
             EXPECT_EQ(db.NewLevelSet.Levels[0].CellFieldData.variables.size(), 6u);
         }},
        {"board without size", [&](json& d) { level(d)["CellFieldData"] = json::object(); },
         "a plain board of 5 rows and 7 columns is used",
         [](const GameDatabase& db) {
             EXPECT_EQ(db.NewLevelSet.Levels[0].CellFieldData.variables.size(), 35u);
         }},
        {"huge board",
         [&](json& d) {
             // Each side is cut to 16, which leaves 16 x 16 = 256 cells; taking the sizes as
             // written would ask for a million times a million.
             level(d)["CellFieldData"] = {{"rows", 1000000}, {"cols", 1000000}};
         },
         "is larger than 16 on a side",
         [](const GameDatabase& db) {
             EXPECT_EQ(db.NewLevelSet.Levels[0].CellFieldData.variables.size(), 256u);
         }},
        {"unknown layout name", [&](json& d) { level(d)["CellFieldData"] = "nowhere"; },
         "CellFieldData: no layout named \"nowhere\"", nullptr},
        {"designed card kind",
         [](json& d) {
             // Type 1 makes the cell a designed card, and variation then names its kind. There is
             // no kind 9, so the cell goes back to type 0.
             d["NewLevelSet"]["Tiles"][0]["variables"][1] = {{"index", 1}, {"type", 1}, {"variation", 9}};
         },
         "Tiles[0] \"open\".variables[1]: a designed card of kind 9",
         [](const GameDatabase& db) {
             EXPECT_EQ(db.NewLevelSet.Levels[0].CellFieldData.variables[1].type, 0);
         }},
        {"tile variation", [](json& d) { d["NewLevelSet"]["Tiles"][0]["variables"][2]["variation"] = 4; },
         "variables[2]: variation 4 is none of", nullptr},
        {"breakable health",
         [](json& d) {
             // The environment has two breakable sprites, b1 and b2, so a health of 3 has no
             // picture for its first state and is lowered to 2.
             d["NewLevelSet"]["Tiles"][0]["variables"][0] = {{"index", 0}, {"variation", 2}, {"Health", 3}};
         },
         "variables[0].Health: 3 but environment \"Street\" has 2 breakable looks",
         [](const GameDatabase& db) {
             EXPECT_EQ(db.NewLevelSet.Levels[0].CellFieldData.variables[0].Health, 2);
         }},
        {"boss level without boss", [&](json& d) { level(d)["LevelType"] = "Boss"; },
         "a Boss level whose last enemy \"Thug\" is Normal", nullptr},
        {"boss with one kind",
         [&](json& d) {
             level(d)["Enemies"][0] = {
                 {"EnemyType", "Boss"}, {"ExtraDamageItemID", 2}, {"ResistanceDamageItemID", 2}};
         },
         "vulnerable and resistant to the same card kind Donut", nullptr},
        {"objective count",
         [&](json& d) {
             level(d)["ComboItems"] = {{{"Item", "Pizza"}, {"Count", 0}}};
         },
         "ComboItems[0]: a count of 0 cannot be collected",
         [](const GameDatabase& db) { EXPECT_TRUE(db.NewLevelSet.Levels[0].ComboItems.empty()); }},
        {"fighter id", [](json& d) { d["Fighters"][0]["FighterId"] = 3; },
         "fighter 0 \"Hero\".FighterId: 3 is not its index; 0 is used",
         [](const GameDatabase& db) { EXPECT_EQ(db.Fighters[0].FighterId, 0); }},
        {"finisher index",
         [](json& d) {
             // The two valid numbers around the bad one stay in their order; only 40 is removed.
             d["Fighters"][0]["FighterFinishers"] = {6, 7, 40};
         },
         "FighterFinishers: attack number 40 is not an entry of CharacterAnimations; it is dropped",
         [](const GameDatabase& db) {
             EXPECT_EQ(db.Fighters[0].FighterFinishers, (std::vector<int>{6, 7}));
         }},
        {"finisher not marked",
         [](json& d) {
             // Step 3 exists but is an ordinary attack, while 7 is marked as a finisher, so one
             // message is expected for the pair.
             d["Fighters"][0]["FighterFinishers"] = {3, 7};
         },
         "CharacterAnimations[3] \"Step 3\" is not marked FinisherAttack", nullptr},
        {"outfit skin", [](json& d) { d["Fighters"][0]["FighterVisuals"][0]["TheSkin"] = "Ghost"; },
         "outfit 0 \"Untitled Skin\": TheSkin \"Ghost\" is not a skin of GameDatabase.Skins", nullptr},
        {"duplicate outfit id",
         [](json& d) { d["Fighters"][0]["FighterVisuals"].push_back(d["Fighters"][0]["FighterVisuals"][0]); },
         "outfit 1 \"Untitled Skin\".OutfitId: 0 is also the id of an earlier outfit", nullptr},
        {"first fighter locked", [](json& d) { d["Fighters"][0]["IsUnlocked"] = false; },
         "the first fighter and its outfit 0 must be unlocked",
         [](const GameDatabase& db) { EXPECT_TRUE(db.Fighters[0].IsUnlocked); }},
        {"force variation", [](json& d) { d["CharacterAnimations"][4]["MyID"] = 14; },
         "CharacterAnimations[4] \"Step 4\".MyID: 14 is not a force variation",
         [](const GameDatabase& db) { EXPECT_EQ(db.CharacterAnimations[4].MyID, 0); }},
        {"too few steps",
         [](json& d) {
             // Erased from the highest index down, because each removal moves the later entries
             // forward. Five entries remain, so attack number 5 is gone. The finishers 6 and 7 are
             // out of range as well, but the expected fragment does not match anything said about
             // them.
             d["CharacterAnimations"].erase(5);
             d["CharacterAnimations"].erase(4);
             d["CharacterAnimations"].erase(3);
         },
         "the combo pools need attack numbers 0, 1, 3, 4 and 5", nullptr},
        {"card templates", [](json& d) { d["CellItems"].erase(4); },
         "GameDatabase.CellItems: 4 card templates, expected 5", nullptr},
        {"environment skin", [](json& d) { d["Environments"][0]["EnvironmentEnemySkins"] = {"Nobody"}; },
         "environment 0 \"Street\": enemy skin \"Nobody\" is not a skin", nullptr},
        {"int out of range", [](json& d) { d["RetriesPerLevel"] = 1e30; },
         "GameDatabase.RetriesPerLevel: expected an integer", nullptr},
        {"int too big", [](json& d) { d["RetriesPerLevel"] = 99999999999LL; },
         "GameDatabase.RetriesPerLevel: 99999999999 is out of range",
         [](const GameDatabase& db) { EXPECT_EQ(db.RetriesPerLevel, 1); }},
    };
    // Each case starts from a new document, so the damage of one does not carry over to the next.
    for (const auto& c : cases) {
        json doc = ValidDocument();
        c.breakIt(doc);
        DatabaseReport report(false);
        GameDatabase db = LoadQuietly(doc.dump(), report);
        // Just the expected message is counted. One change may cause further messages about other
        // places, and those do not fail the case.
        EXPECT_EQ(CountContaining(report, c.message), 1)
            << c.what << ": " << ::testing::PrintToString(Messages(report));
        if (c.check) c.check(db);
    }
}

TEST(DatabaseLoadTest, SharedLayoutProblemIsReportedOnceForAllItsLevels) {
    json doc = ValidDocument();
    // A fourth cell in a layout of 1 row and 3 columns is one too many.
    doc["NewLevelSet"]["Tiles"][0]["variables"].push_back({{"index", 3}});
    // Three copies and the original make four levels that name the same layout. Checking the board
    // level by level would repeat the message four times; the surplus cell must still be gone from
    // each level.
    for (int i = 0; i < 3; ++i)
        doc["NewLevelSet"]["Levels"].push_back(doc["NewLevelSet"]["Levels"][0]);
    DatabaseReport report(false);
    GameDatabase db = LoadQuietly(doc.dump(), report);
    EXPECT_EQ(CountContaining(report, "tiles for"), 1) << ::testing::PrintToString(Messages(report));
    for (const auto& level : db.NewLevelSet.Levels)
        EXPECT_EQ(level.CellFieldData.variables.size(), 3u);
}

TEST(DatabaseLoadTest, ProblemsGoToThePlatformLogOnce) {
    json doc = ValidDocument();
    doc["NewLevelSet"]["Levels"][0]["Enemies"] = json::array();
    LogCapture capture;
    GameDatabase::LoadFromJson(doc.dump());
    // The message starts with the name of the set, so the second count shows that the untouched
    // OldLevelSet is not blamed for the same level name and index.
    EXPECT_EQ(capture.Count("[GameDatabase] NewLevelSet level 0 \"One\": has no enemies"), 1);
    EXPECT_EQ(capture.Count("[GameDatabase] OldLevelSet level 0 \"One\": has no enemies"), 0);
}

TEST(DatabaseWriterTest, WrittenDocumentReadsBackToTheSameDatabase) {
    DatabaseReport first(false);
    json doc = ValidDocument();
    // The added level covers what the base document lacks: a board written in place instead of by
    // name, a designed card, a level type given as a number, and an objective.
    doc["NewLevelSet"]["Levels"].push_back(
        {{"Name", "Own board"},
         {"CellFieldData",
          {{"rows", 1},
           {"cols", 2},
           {"variables", {{{"index", 0}}, {{"index", 1}, {"type", 1}, {"variation", 4}}}}}},
         {"Enemies", {{{"Name", "A"}}}},
         {"LevelType", 2},
         {"ComboItems", {{{"Item", "Energy"}, {"Count", 3}}}}});
    GameDatabase db = LoadQuietly(doc.dump(), first);
    // If the first load had replaced anything, the comparison at the end would no longer be about
    // the document written here.
    ASSERT_TRUE(first.Empty()) << ::testing::PrintToString(Messages(first));
    const std::string text = DatabaseWriter::Write(db);
    const json written = json::parse(text);
    // A board that came from a named layout is written as that name again, and one of the level's
    // own as an object. The level type went in as 2 and comes out by its name.
    EXPECT_EQ(written["NewLevelSet"]["Levels"][0]["CellFieldData"], "open");
    EXPECT_TRUE(written["NewLevelSet"]["Levels"][1]["CellFieldData"].is_object());
    EXPECT_EQ(written["NewLevelSet"]["Levels"][1]["LevelType"], "Vault");
    DatabaseReport second(false);
    EXPECT_EQ(LoadQuietly(text, second), db);
    // Equal databases are not enough: the writer's text must also load without a single message.
    EXPECT_TRUE(second.Empty());
}

TEST(DatabaseWriterTest, PrettyKeepsShortValuesOnOneLine) {
    // ordered_json keeps the keys as they are listed, which the comma after the first array relies
    // on. Sixty numbers cannot fit into 40 columns, while the other two values can.
    nlohmann::ordered_json doc = {{"a", {1, 2, 3}}, {"long", std::vector<int>(60, 7)}, {"o", {{"x", 1}}}};
    const std::string text = DatabaseWriter::Pretty(doc, 40);
    EXPECT_NE(text.find("\"a\": [1, 2, 3],"), std::string::npos) << text;
    EXPECT_NE(text.find("\"o\": {\"x\": 1}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"long\": [\n"), std::string::npos) << text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 40u) << line;
    // Parsing the text again shows that the line breaks changed the layout and nothing else.
    EXPECT_EQ(nlohmann::ordered_json::parse(text), doc);
}

// ---- Global --------------------------------------------------------------------------------

TEST(GameDatabaseGlobalTest, LoadsByNameOnFirstAccessAndAgainAfterRelease) {
    // The global database is loaded from the data root, so that has to be set before the first
    // access.
    Engine::Resources::SetDataRoot(std::string(SB_SOURCE_DIR) + "/data");
    // Another test in the same process may have loaded it already; without this the first check
    // would depend on the order of tests.
    GameDatabase::Release();
    EXPECT_FALSE(GameDatabase::IsLoaded());
    GameDatabase& db = GameDatabase::Global();
    EXPECT_TRUE(GameDatabase::IsLoaded());
    EXPECT_FALSE(db.Fighters.empty());
    // A second access returns the same object instead of loading the document again.
    EXPECT_EQ(&GameDatabase::Global(), &db);

    GameDatabase small;
    small.Fighters = {MakeFighter(0, true, {Outfit(0, true)})};
    small.Fighters[0].FighterName = "Only";
    GameDatabase::SetGlobal(small);
    EXPECT_EQ(GameDatabase::Global().Fighters.size(), 1u);
    // Data() looks the id up in the global database, so it finds the fighter that was just put in
    // place. Id 3 is not in it and gives null.
    FighterInfo info{true, 0, {}};
    ASSERT_NE(info.Data(), nullptr);
    EXPECT_EQ(info.Data()->FighterName, "Only");
    EXPECT_EQ((FighterInfo{true, 3, {}}).Data(), nullptr);

    GameDatabase::Release();
    EXPECT_GT(GameDatabase::Global().Fighters.size(), 1u); // loaded again from the data folder
    // Leaves nothing loaded and no data root behind for the tests that follow.
    GameDatabase::Release();
    Engine::Resources::SetDataRoot({});
}

TEST(GameDatabaseGlobalTest, MissingDocumentGivesEmptyDatabaseAndAnError) {
    Engine::Resources::SetDataRoot(std::string(SB_SOURCE_DIR) + "/no-such-folder");
    LogCapture capture;
    // Load is called directly, so the outcome does not depend on whether a global database is
    // already present.
    GameDatabase db = GameDatabase::Load();
    EXPECT_TRUE(db == GameDatabase{});
    EXPECT_EQ(capture.Errors().size(), 1u);
    Engine::Resources::SetDataRoot({});
}

// ---- The shipped content ----------------------------------------------------------------------

class ShippedDatabaseTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing file is reported
    // once here and not as a series of misleading failures below.
    void SetUp() override {
        text = ReadDataFile();
        ASSERT_FALSE(text.empty()) << DataFile();
        db = LoadQuietly(text, report);
    }
    // The raw text is kept next to the parsed database because the canonical form is checked
    // against it.
    std::string text;
    DatabaseReport report{false};
    GameDatabase db;
};

TEST_F(ShippedDatabaseTest, LoadsWithoutAnyProblemAndIsInCanonicalForm) {
    EXPECT_TRUE(report.Empty()) << ::testing::PrintToString(Messages(report));
    // Compares the whole text, so a change in spacing or key order fails here even when it means
    // the same. An edit by hand therefore has to go through the formatter.
    EXPECT_EQ(DatabaseWriter::Write(db), text) << "run dbtool format on the document";
}

TEST_F(ShippedDatabaseTest, NewSetRunsThroughThreeEnvironmentsEachEndingInABoss) {
    const auto& levels = db.NewLevelSet.Levels;
    // Fatal, because the checks below read these lists as the course of the game and say little if
    // it is short.
    ASSERT_GE(levels.size(), 40u);
    ASSERT_EQ(db.Environments.size(), 3u);
    std::vector<std::pair<int, size_t>> runs; // environment, last level
    for (size_t i = 0; i < levels.size(); ++i) {
        // A run is a stretch of neighbouring levels with one environment. Environments 0, 0, 1
        // give the runs (0, 1) and (1, 2): a change of environment opens a run, and the line after
        // moves its last level forward.
        if (runs.empty() || runs.back().first != levels[i].EnvironmentId)
            runs.push_back({levels[i].EnvironmentId, i});
        runs.back().second = i;
    }
    std::set<int> environments;
    // An environment may come back in a later run. Each run has to end with a Boss level, and all
    // three environments have to appear somewhere.
    for (auto [env, last] : runs) {
        environments.insert(env);
        EXPECT_EQ(levels[last].LevelType, LevelType::Boss) << "run ending at " << last;
    }
    EXPECT_EQ(environments, (std::set<int>{0, 1, 2}));
    std::set<LevelType> types;
    int boards7x5 = 0, specialBoards = 0, withObjectives = 0;
    for (const auto& level : levels) {
        types.insert(level.LevelType);
        EXPECT_GE(level.Enemies.size(), 3u) << level.Name;
        EXPECT_LE(level.Enemies.size(), 5u) << level.Name;
        // Written as e + 1 < size because size() - 1 would wrap around for an empty list. The last
        // enemy is left out, as it may be a boss.
        for (size_t e = 0; e + 1 < level.Enemies.size(); ++e)
            EXPECT_EQ(level.Enemies[e].EnemyType, EnemyType::Normal);
        const auto& board = level.CellFieldData;
        boards7x5 += board.rows == 5 && board.cols == 7;
        // A board counts as special as soon as one cell has a type or variation other than 0.
        specialBoards += std::any_of(board.variables.begin(), board.variables.end(),
                                     [](const ECell& c) { return c.type != 0 || c.variation != 0; });
        withObjectives += !level.ComboItems.empty();
        if (level.LevelType == LevelType::Boss) {
            const EnemyStats& boss = level.Enemies.back();
            EXPECT_NE(boss.EnemyType, EnemyType::Normal) << level.Name;
            std::set<int> objectiveKinds;
            for (const auto& o : level.ComboItems)
                objectiveKinds.insert(static_cast<int>(o.Item));
            // The same rules MakeBossVulnerable draws by: the weakness is one of the level's
            // objectives, the resistance is not, and the resistance is a kind no higher than 3.
            EXPECT_TRUE(objectiveKinds.count(boss.ExtraDamageItemID)) << level.Name;
            EXPECT_FALSE(objectiveKinds.count(boss.ResistanceDamageItemID)) << level.Name;
            EXPECT_LE(boss.ResistanceDamageItemID, 3) << level.Name;
        }
    }
    EXPECT_EQ(types, (std::set<LevelType>{LevelType::Simple, LevelType::Upgrade, LevelType::Vault,
                                          LevelType::Boss}));
    // Doubling the count asks for more than half without integer division: of 41 levels, 21 pass
    // with 42 and 20 fail with 40.
    EXPECT_GT(boards7x5 * 2, static_cast<int>(levels.size()));
    EXPECT_GE(specialBoards, 10);
    EXPECT_GT(withObjectives * 2, static_cast<int>(levels.size()));
    EXPECT_FALSE(db.OldLevelSet.Levels.empty());
}

TEST_F(ShippedDatabaseTest, FightersHaveOutfitsFinishersAndTheAttackStepsExist) {
    ASSERT_EQ(db.Fighters.size(), 3u);
    for (const auto& fighter : db.Fighters) {
        EXPECT_GE(fighter.FighterVisuals.size(), 4u) << fighter.FighterName;
        EXPECT_LE(fighter.FighterVisuals.size(), 6u) << fighter.FighterName;
        // Takes any test on an outfit and tells whether one of this fighter's outfits meets it. It
        // captures the loop variable by reference, so it is built anew for each fighter.
        auto has = [&](auto predicate) {
            return std::any_of(fighter.FighterVisuals.begin(), fighter.FighterVisuals.end(), predicate);
        };
        EXPECT_TRUE(has([](const FighterSkin& s) { return s.OutfitType == OutfitType::Special; }));
        EXPECT_TRUE(has([](const FighterSkin& s) { return s.IsHidden; }));
        EXPECT_GE(fighter.FighterFinishers.size(), 2u);
        // at() throws on a number outside the list, and a negative one becomes a huge size_t, so a
        // bad finisher fails the test instead of reading past the end.
        for (int f : fighter.FighterFinishers)
            EXPECT_TRUE(db.CharacterAnimations.at(static_cast<size_t>(f)).FinisherAttack);
    }
    // These are the attack numbers the combo pools need, and they must stay ordinary attacks.
    // Number 2 is not among them and is left unchecked.
    for (int attack : {0, 1, 3, 4, 5})
        EXPECT_FALSE(db.CharacterAnimations.at(static_cast<size_t>(attack)).FinisherAttack);
    std::set<int> variations;
    for (const auto& step : db.CharacterAnimations)
        variations.insert(step.MyID);
    // Counts distinct numbers, so steps may share a variation, but together they have to reach the
    // full count.
    EXPECT_EQ(variations.size(), static_cast<size_t>(ForceVariationCount));
    EXPECT_EQ(db.CellItems.size(), static_cast<size_t>(CardKindCount));
    for (const auto& env : db.Environments) {
        // The environment names its boss skin by text, and the lookup gives null when no skin has
        // that name.
        EXPECT_NE(db.FindSkin(env.EnvironmentBossSkin), nullptr);
        EXPECT_GE(env.EnvironmentEnemySkins.size(), 2u);
    }
}
