// The level sequences on the real main scene: the start screen, the fights of a level, the won
// and the lost flows with their ads and analytics, healing on the way, the mid-level
// interstitial, the vault decision and leaving a level for the start screen.
#include "flow/LevelFlowFixture.h"

#include "engine/ui/RectTransform.h"
#include "flow/Transition.h"
#include "framework/Extensions.h"
#include "game/OrvexApp.h"
#include "scenery/Environment.h"

namespace FlowTesting {
namespace {

using OrvexSdk::AdMode;

// Brackets the report between two states: no event while the start screen is open, exactly one
// once PressPlay returns. PressPlay waits for GameInProgress and WaitingForMoveToComplete, so by
// then the field is shown and the bar has to be at its final height.
TEST_F(LevelFlowTest, PlayStartsTheFirstFightAndReportsTheLevelStartedOnceTheBarIsIn) {
    StartAtStartScreen();
    EXPECT_FALSE(main->GameInProgress);
    EXPECT_TRUE(main->FieldCamera->FieldIsHidden);
    EXPECT_EQ(main->PlayerHuman->Name, "YOU");
    EXPECT_EQ(Events("level_started", 1), 0);
    PressPlay();
    // Enemies and levels are counted from 0 in Game, so the first fight is enemy 0 of level 0,
    // while analytics reports the same level as 1.
    EXPECT_EQ(Game::CurrentEnemy, 0);
    EXPECT_FALSE(main->FieldCamera->FieldIsHidden);
    EXPECT_FLOAT_EQ(main->LevelWidgetsGroupTransform->anchoredPosition().y, MainManager::LevelBarInY);
    // Levels count from 1 in analytics.
    EXPECT_EQ(Events("level_started", 1), 1);
    EXPECT_TRUE(capture->Errors().empty());
}

TEST_F(LevelFlowTest, EachBeatenEnemyIsFollowedByTheNextAfterARunAndTheLastOpensTheWonDialog) {
    StartFighting();
    // Starts at 2 so that the single step down for a won level can be seen: 2 becomes 1 below.
    Game::AdaptiveFailureCount = 2;
    const int enemies = static_cast<int>(main->CurrentLevelData()->Enemies.size());
    // The check of the second fight needs an enemy with index 1.
    ASSERT_GE(enemies, 2);
    WinFight();
    ASSERT_TRUE(WaitFight());
    EXPECT_EQ(Game::CurrentEnemy, 1);
    // The new enemy must be aimed at the player's current character; a link left over from the
    // first fight would show here.
    EXPECT_EQ(main->PlayerAI->Character->EnemyCharacter.get(), main->PlayerHuman->Character.get());
    // Starts at 1 because the first enemy is already beaten. The second fight is already waiting
    // for a move, so the first wait of this loop is met without another win.
    for (int i = 1; i < enemies; ++i) {
        ASSERT_TRUE(WaitFight());
        WinFight();
    }
    ASSERT_TRUE(WaitOpen(main->DialogGameWon.get()));
    EXPECT_EQ(Events("level_completed", 1), 1);
    // Progress moves on before the won dialog is closed: the level index is already 1 and the
    // enemy index back to 0, while the completed event still carries 1 for the level just played.
    EXPECT_EQ(Game::CurrentLevel, 1);
    EXPECT_EQ(Game::CurrentEnemy, 0);
    EXPECT_EQ(Game::AdaptiveFailureCount, 1);
    EXPECT_TRUE(main->FieldCamera->FieldIsHidden);
    // The bar may still be sliding when the dialog opens, so its full slide time passes before the
    // exact comparison.
    GameSeconds(MainManager::LevelBarSlideDuration);
    EXPECT_FLOAT_EQ(main->LevelWidgetsGroupTransform->anchoredPosition().y, MainManager::LevelBarOutY);
}

TEST_F(LevelFlowTest, TheWonDialogShowsItsTextsAndPaysThePlainBonusOnOpening) {
    StartFighting();
    const int enemies = static_cast<int>(main->CurrentLevelData()->Enemies.size());
    const int bonus = Balance::LevelCompleteBonus(1, enemies);
    int coinsBefore = 0;
    for (int i = 0; i < enemies; ++i) {
        ASSERT_TRUE(WaitFight());
        // Read as late as possible, with the last fight waiting for its move, so that coins from
        // the earlier fights are not mistaken for the bonus.
        if (i == enemies - 1) coinsBefore = Game::Coins;
        WinFight();
    }
    // Waits for the dialog to be open but not for it to take input, unlike WaitOpen. Waiting out
    // the opening clip would use up time in which the decline text is still expected to be
    // transparent.
    ASSERT_TRUE(FramesUntil([&] { return IsOpen(Won()); }));
    // The fight's own coins land meanwhile; the bonus is what the dialog added on opening.
    EXPECT_EQ(Won()->CalculatedAwardNoReward(), bonus);
    // The award is the whole bonus times the multiplier, not the difference to the plain bonus.
    // With a bonus of 50 and a multiplier of 3 it is 150.
    EXPECT_EQ(Won()->CalculatedAward(), bonus * Balance::Config.RewardMultiplyLevelComplete);
    // A lower bound, since the last fight's coins can arrive on top of the bonus.
    EXPECT_GE(Game::Coins, coinsBefore + bonus);
    EXPECT_EQ(Won()->TextLevel->text, "1");
    EXPECT_EQ(Won()->TextEnemiesDefeated->text, "x" + std::to_string(enemies));
    EXPECT_EQ(Won()->TextStageBonus->text, Extensions::ConvertNumber(bonus));
    EXPECT_EQ(Won()->TextAwardButton->text, "+" + Extensions::ConvertNumber(Won()->CalculatedAward()));
    EXPECT_EQ(Won()->TextAwardButtonMultiplier->text, "BONUS");
    // The decline shows late: transparent at first, opaque after the database's delay and its fade.
    EXPECT_LT(Won()->NoThanksText->color.a, 0.5f);
    // The extra 1.1 seconds leave room for the fade that follows the delay.
    GameSeconds(GameDatabase::Global().NoThanksDelay + 1.1f);
    EXPECT_FLOAT_EQ(Won()->NoThanksText->color.a, 1.0f);
}

// Result 1 of the won dialog asks for the rewarded ad. The award comes on top of the plain bonus
// paid on opening: with a bonus of 50 and a multiplier of 3, the player gets 50 first and 150 more
// when the claimed dialog closes.
TEST_F(LevelFlowTest, TheMultipliedBonusIsPaidOnlyAfterARewardedAdWhenTheClaimedDialogCloses) {
    Ads(AdMode::Reward);
    StartFighting();
    WinLevel();
    const int award = Won()->CalculatedAward();
    // Taken with the won dialog already open, so the plain bonus is included and any later change
    // is the multiplied award.
    const int coins = Game::Coins;
    Won()->Close(1);
    ASSERT_TRUE(WaitOpen(Claimed()));
    EXPECT_EQ(AdRequests("Rewarded ad", OrvexApp::AD_REWARD_LEVEL_COMPLETE), 1);
    EXPECT_EQ(Claimed()->RewardAmount, award);
    EXPECT_EQ(Claimed()->CoinText->text, Extensions::ConvertNumber(award));
    // The ad has paid out, but the coins wait for the claimed dialog to close. The offline claim
    // works the other way round and pays before its confirmation closes.
    EXPECT_EQ(Game::Coins, coins);
    Claimed()->Close(0);
    EXPECT_EQ(Game::Coins, coins + award);
    // Then the next level behind the cover, and its start screen.
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    // Still 1: the win had already moved the level on, and closing the dialogs must not do it a
    // second time.
    EXPECT_EQ(Game::CurrentLevel, 1);
}

class BonusWithoutRewardTest : public LevelFlowTest, public ::testing::WithParamInterface<AdMode> {};

// Asks for the bonus ad just as the rewarded case does, but in a mode that gives no reward. The
// flow has to reach the start screen by itself, with no claimed dialog to close on the way, and
// the plain bonus already paid stays.
TEST_P(BonusWithoutRewardTest, ADeclinedOrMissingBonusAdGoesOnToTheNextLevelWithoutPaying) {
    Ads(GetParam());
    StartFighting();
    WinLevel();
    const int coins = Game::Coins;
    Won()->Close(1);
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    EXPECT_FALSE(IsOpen(Claimed()));
    EXPECT_EQ(Game::Coins, coins);
    EXPECT_EQ(Game::CurrentLevel, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, BonusWithoutRewardTest,
                         ::testing::Values(AdMode::Decline, AdMode::Unavailable),
                         [](const auto& info) { return std::string(OrvexSdk::AdModeName(info.param)); });

// The win has already set the level index to 1, so a show level of 1 is just reached and the
// interstitial is requested.
TEST_F(LevelFlowTest, TheNextLevelIsSetUpBehindTheCoverWithFullRetriesAndItsInterstitial) {
    Balance::Config.InterstitialShowLevel = 1;
    StartFighting();
    WinLevel();
    // Both values are spoiled on purpose, so the checks below show that setting up the next level
    // restores them.
    Game::RetriesPerLevelLeft = 0;
    Game::AdUpgradeReady = false;
    // Remembers the beaten enemy's character; the comparison below then shows that the next level
    // has a new one and did not just revive the old.
    Engine::Ref<Character> oldEnemy(main->PlayerAI->Character.get());
    Won()->Close();
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    EXPECT_EQ(AdRequests("Interstitial", OrvexApp::AD_INTERSTITIAL_NEXT_LEVEL), 1);
    EXPECT_EQ(Game::RetriesPerLevelLeft, GameDatabase::Global().RetriesPerLevel);
    EXPECT_TRUE(Game::AdUpgradeReady);
    EXPECT_NE(main->PlayerAI->Character.get(), oldEnemy.get());
    EXPECT_TRUE(main->PlayerAI->Alive);
    EXPECT_EQ(main->PlayerAI->Health, main->PlayerAI->HealthCapacity);
    EXPECT_EQ(main->PlayerHuman->HealthCapacity, Balance::PlayerHealth(Game::LevelHealth));
    // The cover has to be gone by the time the start screen takes input.
    EXPECT_FALSE(main->ScreenTransition->gameObject()->activeSelf());
    // Whatever the start screen closes with, the second level begins.
    main->DialogIntro->Close(5);
    ASSERT_TRUE(WaitFight());
    EXPECT_EQ(Events("level_started", 2), 1);
}

// The counterpart with the show level one higher: the index after the first win is 1, and 1 < 2
// skips the ad. The flow must still arrive at the start screen, and the skip is logged once.
TEST_F(LevelFlowTest, BelowTheInterstitialLevelTheNextLevelSkipsIt) {
    Balance::Config.InterstitialShowLevel = 2;
    StartFighting();
    WinLevel();
    Won()->Close();
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    EXPECT_EQ(AdRequests("Interstitial", OrvexApp::AD_INTERSTITIAL_NEXT_LEVEL), 0);
    EXPECT_EQ(capture->Count("[game] [ad] Interstitial skipped because the stage is not high enough (1 < 2)"),
              1);
}

// ---- Lost ------------------------------------------------------------------------------------------

TEST_F(LevelFlowTest, ALostFightOffersTheReviveWhichResumesTheSameEnemyOnce) {
    Ads(AdMode::Reward);
    StartFighting();
    // One revive for the level, set both in the database and in the running count, so the first
    // loss can offer it and the second cannot.
    GameDatabase::Global().RetriesPerLevel = 1;
    Game::RetriesPerLevelLeft = 1;
    Game::AdaptiveFailureCount = 0;
    // The enemy is hurt first, so its health differs from what it was. Finding the same value
    // after the revive shows that the fight resumes and is not set up afresh.
    main->PlayerAI->Damage(10);
    const int enemyHealth = main->PlayerAI->Health;
    Engine::Ref<Character> enemy(main->PlayerAI->Character.get());
    LoseFight();
    ASSERT_TRUE(WaitOpen(Lost()));
    EXPECT_EQ(Events("level_failed", 1), 1);
    EXPECT_EQ(Game::AdaptiveFailureCount, 1);
    EXPECT_EQ(Lost()->TextLevel->text, "1");
    EXPECT_TRUE(Lost()->RetryControls->activeSelf());
    EXPECT_FALSE(Lost()->FailControls->activeSelf());

    // Result 0 takes the revive. The ad mode grants the reward, so the fight goes on: the enemy
    // keeps its character and its damage, the player returns with full health, and the one retry
    // is used up.
    Lost()->Close(0);
    ASSERT_TRUE(WaitFight());
    EXPECT_EQ(AdRequests("Rewarded ad", OrvexApp::AD_REWARD_REVIVE), 1);
    EXPECT_EQ(Game::RetriesPerLevelLeft, 0);
    EXPECT_EQ(main->PlayerAI->Character.get(), enemy.get());
    EXPECT_EQ(main->PlayerAI->Health, enemyHealth);
    EXPECT_TRUE(main->PlayerHuman->Alive);
    EXPECT_EQ(main->PlayerHuman->Health, main->PlayerHuman->HealthCapacity);
    ASSERT_NE(main->PlayerHuman->Character.get(), nullptr);
    // After the revive the enemy must point at the character the player has now, whether or not
    // that is the one that fell.
    EXPECT_EQ(main->PlayerAI->Character->EnemyCharacter.get(), main->PlayerHuman->Character.get());

    // A second loss in the level offers no revive; the decline does not fade in.
    LoseFight();
    ASSERT_TRUE(WaitOpen(Lost()));
    EXPECT_FALSE(Lost()->RetryControls->activeSelf());
    EXPECT_TRUE(Lost()->FailControls->activeSelf());
    // Waits longer than the won dialog needs to show its decline text fully, so an alpha of 0
    // means that no fade was started.
    GameSeconds(GameDatabase::Global().NoThanksDelay + 1.2f);
    EXPECT_FLOAT_EQ(Lost()->NoThanksText->color.a, 0.0f);
}

struct GiveUpCase {
    const char* name;
    // Written to Game just before the loss, because the lost dialog picks its controls from it.
    int retriesLeft;
    // 0 asks for the revive ad, 1 gives up without it.
    int result; // the lost dialog's result
    AdMode ads;
    const char* interstitial; // requested placement, or null
};

class GiveUpTest : public LevelFlowTest, public ::testing::WithParamInterface<GiveUpCase> {};

// All cases end in the same restart: level 0, enemy 0, full retries and a living player. They
// differ in the way there and in which interstitial is requested, if one is.
TEST_P(GiveUpTest, GivingUpRestartsTheSameLevelFromItsFirstEnemy) {
    const GiveUpCase& c = GetParam();
    // The level index stays 0 here, and a show level of 0 keeps it from counting as too low for
    // the interstitial.
    Balance::Config.InterstitialShowLevel = 0;
    Ads(c.ads);
    StartFighting();
    // Into the second fight of the level, so the restart shows.
    WinFight();
    ASSERT_TRUE(WaitFight());
    ASSERT_EQ(Game::CurrentEnemy, 1);
    Game::RetriesPerLevelLeft = c.retriesLeft;
    Game::AdUpgradeReady = false;
    LoseFight();
    ASSERT_TRUE(WaitOpen(Lost()));
    Lost()->Close(c.result);
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    EXPECT_EQ(Game::CurrentLevel, 0);
    EXPECT_EQ(Game::CurrentEnemy, 0);
    EXPECT_EQ(Game::RetriesPerLevelLeft, GameDatabase::Global().RetriesPerLevel);
    EXPECT_TRUE(Game::AdUpgradeReady);
    EXPECT_TRUE(main->PlayerHuman->Alive);
    EXPECT_NE(main->PlayerHuman->Character.get(), nullptr);
    const int retry = AdRequests("Interstitial", OrvexApp::AD_INTERSTITIAL_RETRY_LEVEL);
    const int fail = AdRequests("Interstitial", OrvexApp::AD_INTERSTITIAL_FAIL_LEVEL);
    // A null placement has to be handled apart, since AdRequests takes a std::string and one
    // cannot be built from a null pointer.
    if (!c.interstitial) {
        EXPECT_EQ(retry + fail, 0);
    } else {
        EXPECT_EQ(AdRequests("Interstitial", c.interstitial), 1);
        // The sum rules out a second request under the other placement.
        EXPECT_EQ(retry + fail, 1);
    }
    PressPlay();
    EXPECT_EQ(Game::CurrentEnemy, 0);
}

// Giving up with no retry left asks for the retry placement, giving up with one left for the fail
// placement. When the revive was chosen but its ad gave no reward, the level restarts without an
// interstitial.
INSTANTIATE_TEST_SUITE_P(Cases, GiveUpTest,
                         ::testing::Values(GiveUpCase{"NoRetriesLeft", 0, 1, AdMode::Reward,
                                                      OrvexApp::AD_INTERSTITIAL_RETRY_LEVEL},
                                           GiveUpCase{"GaveUpWithRetriesLeft", 1, 1, AdMode::Reward,
                                                      OrvexApp::AD_INTERSTITIAL_FAIL_LEVEL},
                                           GiveUpCase{"ReviveDeclined", 1, 0, AdMode::Decline, nullptr},
                                           GiveUpCase{"ReviveUnavailable", 1, 0, AdMode::Unavailable,
                                                      nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three losses take the count from 0 to 1, 2 and again 2, where the maximum holds it; the won
// level then brings it down to 1. Every round ends with PressPlay, so the next loss, and WinLevel
// at the end, find a fight in hand.
TEST_F(LevelFlowTest, TheAdaptiveFailureCountStaysWithinItsRange) {
    Balance::Config.MaximumAdaptiveLevel = 2;
    Game::AdaptiveFailureCount = 0;
    StartFighting();
    for (int i = 0; i < 3; ++i) {
        Game::RetriesPerLevelLeft = 0;
        LoseFight();
        ASSERT_TRUE(WaitOpen(Lost()));
        Lost()->Close(1);
        ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
        PressPlay();
    }
    EXPECT_EQ(Game::AdaptiveFailureCount, 2); // three losses, at most 2
    WinLevel();
    EXPECT_EQ(Game::AdaptiveFailureCount, 1);
}

// ---- On the way ------------------------------------------------------------------------------------

struct MidLevelCase {
    // The enemy and level are indices from 0, as Game holds them; middle is the value for
    // Config.InterstitialsMiddleLevel.
    int enemy, level, middle;
    bool requested;
};

class MidLevelInterstitialTest : public LevelFlowTest, public ::testing::WithParamInterface<MidLevelCase> {};

TEST_P(MidLevelInterstitialTest, OnlyTheRunToTheThirdEnemyFromTheLevelAfterTheConfiguredOneAsksForIt) {
    const MidLevelCase& c = GetParam();
    Balance::Config.InterstitialShowLevel = 2;
    Balance::Config.InterstitialsMiddleLevel = c.middle;
    StartAtStartScreen();
    Game::CurrentEnemy = c.enemy;
    Game::CurrentLevel = c.level;
    // Calls the run directly from the start screen with the indices set by hand, so no earlier
    // fights are needed. The request has to be made within the call, as no frame passes before the
    // count.
    main->RunToEnemy(nullptr, true);
    EXPECT_EQ(AdRequests("Interstitial", OrvexApp::AD_INTERSTITIAL_MID_STAGE_COMPLETE), c.requested ? 1 : 0);
}

// With a show level of 2, level 3 qualifies and level 2 does not, stricter than the interstitial
// before a next level, which is shown on equality. Enemy index 2 is the third enemy; its
// neighbours 1 and 3 do not ask, and a middle setting of 0 turns the request off.
INSTANTIATE_TEST_SUITE_P(Cases, MidLevelInterstitialTest,
                         ::testing::Values(MidLevelCase{2, 3, 1, true}, MidLevelCase{2, 2, 1, false},
                                           MidLevelCase{1, 3, 1, false}, MidLevelCase{3, 3, 1, false},
                                           MidLevelCase{2, 3, 0, false}));

TEST_F(LevelFlowTest, HealingOnTheWayRestoresAQuarterInFiveEqualStepsNeverPastFull) {
    StartAtStartScreen();
    main->PlayerHuman->HealthCapacity = 100;
    // A quarter of 100 is 25, and a fifth of that is 5.
    EXPECT_EQ(main->HealingStepAmount(), 5);
    main->PlayerHuman->Health = 50;
    std::vector<int> seen;
    main->PlayerHuman->OnHeal.Subscribe([&](Player* p, int) { seen.push_back(p->Health); });
    main->PanningHealingSequence();
    GameSeconds(main->Environment->PanningDuration + 0.2f);
    // The listener notes the health after every heal, so the list fixes the number of steps, their
    // size and their order, not just the final 75.
    EXPECT_EQ(seen, (std::vector<int>{55, 60, 65, 70, 75}));

    // Five steps of 5 from 90 would reach 115; the health has to stop at the capacity of 100.
    main->PlayerHuman->Health = 90;
    main->PanningHealingSequence();
    GameSeconds(main->Environment->PanningDuration + 0.2f);
    EXPECT_EQ(main->PlayerHuman->Health, 100);

    // 33 health a step of a quarter: 8 truncated, then 8 / 5 = 1.
    main->PlayerHuman->HealthCapacity = 33;
    // Both divisions drop their remainder, so five steps restore 5 health here and not the 8 of
    // the whole quarter.
    EXPECT_EQ(main->HealingStepAmount(), 1);
}

// ---- Vault -----------------------------------------------------------------------------------------

struct VaultCase {
    const char* name;
    int presetRooms;     // Config.UsePresetChestRooms
    int keys;            // Game.CollectedVaultKeys
    LevelType completed; // type of the level just won
    bool allFighters;    // every fighter unlocked
    bool due;
};

class VaultDecisionTest : public LevelFlowTest, public ::testing::WithParamInterface<VaultCase> {};

TEST_P(VaultDecisionTest, TheVaultOpensAfterTheRightLevels) {
    const VaultCase& c = GetParam();
    // Comes before the overrides, so nothing it sets up can replace them.
    App::Initialize();
    Balance::Config.UsePresetChestRooms = c.presetRooms;
    Balance::Config.GrantedVaultKeys = 3;
    Game::CollectedVaultKeys = c.keys;
    for (auto& f : Game::Fighters)
        f.Unlocked = c.allFighters || f.Unlocked;
    // Makes sure at least one fighter is locked, whatever the loaded state says. The check for an
    // empty list is needed because back() on one is undefined.
    if (!c.allFighters && !Game::Fighters.empty()) Game::Fighters.back().Unlocked = false;
    // The type is set on the same index that VaultIsDue is asked about, so the decision does not
    // depend on what the shipped level 4 is.
    GameDatabase::Global().ActiveLevelsSet.Levels[4].LevelType = c.completed;
    EXPECT_EQ(MainManager::VaultIsDue(4), c.due);
}

// Without preset rooms the keys alone decide: 2 of 3 is too few, 3 is enough, and the level type
// does not matter. With preset rooms the keys do not count: the completed level must be of type
// Vault and a fighter must still be locked.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaultDecisionTest,
    ::testing::Values(VaultCase{"KeysTwoOfThree", 0, 2, LevelType::Vault, false, false},
                      VaultCase{"KeysThreeOfThree", 0, 3, LevelType::Simple, false, true},
                      VaultCase{"KeysIgnoreTheLevelType", 0, 0, LevelType::Vault, false, false},
                      VaultCase{"PresetVaultLevel", 1, 0, LevelType::Vault, false, true},
                      VaultCase{"PresetPlainLevel", 1, 3, LevelType::Simple, false, false},
                      VaultCase{"PresetBossLevel", 1, 0, LevelType::Boss, false, false},
                      VaultCase{"PresetAllFightersUnlocked", 1, 0, LevelType::Vault, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFlowTest, WhenTheVaultIsDueTheKeysStartOverAndTheVisitEndsOnTheStartScreen) {
    Balance::Config.UsePresetChestRooms = 0;
    Balance::Config.GrantedVaultKeys = 3;
    Balance::Config.VaultKeyEnemyInterval = 2;
    StartFighting();
    // Hands over the full number of keys during the fight, so the vault is due as soon as the
    // level is won.
    Game::CollectedVaultKeys = 3;
    std::vector<std::string> order;
    WinLevel();
    Won()->Close();
    // The room opens and waits for its chests; when the visit ends the start screen follows.
    ASSERT_TRUE(FramesUntil([this] { return main->VaultActive; }, 1200));
    EXPECT_EQ(Game::CollectedVaultKeys, 0);
    EXPECT_EQ(Game::NextEnemyWithVaultKey, 3);
    // The start screen has to wait until the visit is over; opening it now would put it over the
    // room.
    EXPECT_FALSE(IsOpen(main->DialogIntro.get()));
    // Leaving the room brings the start screen.
    main->ExitVault();
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    EXPECT_FALSE(main->VaultActive);
    // The exit action is cleared once it has run, so a later exit cannot repeat it.
    EXPECT_FALSE(main->OnVaultExit);
    EXPECT_TRUE(capture->Errors().empty());
}

// The second ExitVault must do nothing: the action counts one exit, the vault stays inactive and
// the main camera stays on.
TEST_F(LevelFlowTest, ExitVaultLeavesTheRoomAndRunsItsExitActionOnce) {
    StartAtStartScreen();
    int exits = 0;
    main->OnVaultExit = [&] { ++exits; };
    main->ActivateVault(true);
    main->ExitVault();
    main->ExitVault();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(main->VaultActive);
    EXPECT_TRUE(main->MainCamera->gameObject()->activeSelf());
}

// ---- Leaving a level -------------------------------------------------------------------------------

TEST_F(LevelFlowTest, TheHomeButtonDuringAFightLeavesForTheStartScreenOfTheSameLevel) {
    // Goes on to the second fight first, so that the enemy index has to fall from 1 to 0 when the
    // level is left.
    StartFighting();
    WinFight();
    ASSERT_TRUE(WaitFight());
    ASSERT_EQ(Game::CurrentEnemy, 1);
    main->ExitLevel();
    // Checked with no frame in between: ExitLevel itself must stop the fight, lock the field and
    // reset the enemy index, before the start screen has opened.
    EXPECT_FALSE(main->GameInProgress);
    EXPECT_FALSE(main->Field->Interactive);
    EXPECT_EQ(Game::CurrentEnemy, 0);
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    EXPECT_FALSE(main->GameInProgress);
    EXPECT_TRUE(main->FieldCamera->FieldIsHidden);
    GameSeconds(MainManager::LevelBarSlideDuration);
    EXPECT_FLOAT_EQ(main->LevelWidgetsGroupTransform->anchoredPosition().y, MainManager::LevelBarOutY);
    // Nothing of the abandoned fight starts behind the start screen.
    GameSeconds(3.0f);
    EXPECT_FALSE(main->GameInProgress);
    PressPlay();
    // Leaving neither wins nor loses the level, so play begins again at its first enemy, with the
    // player at full health.
    EXPECT_EQ(Game::CurrentLevel, 0);
    EXPECT_EQ(Game::CurrentEnemy, 0);
    EXPECT_EQ(main->PlayerHuman->Health, main->PlayerHuman->HealthCapacity);
    EXPECT_TRUE(capture->Errors().empty());
}

TEST_F(LevelFlowTest, TheHomeButtonDuringTheRunToAnEnemyDropsTheArrival) {
    StartFighting();
    WinFight();
    // The run to the second enemy is under way.
    ASSERT_TRUE(FramesUntil([&] { return main->PlayerAI->Character && Game::CurrentEnemy == 1; }, 600));
    // Confirms the moment was caught in mid-run: the next enemy is there, but its fight has not
    // begun.
    ASSERT_FALSE(main->GameInProgress);
    main->ExitLevel();
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    // Time enough for a pending arrival to show itself; it must neither start the fight nor take
    // the start screen away.
    GameSeconds(3.0f);
    EXPECT_FALSE(main->GameInProgress);
    EXPECT_TRUE(IsOpen(main->DialogIntro.get()));
}

} // namespace
} // namespace FlowTesting

namespace FlowTesting {
namespace {

// ---- Offline coins ---------------------------------------------------------------------------------

class OfflineCoinsTest : public LevelFlowTest {
protected:
    void OpenWith(int coins) {
        StartAtStartScreen();
        Game::SetTimeoutCoins(coins);
        Game::TimeoutCoinsReady = true;
        // Five hours back, so that a claim which resets the time is easy to tell: the tests accept
        // less than 5 seconds from now.
        Game::SetLastTimeActive(Engine::DateTime::Now() - Engine::TimeSpan::FromHours(5));
        // As the generator's card does: the start screen hands over and comes back afterwards.
        main->DialogIntro->Forward(Offline(), nullptr, nullptr);
        // A failed ASSERT leaves this helper alone, not the test that called it, which then runs
        // on.
        ASSERT_TRUE(WaitOpen(Offline()));
    }
};

TEST_F(OfflineCoinsTest, APlainClaimPaysTheCoinsAndTheStartScreenComesBack) {
    OpenWith(120);
    EXPECT_EQ(Offline()->ClaimText->text,
              "CLAIM x" + std::to_string(Balance::Config.RewardMultiplyCoinGenerator));
    EXPECT_EQ(Offline()->RewardText->text, "120");
    EXPECT_EQ(Offline()->ButtonRewardText->text, "120");
    EXPECT_EQ(Offline()->ButtonReward2xText->text,
              Extensions::ConvertNumber(120 * Balance::Config.RewardMultiplyCoinGenerator));
    const int coins = Game::Coins;
    Offline()->OnButtonClaim();
    // The plain claim pays within the call, with no ad and no confirmation.
    EXPECT_EQ(Game::Coins, coins + 120);
    EXPECT_EQ(Game::TimeoutCoins, 0);
    EXPECT_FALSE(Game::TimeoutCoinsReady);
    EXPECT_LT(std::abs((Engine::DateTime::Now() - Game::LastTimeActive).TotalSeconds()), 5.0);
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    EXPECT_FALSE(IsOpen(Offline()));
}

// An offer of 0 must not be treated as no offer: the claim adds nothing but still clears the ready
// flag and restarts the time.
TEST_F(OfflineCoinsTest, ZeroCoinsShowZeroEverywhereAndTheClaimStillClearsTheOffer) {
    OpenWith(0);
    EXPECT_EQ(Offline()->RewardText->text, "0");
    EXPECT_EQ(Offline()->ButtonRewardText->text, "0");
    EXPECT_EQ(Offline()->ButtonReward2xText->text, "0");
    const int coins = Game::Coins;
    Offline()->OnButtonClaim();
    EXPECT_EQ(Game::Coins, coins);
    EXPECT_FALSE(Game::TimeoutCoinsReady);
    EXPECT_LT(std::abs((Engine::DateTime::Now() - Game::LastTimeActive).TotalSeconds()), 5.0);
}

TEST_F(OfflineCoinsTest, TheMultipliedClaimIsConfirmedAndTheCoinsFlyWhenTheConfirmationCloses) {
    Ads(AdMode::Reward);
    OpenWith(100);
    const int coins = Game::Coins;
    // The multiplied sum replaces the plain one: with a multiplier of 3, 100 coins become 300 in
    // all, not 400.
    const int paid = 100 * Balance::Config.RewardMultiplyCoinGenerator;
    Offline()->OnButtonClaimMultiplied();
    ASSERT_TRUE(WaitOpen(Claimed()));
    EXPECT_EQ(AdRequests("Rewarded ad", OrvexApp::AD_REWARD_COIN_GENERATOR), 1);
    // The coins are already booked while the confirmation is open, so closing it has no payment
    // left to make.
    EXPECT_EQ(Game::Coins, coins + paid);
    EXPECT_EQ(Claimed()->RewardAmount, paid);
    EXPECT_EQ(Claimed()->CoinText->text, Extensions::ConvertNumber(paid));
    // The offline dialog is handed over, still in the list, hidden.
    EXPECT_FALSE(Offline()->gameObject()->activeSelf());
    Claimed()->Close(0);
    // The start screen returns, not the offline dialog.
    ASSERT_TRUE(WaitOpen(main->DialogIntro.get()));
    EXPECT_FALSE(Offline()->gameObject()->activeSelf());
}

TEST_F(OfflineCoinsTest, AMultipliedClaimWithoutRewardLeavesTheDialogOpenForAPlainOne) {
    Ads(AdMode::Decline);
    OpenWith(100);
    const int coins = Game::Coins;
    Offline()->OnButtonClaimMultiplied();
    // Ads report without delay here, so ten frames are enough for a wrong payment or a closing
    // dialog to show.
    Frames(10);
    EXPECT_TRUE(IsOpen(Offline()));
    EXPECT_EQ(Game::Coins, coins);
    // The offer keeps its full 100 after the declined ad, which is what the plain claim below then
    // pays.
    EXPECT_EQ(Game::TimeoutCoins, 100);
    Offline()->OnButtonClaim();
    EXPECT_EQ(Game::Coins, coins + 100);
}

} // namespace
} // namespace FlowTesting
