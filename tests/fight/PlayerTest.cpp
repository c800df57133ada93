// The two sides of the fight: health, events in order, moves and their completion, the human
// player's shuffles, the enemy's combo and name.
#include "board/BoardFixture.h"
#include "fight/FightFixture.h"

#include <algorithm>

namespace FightTesting {
namespace {

// Adds nothing to the shared fight fixture and only gives these tests their suite name. Tests that
// need a real board use PlayerBoardTest further down.
class PlayerTest : public FightTest {};

TEST_F(PlayerTest, DamageOfExactlyTheRemainingHealthKillsAndRaisesOnDamageBeforeOnDeath) {
    auto* p = Engine::GameObject::Create("Player")->AddComponent<PlayerAI>();
    p->Name = "Rival";
    std::vector<std::string> events;
    // The handler receives the health from before the hit, while the player already holds the new
    // value, so each entry shows both sides of the change.
    subscriptions.emplace_back(p->OnDamage.Subscribe([&](Player* who, int old) {
        events.push_back("damage " + std::to_string(old) + " -> " + std::to_string(who->Health));
    }));
    subscriptions.emplace_back(p->OnDeath.Subscribe([&](Player*) { events.push_back("death"); }));
    p->Damage(60);
    // Exactly the 40 points left, the boundary at which a hit must kill.
    p->Damage(40);
    EXPECT_EQ(events, (std::vector<std::string>{"damage 100 -> 40", "damage 40 -> 0", "death"}));
    EXPECT_FALSE(p->Alive);
    p->Damage(5); // below zero never, and no second death
    EXPECT_EQ(p->Health, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "death"), 1);
    // The death is logged once as well, despite the extra hit on the dead player.
    EXPECT_EQ(capture->Count("[game] [move] <color=#808080><b>Rival</b> was killed</color>"), 1);
}

TEST_F(PlayerTest, HealingStopsAtTheCapacityAndAlwaysRaisesOnHeal) {
    auto* p = Engine::GameObject::Create("Player")->AddComponent<PlayerAI>();
    std::vector<std::pair<int, int>> heals; // (old, new)
    subscriptions.emplace_back(p->OnHeal.Subscribe([&](Player* who, int old) {
        heals.push_back({old, who->Health});
    }));
    // At full health nothing changes, yet the event is raised with 100 and 100. Listeners have to
    // work out for themselves whether anything was healed.
    p->Heal(10);
    p->Damage(30);
    p->Heal(20);
    // From 90 this would reach 140, but it stops at the capacity of 100.
    p->Heal(50);
    EXPECT_EQ(heals, (std::vector<std::pair<int, int>>{{100, 100}, {70, 90}, {90, 100}}));
    EXPECT_FLOAT_EQ(p->GetNormalHealth(), 1.0f);
    // Reset has to undo a death completely, bringing back both the alive flag and full health.
    p->Kill();
    p->Reset();
    EXPECT_TRUE(p->Alive);
    EXPECT_EQ(p->Health, 100);
}

TEST_F(PlayerTest, AMoveIsActiveUntilItsCompletionAndACompletionRunsEachTimeItIsCalled) {
    auto* p = Engine::GameObject::Create("Player")->AddComponent<PlayerAI>();
    p->Name = "Rival";
    int completions = 0;
    std::vector<bool> activeDuringCompletion;
    p->MakeMove([&] {
        ++completions;
        activeDuringCompletion.push_back(p->MoveActive);
    });
    EXPECT_TRUE(p->MoveActive);
    p->CompleteMove();
    EXPECT_FALSE(p->MoveActive);
    // The stored completion is not dropped after its first run, so a second call runs it again. By
    // then the move is no longer active, which gives the false in the list below.
    p->CompleteMove();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(activeDuringCompletion, (std::vector<bool>{true, false}))
        << "cleared after the caller's completion";
    EXPECT_EQ(capture->Count("[game] [move] <color=#808080><b>Rival</b> started move</color>"), 1);
    EXPECT_EQ(capture->Count("[game] [move] <color=#808080><b>Rival</b> completed move</color>"), 2);
}

TEST_F(PlayerTest, APlayerTakesItsFightersHitsAndEndsItsMoveWithItsCombo) {
    BareFight();
    // With both chances at zero no hit is blocked, so the damage taken can be compared exactly.
    Balance::Config.BasePlayerBlockChance = 0;
    Balance::Config.AdaptiveBlockChance = 0;
    int widget = 0;
    ai->OnComboEndAction = [&] { ++widget; };
    bool complete = false;
    // Starting the move is enough to start the combo. The loop below only plays its steps, and the
    // move must then complete by itself.
    ai->MakeMove([&] { complete = true; });
    // The enemy's move is a combo of between MinimumEnemyCombo and MaximumEnemyCombo hits of
    // EnemyDamagePower each.
    auto& hits = RecordHits(player.character);
    int steps = 0;
    // Each pass plays one step, so the count is the combo's length. The limit of 10 ends the loop
    // if the move never completes, and the check on `complete` then fails.
    while (ai->MoveActive && steps < 10) {
        PlaySteps(enemy, 1);
        ++steps;
    }
    EXPECT_TRUE(complete);
    EXPECT_EQ(widget, 1);
    EXPECT_GE(steps, Balance::Config.MinimumEnemyCombo);
    EXPECT_LE(steps, Balance::Config.MaximumEnemyCombo);
    const int damage = Balance::EnemyDamagePower(ai->Level, EnemyType::Normal);
    int total = 0;
    for (const Hit& h : hits) {
        EXPECT_EQ(h.damage, damage);
        total += h.damage;
    }
    // Health starts at 100 and cannot go below zero, however long the combo was.
    EXPECT_EQ(human->Health, std::max(0, 100 - total));
}

TEST_F(PlayerTest, BindingAgainReplacesTheSubscriptionsInsteadOfDoublingThem) {
    BareFight();
    // The fight has already bound this character, so this is a second binding to the same one.
    human->BindCharacter(player.character);
    // A null character must leave the existing binding as it is, which the next line checks.
    human->BindCharacter(nullptr); // ignored
    EXPECT_EQ(human->Character.get(), player.character);
    enemy.character->AnimateCombo({0}, 10, -1);
    Balance::Config.BasePlayerBlockChance = 0;
    PlaySteps(enemy, 1);
    // One hit of 10 leaves 90, while a doubled subscription would take it twice and leave 80.
    EXPECT_GE(human->Health, 90) << "one subscription, one damage";
}

TEST_F(PlayerTest, TheArenaShakesHarderForBigAndFinishingHits) {
    struct Case {
        int damage;
        bool superShake;
        float power;
    };
    // The power is 0.05 below 50 damage and 0.15 from 50 up, and a super shake adds 0.30. So 50
    // with it gives 0.45 and 0 with it gives 0.35. Size beyond 50 adds nothing, as the case of 500
    // shows.
    for (const Case c : {Case{49, false, 0.05f}, Case{50, false, 0.15f}, Case{50, true, 0.45f},
                         Case{0, true, 0.35f}, Case{500, false, 0.15f}})
        EXPECT_FLOAT_EQ(Player::HitShakePower(c.damage, c.superShake), c.power)
            << c.damage << " " << c.superShake;
}

TEST_F(PlayerTest, TheEnemysNameFollowsItsSkin) {
    BareFight();
    // The looks are attached to the character before it is bound again, so that the binding can
    // find them and follow skin changes.
    auto* looks = enemy.character->gameObject()->AddComponent<CharacterCustomisation>();
    enemy.character->CharacterCustomisation.Reset(looks);
    ai->Level = 7;
    ai->BindCharacter(enemy.character);
    std::vector<std::string> names;
    subscriptions.emplace_back(ai->OnNameChange.Subscribe([&](Player* p) { names.push_back(p->Name); }));
    const SkinThemes brawler = Skin("Brawler");
    looks->SetSkinThemes(&brawler);
    // The name is the skin's name followed by the level, and the single entry shows that one skin
    // change raises one event.
    EXPECT_EQ(names, (std::vector<std::string>{"Brawler Lv.7"}));
}

TEST_F(PlayerTest, TheEnemysSetupTakesItsLevelAndHealthFromTheBalanceRules) {
    UseMainManager(1); // the boss
    auto* p = Engine::GameObject::Create("Player")->AddComponent<PlayerAI>();
    p->Setup(4);
    // Setup is given 4 but the level rule is asked for 5, so the argument counts from zero and the
    // rule from one. The second number is the enemy's position in the level.
    EXPECT_EQ(p->Level, Balance::EnemyLevel(5, 1));
    EXPECT_EQ(p->HealthCapacity, Balance::EnemyHealth(p->Level, EnemyType::Boss));
    EXPECT_EQ(p->Health, p->HealthCapacity);
}

TEST_F(PlayerTest, WithNoShuffleMovesTheHumanPlayerIsKilledAtTheStartOfItsMove) {
    auto db = TestDatabase();
    // The changed database must be made global before the player starts its move, as the shuffle
    // allowance is read from there.
    db.MaxPlayerShuffleMoves = 0;
    GameDatabase::SetGlobal(db);
    auto* p = Engine::GameObject::Create("Human")->AddComponent<PlayerHuman>();
    bool complete = false;
    // The completion runs even though the player dies, and without any frame passing. Whoever
    // waits for the move would otherwise wait forever.
    p->MakeMove([&] { complete = true; });
    EXPECT_FALSE(p->Alive);
    EXPECT_TRUE(complete);
}

// The human player's moves on a real board.
class PlayerBoardTest : public BoardTesting::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        main = Engine::GameObject::Create("Main")->AddComponent<MainManager>();
        // The player reaches the board through the main manager, so the field is set before the
        // manager is made the current one.
        main->Field.Reset(field);
        MainManager::Inst.Reset(main);
        human = Engine::GameObject::Create("Human")->AddComponent<PlayerHuman>();
        human->Name = "Hero";
        human->LogColor = Engine::Color::Hex("#336699");
    }
    MainManager* main = nullptr;
    PlayerHuman* human = nullptr;
};

TEST_F(PlayerBoardTest, ABoardWithoutChainsIsShuffledUntilTheShuffleMovesRunOutAndThePlayerDies) {
    Layout({"P....", ".....", "....."}); // a single card: no chain, and each shuffle ends at once
    // Drops whatever building the layout logged, leaving only lines from the move.
    capture->Clear();
    bool complete = false;
    human->MakeMove([&] { complete = true; });
    Settle();
    EXPECT_TRUE(complete);
    EXPECT_FALSE(human->Alive);
    // Thirteen lines in all: the start, ten shuffles counting down from 10 to 1, the death and the
    // completion. The death must come before the completion.
    std::vector<std::string> expected{"[game] [move] <color=#336699><b>Hero</b> started move</color>"};
    for (int left = 10; left >= 1; --left)
        expected.push_back("[game] [move] <color=#336699>No chains present. Shuffling. Shuffle moves left " +
                           std::to_string(left) + "</color>");
    expected.push_back("[game] [move] <color=#336699><b>Hero</b> was killed</color>");
    expected.push_back("[game] [move] <color=#336699><b>Hero</b> completed move</color>");
    // Other parts of the game may log while the board settles, so only move lines are compared, in
    // their original order.
    std::vector<std::string> moves;
    for (const std::string& line : capture->Infos())
        if (line.rfind("[game] [move]", 0) == 0) moves.push_back(line);
    EXPECT_EQ(moves, expected);
}

TEST_F(PlayerBoardTest, ABoardOfPairsIsNoMoveAndOneShuffleLeavesAChain) {
    // Equal neighbours everywhere but never three: nothing can be collected, so the move shuffles.
    Layout({"PPCC", "DDHH", "EEPP"});
    // Switched off beforehand, so that finding it on afterwards proves the move did it.
    field->Interactive = false;
    capture->Clear();
    human->MakeMove([] {});
    Settle();
    EXPECT_TRUE(human->Alive);
    EXPECT_TRUE(field->Interactive);
    EXPECT_TRUE(field->ChainsPresent());
    const std::vector<std::string> infos = capture->Infos();
    // One shuffle has to be enough, so the message must appear exactly once.
    EXPECT_EQ(std::count_if(infos.begin(), infos.end(),
                            [](const std::string& m) {
                                return m.find("No chains present. Shuffling.") != std::string::npos;
                            }),
              1);
}

TEST_F(PlayerBoardTest, ABoardWithAChainTurnsInteractionOnAndTheMoveWaitsForTheChain) {
    // The three equal cards in the first row form a chain, so no shuffle is needed.
    Layout({"PPP..", "CCDDE", "HHEEC"});
    field->Interactive = false;
    bool complete = false;
    human->MakeMove([&] { complete = true; });
    // Checked without letting any time pass: interaction is on as soon as the move starts, while
    // the completion is still outstanding.
    EXPECT_TRUE(field->Interactive);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(human->Alive);
    // Reporting a collapsed chain closes the board again, so no second chain can be drawn in the
    // same move.
    human->ChainCollapsed(field->Chain.get());
    EXPECT_FALSE(field->Interactive);
}

} // namespace
} // namespace FightTesting
