// The fight played by the bot from saves and configurations holding the extreme values of the
// Mono-written vectors (int.MaxValue and int.MinValue levels, NaN and infinite progress, ids far
// outside the roster) and of a hostile configuration. In the sanitizer build any overflow aborts
// the test; in every build the fight must stay coherent: health within 0 and the capacity, coins
// never negative, a huge health upgrade never killed by the first enemy hit.
#include "board/BoardAutoplay.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/frame/Graphics.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "flow/MainManager.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/FreshGame.h"
#include "game/Game.h"
#include "game/GameSaveData.h"
#include "platform/NrbfVectors.h"
#include "platform/TempFolder.h"
#include "serialization/AtomicFile.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Belmaro;

// Runs one fight test over a table of cases, each with a name, a function that makes the bytes of
// the save file and a function that changes the balance configuration. The test writes the save
// and alters the configuration before it loads the fight scene, then steps the game loop and
// checks the fighters and coins after each step. The test parameter is only an index into Cases(),
// which also supplies the test names. Game, balance and engine state is static and shared by the
// cases, so the fixture sets it up before each and resets it afterwards.
struct Case {
    std::string name;
    std::function<std::vector<std::uint8_t>()> save; // app.dat bytes
    std::function<void(OrvexGameConfig&)> configure;
};

std::vector<std::uint8_t> Encode(const GameSaveData& d) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A failed serialization is reported but does not stop here, because ASSERT cannot be used in
    // a function that returns a value.
    EXPECT_TRUE(d.Serialize(bytes, error)) << error;
    return bytes;
}

// Reading is put off until the returned function is called, so building the table touches no file.
// Only the pointer is captured, so the name must outlive the function, as a string literal does.
std::function<std::vector<std::uint8_t>()> Vector(const char* file) {
    return [file] { return NrbfVectors::Bytes(NrbfVectors::Folder() / file); };
}

// Starts from a default record, so a case states only the fields it makes extreme.
std::function<std::vector<std::uint8_t>()> Record(std::function<void(GameSaveData&)> change) {
    return [change] {
        GameSaveData d;
        change(d);
        return Encode(d);
    };
}

// Leaves the configuration alone. An empty std::function in its place would throw when the test
// calls it.
void Defaults(OrvexGameConfig&) {}

class ExtremeSavesFightTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        FreshGame(1);
        Engine::Screen::SetResolution(540, 960);
        Engine::Application::SetPersistentDataPath(saves.path());
        Engine::GraphicsOptions graphics;
        graphics.backend = Engine::GraphicsBackend::Null;
        Engine::Graphics::Init(graphics);
        BoardAutoplay::Enabled = true;
    }
    // Runs even when an ASSERT has ended the test body early, so extreme configuration values and
    // the bot switch do not carry over into the next test.
    void TearDown() override {
        BoardAutoplay::Enabled = false;
        Engine::World::Reset();
        Tweening::Tweens::Clear();
        Engine::Graphics::Shutdown();
        Engine::Time::Reset();
        Engine::Time::timeScale = 1.0f;
        Game::ResetForTests();
        App::ResetForTests();
        Balance::Config = {};
        Engine::Application::SetPersistentDataPath({});
        Engine::Screen::Reset();
    }

    TempFolder saves;
};

const std::vector<Case>& Cases() {
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid. It is first needed while the tests are being registered, before any SetUp has run.
    static const std::vector<Case> cases = {
        {"large_values", Vector("large_values.dat"), Defaults},
        {"floats_extreme", Vector("floats_extreme.dat"), Defaults},
        {"floats_neg", Vector("floats_neg.dat"), Defaults},
        {"health_level_30000", Record([](GameSaveData& d) { d.LevelHealth = 30000; }), Defaults},
        {"current_level_30000", Record([](GameSaveData& d) { d.CurrentLevel = 30000; }), Defaults},
        {"every_level_max", Record([](GameSaveData& d) {
             // At INT_MAX even adding one overflows, so each sum or product made from these levels
             // and coins is put under strain.
             d.CurrentLevel = d.LevelHealth = d.LevelDamage = d.LevelCritical = INT_MAX;
             d.Coins = d.CachedCoins = INT_MAX;
         }),
         Defaults},
        {"player_health_max", Record([](GameSaveData&) {}),
         [](OrvexGameConfig& c) { c.BasePlayerHealth = INT_MAX; }},
        {"negative_configuration", Record([](GameSaveData& d) { d.LevelHealth = 5; }),
         [](OrvexGameConfig& c) {
             // INT_MIN has no positive counterpart in an int, so merely negating it overflows.
             c.BasePlayerHealth = INT_MIN;
             c.PlayerHealthMultiplier = INT_MIN;
             c.BaseEnemyHealth = INT_MIN;
             c.BaseEnemyDamage = INT_MIN;
             c.BasePlayerDamage = INT_MIN;
             c.BasePlayerBlockChance = INT_MAX;
             c.BasePlayerBlockPercent = -1e30f;
             c.AdaptiveCriticalChance = 1e30f;
             c.CriticalDamageMultiplier = INT_MIN;
         }},
        {"huge_configuration", Record([](GameSaveData& d) { d.CurrentLevel = 500; }),
         [](OrvexGameConfig& c) {
             c.BaseEnemyDamage = INT_MAX;
             c.EnemyDefeatRewardCoins = INT_MAX;
             c.BasePlayerDamage = INT_MAX;
             c.CriticalDamageMultiplier = INT_MAX;
             // A factor of 1e30 takes even a reward of 1 far past INT_MAX (about 2.1e9), where
             // converting the float straight to int is undefined.
             c.EnemyOverKillRewardMultiplier = 1e30f;
             c.EnemyMajorDamageCoinMultiplier = 1e30f;
             c.BossHealthMultiplier = 1e30f;
         }},
    };
    return cases;
}

TEST_P(ExtremeSavesFightTest, TheFightStaysCoherent) {
    const Case& c = Cases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    // Skips every case when the vectors are absent, including those that build their own record.
    // It has to come before c.save(), which may read one of those files.
    if (!NrbfVectors::Present()) GTEST_SKIP() << "no vectors at " << NrbfVectors::Folder();
    std::string error;
    ASSERT_TRUE(Engine::AtomicFile::Write(Game::GetSaveFilePath(), c.save(), error)) << error;
    c.configure(Balance::Config);

    Engine::LogCapture log;
    Engine::Scenes::LoadScene("fight");
    int enemyMoves = 0, firstEnemyMoveHealth = -1;
    bool enemyMoving = false;
    // 1800 steps of 1/60 second, which is 30 seconds of play.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Engine::Loop::Step(1.0f / 60.0f);
        ASSERT_GE(Game::Coins, 0) << "frame " << frame;
        MainManager* main = MainManager::Inst.get();
        // The manager or a fighter may not be there on a given frame. Such a frame is left out of
        // the health checks and of the move tracking, but its coins have already been checked.
        if (!main || !main->PlayerHuman || !main->PlayerAI) continue;
        const Player& human = *main->PlayerHuman;
        const Player& enemy = *main->PlayerAI;
        for (const Player* p : {&human, &enemy}) {
            // Without a positive capacity there is no range from 0 to the capacity to hold the
            // health to, so that fighter is passed over.
            if (p->HealthCapacity > 0) {
                ASSERT_GE(p->Health, 0) << p->Name << " at frame " << frame;
                ASSERT_LE(p->Health, p->HealthCapacity) << p->Name << " at frame " << frame;
            }
        }
        const bool moving = main->ActivePlayer.get() == &enemy;
        // An enemy move is counted on the frame where the turn leaves the enemy. If the enemy is
        // active on frames 100 to 160, frame 161 raises the count to 1 and records the player's
        // health after that first move. The increment comes last in the condition so that it
        // happens only on such a change, and later moves do not overwrite the health.
        if (enemyMoving && !moving && ++enemyMoves == 1) firstEnemyMoveHealth = human.Health;
        enemyMoving = moving;
    }
    // With a health upgrade this large the player outlives any enemy combo of the first level.
    if (c.name == "health_level_30000" || c.name == "player_health_max") {
        // Without a finished enemy move the recorded health would still be its starting -1 and say
        // nothing about the fight.
        ASSERT_GT(enemyMoves, 0);
        EXPECT_GT(firstEnemyMoveHealth, 0);
    }
    for (const std::string& e : log.Errors()) {
        // The development scene puts the saved fighter on without the main scene's check of the
        // roster, so a fighter id far outside it has no outfit to show (the fight goes on).
        if (c.name == "large_values" && e.find("skin == null") != std::string::npos) continue;
        // Not fatal, so all remaining logged errors are reported in one run.
        ADD_FAILURE() << e;
    }
    std::printf("%s: %d enemy moves, player %d/%d, enemy %d/%d, coins %d\n", c.name.c_str(), enemyMoves,
                MainManager::Inst->PlayerHuman->Health, MainManager::Inst->PlayerHuman->HealthCapacity,
                MainManager::Inst->PlayerAI->Health, MainManager::Inst->PlayerAI->HealthCapacity,
                Game::Coins);
}

// Range leaves out its end, so the nine cases give indices 0 to 8, and a case added to the table
// is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Saves, ExtremeSavesFightTest, ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The case name becomes part of the test's name, so it must be unique
                             // and use only letters, digits and underscores.
                             return Cases()[static_cast<size_t>(info.param)].name;
                         });

} // namespace
