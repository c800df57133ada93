// The check of the active levels set when the main scene starts: every problem reported with
// its exact message, and the start going on whatever it finds.
#include "flow/MainSceneFixture.h"

namespace FlowTesting {
namespace {

Level PlayableLevel(int environment) {
    Level level;
    level.Name = "Street";
    level.EnvironmentId = environment;
    level.Enemies.push_back(EnemyStats{});
    return level;
}

class LevelsSetCheckTest : public FlowTest {
protected:
    // A database of nine environments and the given levels.
    static void UseLevels(std::vector<Level> levels) {
        GameDatabase db;
        db.ActiveLevelsSet.Name = "Test Set";
        db.ActiveLevelsSet.Levels = std::move(levels);
        db.Environments.resize(9);
        GameDatabase::SetGlobal(std::move(db));
    }
    // The errors of the check; the small scene's manager also reports its missing references.
    std::vector<std::string> CheckErrors() const {
        std::vector<std::string> out;
        for (const std::string& e : capture->Errors())
            if (e.find("is not assigned in") == std::string::npos) out.push_back(e);
        return out;
    }
    static std::string Where(int i) {
        return "Level <b>" + std::to_string(i) + "</b> in active levels set <b>Test Set</b>";
    }
};

TEST_F(LevelsSetCheckTest, EveryBadLevelIsReportedAndTheStartGoesOn) {
    Level noEnemies = PlayableLevel(9);
    noEnemies.Enemies.clear();
    UseLevels({PlayableLevel(0), Level{}, noEnemies, PlayableLevel(-1), PlayableLevel(8)});
    SmallScene scene = BuildSmallScene();
    EXPECT_EQ(capture->Count("[game] <i>Using <b><color=#00ff00>Test Set</color></b> levels set</i>"), 1);
    EXPECT_EQ(CheckErrors(), (std::vector<std::string>{
                                 Where(1) + " is unassigned",
                                 Where(2) + " has no enemies",
                                 Where(2) + " has an invalid environment index 9. Allowed index range [0,8]",
                                 Where(3) + " has an invalid environment index -1. Allowed index range [0,8]",
                             }));
    // The start went on: the manager is the instance, the start was handled like a return to
    // the game, and the scene ran its set-up.
    EXPECT_EQ(MainManager::Inst.get(), scene.manager);
    EXPECT_TRUE(Game::DataSaveRequested);
    Frames(1);
    EXPECT_EQ(scene.manager->Names(), std::vector<std::string>{"GameIntroSequence"});
}

TEST_F(LevelsSetCheckTest, AnEmptySetIsOneErrorAndTheStartGoesOn) {
    UseLevels({});
    SmallScene scene = BuildSmallScene();
    ASSERT_EQ(CheckErrors(), std::vector<std::string>{"'ActiveLevelSet' not assigned or empty"});
    EXPECT_FALSE(capture->Contains("levels set</i>"));
    EXPECT_EQ(MainManager::Inst.get(), scene.manager);
    Frames(1);
    EXPECT_EQ(scene.manager->Names(), std::vector<std::string>{"GameIntroSequence"});
}

TEST_F(LevelsSetCheckTest, AGoodSetIsOnlyAnnounced) {
    UseLevels({PlayableLevel(0), PlayableLevel(8)});
    BuildSmallScene();
    EXPECT_TRUE(CheckErrors().empty());
    EXPECT_EQ(capture->Count("[game] <i>Using <b><color=#00ff00>Test Set</color></b> levels set</i>"), 1);
}

TEST_F(LevelsSetCheckTest, TheShippedLevelsAreSound) {
    BuildSmallScene();
    EXPECT_TRUE(CheckErrors().empty());
}

// The level in play follows the remote overrides of the level order.
TEST_F(LevelsSetCheckTest, TheCurrentLevelAndEnemyComeFromTheSet) {
    std::vector<Level> levels;
    for (int i = 0; i < 3; ++i) {
        Level l = PlayableLevel(0);
        l.Name = "Level " + std::to_string(i);
        l.Enemies.resize(2);
        l.Enemies[1].Name = "Second of " + std::to_string(i);
        levels.push_back(l);
    }
    UseLevels(levels);
    SmallScene scene = BuildSmallScene();
    Game::CurrentLevel = 4; // cycles: the second level
    Game::CurrentEnemy = 1;
    ASSERT_NE(scene.manager->CurrentLevelData(), nullptr);
    EXPECT_EQ(scene.manager->CurrentLevelData()->Name, "Level 1");
    ASSERT_NE(scene.manager->CurrentEnemyStats(), nullptr);
    EXPECT_EQ(scene.manager->CurrentEnemyStats()->Name, "Second of 1");
    Game::CurrentEnemy = 2;
    EXPECT_EQ(scene.manager->CurrentEnemyStats(), nullptr);
    // A remote override sends level 4 to level 2.
    Balance::Config.LevelOverrides = {LevelOverride(4, 2)};
    EXPECT_EQ(scene.manager->CurrentLevelData()->Name, "Level 2");
    Balance::Config.LevelOverrides = {LevelOverride(3, 0)};
    EXPECT_EQ(scene.manager->CurrentLevelData()->Name, "Level 1");
}

} // namespace
} // namespace FlowTesting
