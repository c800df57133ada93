// The game database's asset names checked against what content/ really provides: exactly the
// names that do not resolve are reported, with their field; the shipped database resolves whole;
// the database the game loads is checked once, at its first load.
#include "game/DatabaseAssets.h"
#include "Content.h"
#include "assets/ContentAssets.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/GameDatabase.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace Belmaro;

namespace {

// Gathers the problem texts in the order they were reported, so a test can compare the whole list
// at once. A problem marked as an error fails the running test but is still collected; the check
// is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
std::vector<std::string> Messages(const DatabaseReport& report) {
    std::vector<std::string> out;
    for (const DatabaseProblem& p : report.Problems()) {
        EXPECT_FALSE(p.IsError) << p.Message;
        out.push_back(p.Message);
    }
    return out;
}

class DatabaseAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::RegisterAll();
        Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
        Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
    }
    // Releasing the database matters as much as clearing the roots: the last test loads one from a
    // temporary folder, and it would otherwise stay the global database for later tests.
    void TearDown() override {
        GameDatabase::Release();
        Engine::Resources::SetDataRoot({});
        Engine::Resources::SetContentRoot({});
    }
};

TEST_F(DatabaseAssetsTest, ExactlyTheNamesContentLacksAreReportedWithTheirField) {
    GameDatabase db;
    db.CellItems = {"CardPizza", "CardNoSuchFood"};
    db.CellPowerupFinisher = "CardPowerupFinisher";
    // Filled by position. Only the first name is expected in the report; the empty third one
    // counts as "nothing set" and is not a problem.
    db.Objects.push_back({"cards/no_such_name", "cards/pizza", "", "cards/pizza_shadow", "icons/pizza"});
    db.TileLockedSprite = "board/tile_locked";
    db.TileEmptyField = "tile_empty";                    // found in the board's own folder
    db.TileBreakableSprite = "board/tile_breakable.svg"; // a name with its extension
    // The missing name was already used in Objects[0] and is expected again here: each use is
    // reported with its own field, not each distinct name once.
    db.ObjectTextures = {"cards/pizza", "cards/no_such_name"};
    db.ScrollingDamageTemplate = "ScrollingDamage";
    db.ScrollingFailTemplate = "ScrollingNoSuchFail";
    Fighter fighter;
    FighterSkin outfit;
    outfit.SpriteUnlocked = "outfits/rico_hoodie";
    outfit.SpriteLocked = "outfits/nobody_locked";
    fighter.FighterVisuals = {outfit};
    db.Fighters = {fighter};
    SkinThemes skin;
    skin.torso = "fighters/rico_hoodie/torso";
    skin.head = "fighters/rico_hoodie/torso"; // a folder without the head's pictures
    skin.hands = "fighters/rico_hoodie/hands";
    skin.legs = "fighters/nobody/legs";
    db.Skins = {skin};
    EnvironmentData env;
    env.NonMovableTemplate = "env/desert/backdrop";
    env.Chunks = {"env/desert/chunk_1", "env/moon/chunk_0", "env/desert/crater"};
    env.StartChunk = "env/desert/end"; // a piece of another kind
    env.EndChunk = "env/office/end";
    env.FieldBackgroundSprite = "env/desert/board_background";
    // The second name climbs out of its folder with "..". It has to come back as plain missing
    // art, without the look-up logging a refused path.
    env.FieldBreakableSprites = {"env/desert/board_breakable_1", "env/desert/../secret"};
    db.Environments = {env};

    // Must exist before Check runs, or the last expectation could not see what the look-ups log.
    Engine::LogCapture capture;
    DatabaseReport report(false);
    const int missing = DatabaseAssets::Check(db, ContentAssets::Resolves, report);

    // Compared as a vector, so the order counts too: fields in the order Check visits them, and
    // indexes counted from 0.
    const std::vector<std::string> expected = {
        "[GameDatabase] CellItems[1]: no card template named CardNoSuchFood",
        "[GameDatabase] Objects[0].ObjectName: no art named cards/no_such_name",
        "[GameDatabase] ObjectTextures[1]: no art named cards/no_such_name",
        "[GameDatabase] ScrollingFailTemplate: no template named ScrollingNoSuchFail",
        "[GameDatabase] Fighters[0].FighterVisuals[0].SpriteLocked: no art named outfits/nobody_locked",
        "[GameDatabase] Skins[0].head: no head mesh named fighters/rico_hoodie/torso",
        "[GameDatabase] Skins[0].legs: no legs mesh named fighters/nobody/legs",
        "[GameDatabase] Environments[0].Chunks[1]: no street chunk named env/moon/chunk_0",
        "[GameDatabase] Environments[0].Chunks[2]: no street chunk named env/desert/crater",
        "[GameDatabase] Environments[0].StartChunk: no start piece named env/desert/end",
        "[GameDatabase] Environments[0].FieldBreakableSprites[1]: no art named env/desert/../secret",
    };
    EXPECT_EQ(Messages(report), expected);
    EXPECT_EQ(missing, static_cast<int>(expected.size()));
    // Looking names up logs nothing of its own (no refused paths, no drawing-time warnings).
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;
}

TEST_F(DatabaseAssetsTest, TheShippedDatabaseNamesOnlyWhatContentProvides) {
    const GameDatabase db = GameDatabase::Load();
    const std::vector<AssetName> names = DatabaseAssets::List(db);
    // Every kind of name is there to be checked, so a database that failed to load cannot pass.
    std::set<AssetKind> kinds;
    for (const AssetName& a : names)
        kinds.insert(a.Kind);
    // Counts the enum's values from 0 up to LegsMesh, so this relies on LegsMesh being the last
    // kind.
    EXPECT_EQ(kinds.size(), static_cast<size_t>(AssetKind::LegsMesh) + 1);

    DatabaseReport report(false);
    EXPECT_EQ(DatabaseAssets::Check(db, ContentAssets::Resolves, report), 0);
    // Adds one failure per message, so a failed run shows the names and not just how many there
    // were.
    for (const std::string& m : Messages(report))
        ADD_FAILURE() << m;
}

TEST_F(DatabaseAssetsTest, TheFirstLoadedDatabaseIsCheckedOnceWithTheContentsResolver) {
    // No resolver is passed in this test; the load below has to use the one RegisterAll installed
    // in SetUp.
    ASSERT_TRUE(DatabaseAssets::InstalledResolver());
    TempFolder data;
    data.Write("GameDatabase.json", R"({"Objects": [{"ObjectIcon": "cards/pizza",
                                                     "ObjectIconography": "icons/no_such_icon"}]})");
    // The order counts: the new root first, then the old database dropped and the "already
    // checked" state cleared, so that the next Global() both reads this file and checks it.
    Engine::Resources::SetDataRoot(data.path());
    GameDatabase::Release();
    DatabaseAssets::ResetForTests();
    const std::string warning =
        "[GameDatabase] Objects[0].ObjectIconography: no art named icons/no_such_icon";

    Engine::LogCapture capture;
    EXPECT_EQ(GameDatabase::Global().Objects.size(), 1u);
    EXPECT_EQ(capture.Count(warning), 1);
    // The good name stays unreported. The colon keeps this text from matching the
    // ObjectIconography warning.
    EXPECT_FALSE(capture.Contains("ObjectIcon: no art"));
    // A reload in the same process is not checked again.
    GameDatabase::Release();
    // The capture still holds the first warning, so a count that stays at 1 means this second load
    // added none.
    GameDatabase::Global();
    EXPECT_EQ(capture.Count(warning), 1);
}

} // namespace
