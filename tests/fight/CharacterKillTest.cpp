// Overkill hits, the kill at the last hit of a combo, the finisher's coins and the camera views.
#include "fight/FightFixture.h"

namespace FightTesting {
namespace {

// Combos are run against opponents whose health is chosen so that they are beaten early, at the
// last hit or not at all. Sounds and defeat events go into the one `order` list, which makes their
// sequence comparable, while coins, ragdoll and camera are read between steps. Health is set
// before AnimateCombo, and PlaySteps then plays the hits, calling back after each one. The camera
// rig is built in SetUp with views that can be recognised by their field of view alone.
class CharacterKillTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        UseMainManager(0);
        BareFight();
        // No criticals and no blocks: every hit deals the combo's damage.
        Game::AdaptiveFailureCount = 1;
        Balance::Config.AdaptiveCriticalChance = -5.0f;
        Balance::Config.BasePlayerBlockChance = 0;
        Balance::Config.AdaptiveBlockChance = 0.0f;
        Listen(FightSounds::textOverkill, "Overkill");
        Listen(FightSounds::killConfirm, "killConfirm");
        subscriptions.emplace_back(
            player.character->OnEnemyDefeated.Subscribe([this] { order.push_back("OnEnemyDefeated"); }));
        subscriptions.emplace_back(
            enemy.character->OnPlayerDefeated.Subscribe([this] { order.push_back("OnPlayerDefeated"); }));
        // The rig's views are told apart by their field of view.
        auto* rigObject = Engine::GameObject::Create("Rig");
        auto* cam =
            Engine::GameObject::Create("Camera", rigObject->transform())->AddComponent<Engine::Camera>();
        rig = rigObject->AddComponent<CameraStates>();
        // View v gets a field of view of 30 + v, so the nine views cover 30 to 38. The tween is
        // short enough to be over within the two frames that ViewNow steps.
        for (int v = 0; v < 9; ++v) {
            CameraStateInfo view;
            view.CameraStateLocation = {static_cast<float>(v), 0, 0};
            view.CameraFovState = 30.0f + static_cast<float>(v);
            view.TweenTime = 0.01f;
            rig->PresetCameraStates.push_back(view);
        }
        cameraObject = cam;
        for (Character* c : {player.character, enemy.character})
            c->CameraStates.Reset(rig);
    }
    int OverkillCoins() const {
        return Balance::EnemyCoinRewardOverkill(Game::CurrentEnemyLevel(), EnemyType::Normal);
    }
    int KillCoins() const { return Balance::EnemyCoinReward(Game::CurrentEnemyLevel(), EnemyType::Normal); }
    // The view the rig went to: a few frames after a Set, the camera has its field of view
    // (-1: the camera was left alone).
    int ViewNow() {
        Engine::Loop::StepFrames(2);
        // 60 lies outside the views' range of 30 to 38, so it can only mean that no view was set.
        if (cameraObject->fieldOfView == 60.0f) return -1; // the camera's own
        // Adding a half before the cast rounds to the nearest number: 36.9999 gives 37 and so view
        // 7, where plain truncation would give 6.
        return static_cast<int>(cameraObject->fieldOfView + 0.5f) - 30;
    }

    CameraStates* rig = nullptr;
    Engine::Camera* cameraObject = nullptr;
};

TEST_F(CharacterKillTest, AnEnemyBeatenAtHitTwoOfFourFallsAtHitFourAfterTwoOverkillHits) {
    // Two hits of 10 use up the 20 health. Hit 3 lands on a beaten enemy and pays the overkill
    // reward; hit 4 pays it again together with the kill reward, hence 2 * o + kill. The overkill
    // sound plays just once, at hit 3, and the fall waits for the end of the combo.
    ai->Health = 20;
    std::vector<int> coinsAfter;
    std::vector<bool> fallenAfter;
    player.character->AnimateCombo({0, 1, 0, 1}, 10, -1);
    PlaySteps(player, 4, [&](int k) {
        coinsAfter.push_back(Game::Coins);
        fallenAfter.push_back(enemy.ragdoll->Activated());
        order.push_back("hit " + std::to_string(k + 1));
    });
    const int o = OverkillCoins(), kill = KillCoins();
    EXPECT_EQ(coinsAfter, (std::vector<int>{0, 0, o, 2 * o + kill}));
    EXPECT_EQ(fallenAfter, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(order, (std::vector<std::string>{"hit 1", "hit 2", "Overkill", "hit 3", "OnEnemyDefeated",
                                               "killConfirm", "hit 4"}));
    EXPECT_FALSE(ai->Alive);
    EXPECT_FALSE(enemy.character->ProtectiveColliderShield->activeSelf());
    EXPECT_EQ(shoutText->text, "OVERKILL");
}

TEST_F(CharacterKillTest, AnEnemyBeatenAtHitOneOfTwoGetsNoOverkillAndFallsAtTheLastHit) {
    // The enemy is beaten at hit 1, and the one hit that follows is already the last. It brings
    // the fall and the kill reward but no overkill coins, sound or shout.
    ai->Health = 10;
    player.character->AnimateCombo({0, 1}, 10, -1);
    PlaySteps(player, 2);
    EXPECT_EQ(Game::Coins, KillCoins());
    EXPECT_EQ(order, (std::vector<std::string>{"OnEnemyDefeated", "killConfirm"}));
    EXPECT_TRUE(enemy.ragdoll->Activated());
    EXPECT_EQ(shoutText->text, "");
}

TEST_F(CharacterKillTest, TheKillingBlowPicksTheCameraViewBySideAndAttack) {
    struct Case {
        bool playerAttacks;
        int attack; // 0 ordinary, 2 a finisher
        bool kills;
        int view; // -1: the camera stays
    };
    const Case cases[] = {{true, 2, true, 1},  {true, 2, false, 4},  {true, 0, true, 7}, {true, 0, false, -1},
                          {false, 2, true, 5}, {false, 2, false, 6}, {false, 0, true, 8}};
    for (const Case& c : cases) {
        // The fixture is rebuilt by hand for each case, as a fallen opponent or a moved camera
        // would spoil the next one. The test framework calls TearDown once more after the test, so
        // both methods have to bear being run repeatedly.
        TearDown();
        SetUp(); // fresh fighters and rig
        order.clear();
        BareFighter& attacker = c.playerAttacks ? player : enemy;
        // ai and human have different types, so one side is cast to their common base Player to
        // give the conditional a single type.
        Player* victim = c.playerAttacks ? static_cast<Player*>(ai) : human;
        // 5 is below the damage of 10, so one hit kills, while 500 outlasts the finisher too.
        victim->Health = c.kills ? 5 : 500;
        attacker.character->AnimateCombo({c.attack}, 10, -1);
        // ViewNow does not return -2, so this value would reveal that the callback did not run.
        int view = -2;
        PlaySteps(attacker, 1, [&](int) { view = ViewNow(); });
        EXPECT_EQ(view, c.view) << (c.playerAttacks ? "player" : "enemy") << " attack " << c.attack
                                << (c.kills ? " kills" : "");
        EXPECT_EQ(
            std::count(order.begin(), order.end(), c.playerAttacks ? "OnEnemyDefeated" : "OnPlayerDefeated"),
            c.kills ? 1 : 0);
    }
}

TEST_F(CharacterKillTest, APlayerFinisherPaysThreeOrSixFlyingCoinsOfThreeByTheMajorDamageReward) {
    Balance::Config.EnemyMajorDamageCoinMultiplier = 1.0f;
    // The level divides the reward below, so it is kept at 1 or more.
    const int level = std::max(1, Game::CurrentEnemyLevel());
    struct Case {
        int reward, coins;
    };
    // Coins fly in worth 3 apiece: a reward of 6 gives three of them, 9 in all, and a reward of 7
    // gives six, 18 in all. The pair marks the edge between the two amounts.
    for (const Case c : {Case{6, 9}, Case{7, 18}}) {
        Balance::Config.EnemyDefeatRewardCoins = c.reward / level;
        // The division above drops any remainder, so this makes sure that the reward really came
        // out as 6 or 7 before the payout is judged.
        ASSERT_EQ(Balance::EnemyCoinRewardMajorDamage(Game::CurrentEnemyLevel(), EnemyType::Normal),
                  c.reward);
        Game::Coins = 0;
        ai->Health = 1000; // the enemy stands: only the finisher pays
        player.character->AnimateCombo({0, 7}, 10, -1);
        PlaySteps(player, 2);
        EXPECT_EQ(Game::Coins, c.coins) << "major damage reward " << c.reward;
    }
    // The enemy's finishers pay nothing.
    Game::Coins = 0;
    enemy.character->AnimateCombo({7}, 10, -1);
    PlaySteps(enemy, 1);
    EXPECT_EQ(Game::Coins, 0);
}

TEST_F(CharacterKillTest, AHitOnAFallenOpponentStillShowsItsReactionAndTheFallWaitsForTheLastHit) {
    // The opponent is beaten before the combo even begins, so all three hits land on a fighter
    // without health.
    ai->Health = 0;
    player.character->AnimateCombo({0, 1, 3}, 10, -1);
    PlaySteps(player, 2, [&](int) {
        EXPECT_TRUE(enemy.animator->IsTriggerSet("Hit"));
        // Clearing the trigger makes the second hit set it again by itself; otherwise the first
        // one would satisfy both checks.
        enemy.animator->ResetTrigger("Hit");
        EXPECT_FALSE(enemy.ragdoll->Activated());
    });
    PlaySteps(player, 1);
    EXPECT_TRUE(enemy.ragdoll->Activated());
}

} // namespace
} // namespace FightTesting
