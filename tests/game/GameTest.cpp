/*
 * Checks the rules of the static Game state: coins, upgrade levels, pay for time away, fighter and
 * outfit unlocks, vault keys and save requests. The tests mostly write the static fields directly
 * to set a scene, call one or two Game methods, then compare the fields, the return values and,
 * where text matters, the captured log lines. Since that state is shared by the whole process,
 * they rely on the fixture to reset it and to install the same roster before each test. Expected
 * numbers come from the default balance, so changing a default there also changes results here.
 */
#include "GameStateFixture.h"

#include "game/Balance.h"
#include "game/Game.h"

#include <cmath>
#include <limits>

using Belmaro::Balance;
using Belmaro::Game;
using Engine::TimeSpan;
using namespace GameTesting;

namespace {

// TEST_F takes the suite name from the class, so this empty subclass gives the shared fixture a
// suite name of its own.
class GameTest : public GameStateFixture {};

TEST_F(GameTest, SetCoinsClampsNegativeRaisesEventWithValueAsPassedAndLogsChange) {
    Game::Coins = 10;
    // Declared before the subscription because the handler writes to it by reference; locals are
    // destroyed in reverse order, so it outlives the subscription.
    std::vector<std::pair<int, int>> events;
    auto sub = Game::OnCoinChange.Subscribe([&](int value, int old) { events.emplace_back(value, old); });
    Engine::LogCapture log;

    Game::SetCoins(-5);

    // Three views of one call differ: the stored balance is clamped to 0, listeners still get the
    // raw -5 with the old 10, and the log shows the real change, 0 - 10 = -10.
    EXPECT_EQ(Game::Coins, 0);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the comma inside the pair type.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{-5, 10}}));
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"Negative amount of coins set. Reverting to default value"});
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"<color=#FFFF00>$<b>0</b></color> <i>(-10)</i>"});

    log.Clear();
    Game::AddCoins(25);
    EXPECT_EQ(Game::Coins, 25);
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"<color=#FFFF00>$<b>25</b></color> <i>(+25)</i>"});
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(GameTest, SpendCoins) {
    Game::Coins = 7;
    Engine::LogCapture log;
    // Zero and negative amounts are refused without a log line, unlike a request that is merely
    // too large.
    EXPECT_FALSE(Game::SpendCoins(0));
    EXPECT_FALSE(Game::SpendCoins(-3));
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FALSE(Game::SpendCoins(8));
    EXPECT_EQ(Game::Coins, 7);
    EXPECT_EQ(log.Count("[game] Not enough coins to spend. Requested <b>8</b>, got <b>7</b>"), 1);

    // Spending exactly the whole balance is allowed; only 8 against 7 is too much.
    EXPECT_TRUE(Game::SpendCoins(7));
    EXPECT_EQ(Game::Coins, 0);
    EXPECT_EQ(log.Count("[game] Spent <b>7</b> coins. 0 coins left"), 1);
}

TEST_F(GameTest, UpgradeLevelsBelowOneRevertToOneWithTheirOwnWarning) {
    struct Case {
        void (*set)(int);
        // Points at the static field that the setter writes, so one loop can check all three
        // levels.
        int* level;
        const char* name;
    };
    for (const Case& c : {Case{Game::SetLevelHealth, &Game::LevelHealth, "LevelHealth"},
                          Case{Game::SetLevelDamage, &Game::LevelDamage, "LevelDamage"},
                          Case{Game::SetLevelCritical, &Game::LevelCritical, "LevelCritical"}}) {
        SCOPED_TRACE(c.name);
        for (int bad : {0, -4}) {
            // A fresh capture for each bad value keeps the earlier warning out of the exact
            // comparison below.
            Engine::LogCapture log;
            c.set(bad);
            EXPECT_EQ(*c.level, 1);
            EXPECT_EQ(log.Warnings(),
                      std::vector<std::string>{std::string("Resulting `") + c.name +
                                               "` was less than 1. Reverting to default value"});
        }
        Engine::LogCapture log;
        c.set(6);
        EXPECT_EQ(*c.level, 6);
        EXPECT_TRUE(log.Warnings().empty());
    }
}

TEST_F(GameTest, TimeoutAwardRoundsHalvesToEven) {
    // The awards in the table are worked out from 25 coins an hour, so the test stops here if that
    // rate differs.
    ASSERT_EQ(Balance::IdleCoinsPerHour(1), 25);
    struct Case {
        double seconds;
        int award;
    };
    // Ties go to the even number: 90 minutes give 37.5 and pay 38, while 30 minutes give 12.5 and
    // pay 12. One second past the half hour is about 12.507 and pays 13. The last case, 100 days,
    // pays the full 2400 * 25, so no cap applies at that length.
    for (const Case& c : {Case{0, 0}, Case{90 * 60, 38}, Case{30 * 60, 12}, Case{3600, 25}, Case{1801, 13},
                          Case{100.0 * 24 * 3600, 60000}}) {
        EXPECT_EQ(Game::CalculateTimeoutAward(TimeSpan::FromSeconds(c.seconds)), c.award) << c.seconds;
    }
    // The hourly rate follows the critical level, so raising it changes the award for the same
    // time away.
    Game::SetLevelCritical(3); // 40 an hour
    EXPECT_EQ(Game::CalculateTimeoutAward(TimeSpan::FromHours(2)), 80);
}

TEST_F(GameTest, WakeupPaysOnlyAfterMoreThanTheWait) {
    Game::TimeoutCoins = 5;
    Game::TimeoutCoinsReady = false;
    // Exactly 1800 seconds is still too short: the comparison is strict, and neither the coins nor
    // the ready flag change.
    Game::HandleWakeup(TimeSpan::FromSeconds(1800));
    EXPECT_EQ(Game::TimeoutCoins, 5);
    EXPECT_FALSE(Game::TimeoutCoinsReady);

    Game::HandleWakeup(TimeSpan::FromSeconds(1801));
    // The award is added to coins still waiting to be collected rather than replacing them.
    EXPECT_EQ(Game::TimeoutCoins, 5 + 13);
    EXPECT_TRUE(Game::TimeoutCoinsReady);
}

TEST_F(GameTest, WakeupMeasuresFromLastTimeActive) {
    Game::SetLastTimeActive(Engine::DateTime::Now() - TimeSpan::FromHours(2));
    // Without an argument the time away is measured from LastTimeActive. Two hours at 25 give 50,
    // and rounding absorbs the moment that passes between the two clock reads.
    Game::HandleWakeup();
    EXPECT_EQ(Game::TimeoutCoins, 50);

    // Moving the mark to now leaves almost no time away, so the second wakeup pays nothing more.
    Game::UpdateLastActiveTime();
    Game::HandleWakeup();
    EXPECT_EQ(Game::TimeoutCoins, 50);
}

TEST_F(GameTest, CheatTimePaysADayAway) {
    Game::TimeoutCoinsReady = false;
    Game::CheatTime();
    EXPECT_EQ(Game::TimeoutCoins, 24 * 25);
    EXPECT_TRUE(Game::TimeoutCoinsReady);
    // The mark is left a day in the past, not moved to now. The tolerance of 0.01 hours is 36
    // seconds.
    EXPECT_NEAR((Engine::DateTime::Now() - Game::LastTimeActive).TotalHours(), 24.0, 0.01);
}

TEST_F(GameTest, ShardsNeededFollowTheFirstLockedFighter) {
    EXPECT_EQ(Game::CurrentFighterUnlockProgressCount(), 10.0f);
    EXPECT_EQ(Game::GetFighterToUnlock(), 1);
    Game::Fighters[1].Unlocked = true;
    EXPECT_EQ(Game::CurrentFighterUnlockProgressCount(), 20.0f);
    EXPECT_EQ(Game::GetFighterToUnlock(), 2);
    Game::Fighters[2].Unlocked = true;
    // With no locked fighter left the needed count falls back to 10 while the id becomes -1, so
    // the count alone does not tell whether there is anything to unlock.
    EXPECT_EQ(Game::CurrentFighterUnlockProgressCount(), 10.0f);
    EXPECT_EQ(Game::GetFighterToUnlock(), -1);
    EXPECT_TRUE(Game::AreAllFightersUnlocked());
}

TEST_F(GameTest, FighterProgressNeverPassesTheNeededCount) {
    Engine::LogCapture log;
    EXPECT_FALSE(Game::AddFighterUnlockProgress(4));
    EXPECT_EQ(Game::FighterUnlockProgress, 4.0f);
    EXPECT_FALSE(Game::AddFighterUnlockProgress(5.5f));
    // 9.5 + 7 would be 16.5; the sum is cut to the needed 10, and true reports that the count has
    // been reached. The log shows the cut value.
    EXPECT_TRUE(Game::AddFighterUnlockProgress(7));
    EXPECT_EQ(Game::FighterUnlockProgress, 10.0f);
    EXPECT_EQ(log.Infos(),
              (std::vector<std::string>{"[game] Progress is <b>4/10</b>", "[game] Progress is <b>9.5/10</b>",
                                        "[game] Progress is <b>10/10</b>"}));
    Game::SetFighterUnlockProgress(-3);
    EXPECT_EQ(Game::FighterUnlockProgress, 0.0f);
}

TEST_F(GameTest, UnlockFighterUnlocksItsFirstOutfitAndResetsProgress) {
    // Starts above zero so that the reset is visible.
    Game::FighterUnlockProgress = 6;
    Engine::LogCapture log;
    Game::UnlockFighter(Game::Fighters[1]);
    EXPECT_TRUE(Game::Fighters[1].Unlocked);
    EXPECT_TRUE(Game::Fighters[1].Skins[0].Unlocked);
    EXPECT_FALSE(Game::Fighters[1].Skins[1].Unlocked);
    EXPECT_EQ(Game::FighterUnlockProgress, 0.0f);
    // FighterInfo carries no name; "Fighter1" is the one DatabaseLike gives the database entry
    // with id 1.
    EXPECT_EQ(log.Infos(),
              std::vector<std::string>{"[game] <color=#00FF00>Fighter <b>Fighter1</b> unlocked!</color>"});
}

TEST_F(GameTest, OutfitProgressStaysWithinZeroAndOne) {
    struct Case {
        float in, out;
    };
    // NaN needs its own case because comparisons with it are false, so a plain min and max clamp
    // can let it through.
    for (const Case& c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.5f, 0.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        Game::SetOutfitProgress(c.in);
        EXPECT_EQ(Game::OutfitProgress, c.out) << c.in;
    }
    Game::SetOutfitProgress(0.75f);
    Game::AddOutfitProgress(0.5f);
    EXPECT_EQ(Game::OutfitProgress, 1.0f);
}

TEST_F(GameTest, NextLockedOutfitSkipsUnlockedAndHidden) {
    Game::Fighters[1].Skins[1].Hidden = true;
    EXPECT_EQ(Game::NextLockedFighterOutfit(0, 0), 2);
    // The search does not wrap: outfit 2 is locked but lies before the start, so the result is -1.
    // An unknown fighter id, as in the last check, gives -1 as well.
    EXPECT_EQ(Game::NextLockedFighterOutfit(0, 3), -1);
    EXPECT_EQ(Game::NextLockedFighterOutfit(1, 1), 2);
    EXPECT_EQ(Game::NextLockedFighterOutfit(7, 0), -1);
}

TEST_F(GameTest, AllOutfitsUnlockedIgnoresDefaultAndSpecialOutfits) {
    EXPECT_FALSE(Game::AreAllOutfitsUnlocked());
    for (FighterInfo& f : Game::Fighters)
        for (size_t k = 1; k < f.Skins.size(); ++k)
            f.Skins[k].Unlocked = true;
    EXPECT_TRUE(Game::AreAllOutfitsUnlocked()); // every skin 0 of fighters 1 and 2 still locked
    // Puts a locked special outfit in place of an unlocked one; the answer must stay true.
    Game::Fighters[1].Skins[2] = SkinOf(2, false, false, true);
    EXPECT_TRUE(Game::AreAllOutfitsUnlocked());
}

TEST_F(GameTest, OfferMovesFromClaimedOutfitToTheNextLockedOne) {
    Game::SetNextOutfitToUnlock(false); // at start: the offer stands
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 0);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 2);

    Game::Fighters[0].Skins[2].Unlocked = true; // claimed
    Game::SetNextOutfitToUnlock(false);
    // Fighter 0 has nothing left to offer, so the offer passes to fighter 1 although that fighter
    // is still locked. It starts at outfit 1, skipping the locked default outfit 0.
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 1);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 1);
}

TEST_F(GameTest, TheOfferPassesOverSpecialAndHiddenOutfits) {
    // After the last outfit of the first fighter that can be offered, the next fighter's (whose
    // default outfit comes with the fighter itself).
    UseRoster({FighterOf(0, true,
                         {SkinOf(0, true), SkinOf(1, false), SkinOf(2, false, false, true),
                          SkinOf(3, false, true)}),
               FighterOf(1, false, {SkinOf(0, false), SkinOf(1, false), SkinOf(2, false)})});
    // Outfit 2 is special and outfit 3 hidden, so neither counts as a next locked outfit.
    EXPECT_EQ(Game::NextLockedFighterOutfit(0, 2), -1);
    Game::NextToUnlockOutfitFighterId = 0;
    Game::NextToUnlockOutfitId = 1;
    Game::Fighters[0].Skins[1].Unlocked = true; // claimed
    Game::SetNextOutfitToUnlock(false);
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 1);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 1);
    // Declined there: on to the next one, never back to the special or the hidden outfit.
    Game::SetNextOutfitToUnlock(true);
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 1);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 2);
}

TEST_F(GameTest, DecliningPassesOverTheOfferedOutfit) {
    Game::Fighters[0].Skins[2].Unlocked = true;
    Game::NextToUnlockOutfitFighterId = 1;
    Game::NextToUnlockOutfitId = 1;
    // Outfit 1 is still locked, but true means it was declined, so the offer moves on to outfit 2.
    Game::SetNextOutfitToUnlock(true);
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 1);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 2);
}

TEST_F(GameTest, DecliningTheOnlyOutfitWrapsBackToIt) {
    UseRoster({FighterOf(0, true, {SkinOf(0, true), SkinOf(1, false)}),
               FighterOf(1, true, {SkinOf(0, true), SkinOf(1, true)})});
    Game::NextToUnlockOutfitId = 1;
    // Fighter 1 owns everything, so the search goes round the roster and ends at the declined
    // outfit again.
    Game::SetNextOutfitToUnlock(true);
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 0);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 1);
}

TEST_F(GameTest, HiddenLockedOutfitEndsTheSearchWithTheOfferUnchanged) {
    // Locked and Normal keeps "all unlocked" false, hidden keeps it from ever being offered.
    UseRoster({FighterOf(0, true, {SkinOf(0, true), SkinOf(1, false, true)}),
               FighterOf(1, true, {SkinOf(0, true), SkinOf(1, true)})});
    Game::NextToUnlockOutfitFighterId = 1;
    Game::NextToUnlockOutfitId = 1;
    // All three calls must return and keep the offer at fighter 1, outfit 1. A search that stopped
    // only on finding an outfit would run forever here.
    Game::SetNextFighterAndOutfitID(0, 1);
    Game::SetNextOutfitToUnlock(false);
    Game::SetNextOutfitToUnlock(true);
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 1);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 1);
}

TEST_F(GameTest, EveryOutfitOwnedLeavesTheOfferAlone) {
    for (FighterInfo& f : Game::Fighters)
        for (auto& s : f.Skins)
            s.Unlocked = true;
    Game::NextToUnlockOutfitFighterId = 2;
    Game::NextToUnlockOutfitId = 1;
    Game::SetNextOutfitToUnlock(true);
    Game::SetNextOutfitToUnlock(false);
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 2);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 1);
}

TEST_F(GameTest, EveryOtherEnemyCarriesAKeyUntilTheVaultIsFull) {
    Game::SetNextEnemyWithVaultKey(2); // a fresh save
    std::vector<bool> carriers;
    for (int enemy = 0; enemy < 8; ++enemy) {
        // Asking also counts an enemy, so the result is kept in a local; a second call for the
        // same enemy would shift the pattern.
        bool key = Game::NextEnemyHasVaultKey();
        carriers.push_back(key);
        if (key) Game::CollectVaultKey();
    }
    EXPECT_EQ(carriers, (std::vector<bool>{false, true, false, true, false, true, false, false}));
    EXPECT_EQ(Game::CollectedVaultKeys, 3);
    // With three keys held, asking again must leave the countdown as it is.
    int countdown = Game::NextEnemyWithVaultKey;
    EXPECT_FALSE(Game::NextEnemyHasVaultKey());
    EXPECT_EQ(Game::NextEnemyWithVaultKey, countdown);
}

TEST_F(GameTest, NoKeysOnceEveryFighterIsUnlocked) {
    for (FighterInfo& f : Game::Fighters)
        f.Unlocked = true;
    Game::SetNextEnemyWithVaultKey(1);
    EXPECT_FALSE(Game::NextEnemyHasVaultKey());
    // The countdown is not used up when there is no fighter left to unlock.
    EXPECT_EQ(Game::NextEnemyWithVaultKey, 1);
}

TEST_F(GameTest, CollectingKeysAnnouncesTheVault) {
    Engine::LogCapture log;
    Game::CollectVaultKey();
    Game::CollectVaultKey();
    EXPECT_EQ(log.Infos(),
              (std::vector<std::string>{"[game] <b>[VAULT]</b> Collected a key from enemy! <i>(1)</i>",
                                        "[game] <b>[VAULT]</b> Collected a key from enemy! <i>(2)</i>"}));
    log.Clear();
    Game::CollectVaultKey();
    EXPECT_EQ(log.Infos(),
              (std::vector<std::string>{"[game] <b>[VAULT]</b> Collected a key from enemy! <i>(3)</i>",
                                        "[game] <b>[VAULT]</b> Vault will be opened after this level!"}));
}

TEST_F(GameTest, FinisherPowerFromChainLength) {
    // Power rises at lengths 4, 6 and 8, and the pair for 20 shows that it stays at 3 beyond that.
    const std::vector<std::pair<int, int>> cases{{0, 0}, {3, 0}, {4, 1}, {5, 1},
                                                 {6, 2}, {7, 2}, {8, 3}, {20, 3}};
    for (auto [length, power] : cases)
        EXPECT_EQ(Game::CurrentChainFinisherPower(length), power) << length;
}

TEST_F(GameTest, RollChanceIsAPercentage) {
    // One roll would seldom expose a comparison that is off by one at either end, hence the many
    // repeats.
    for (int i = 0; i < 500; ++i) {
        EXPECT_FALSE(Game::RollChance(0));
        EXPECT_TRUE(Game::RollChance(100));
    }
}

TEST_F(GameTest, ChestboxAwardGrowsWithTheLevel) {
    Game::CurrentLevel = 4;
    // The award is random, so only its limits are checked: multiples of 5 from 75 to 295 at level
    // 4.
    for (int i = 0; i < 300; ++i) {
        auto [coins, factor] = Game::CalculateRandomChestboxAward(99);
        EXPECT_EQ(coins % 5, 0);
        EXPECT_GE(coins, 15 * 5);
        EXPECT_LE(coins, 59 * 5);
        EXPECT_EQ(factor, 1.0f);
    }
}

TEST_F(GameTest, DerivedValuesFollowTheBalance) {
    EXPECT_EQ(Game::CombatPower(), 150);
    Game::SetLevelDamage(2);
    EXPECT_EQ(Game::CombatPower(), Balance::CalculateCombatPower(2, 1));
    EXPECT_TRUE(Game::UsePresetChestRoomsInLevels());
    // Config is static too; the fixture restores the defaults, so this switch does not reach the
    // next test.
    Balance::Config.UsePresetChestRooms = 0;
    EXPECT_FALSE(Game::UsePresetChestRoomsInLevels());
    Game::CurrentLevel = 10;
    Game::CurrentEnemy = 1;
    EXPECT_EQ(Game::CurrentEnemyLevel(), 8);
}

TEST_F(GameTest, LaterSaveRequestReplacesBothFlags) {
    Game::SaveData(false, true);
    // The flags are overwritten, not merged: combining the two requests would leave
    // TimeSaveRequested true.
    Game::SaveData(true, false);
    EXPECT_TRUE(Game::DataSaveRequested);
    EXPECT_FALSE(Game::TimeSaveRequested);
}

} // namespace
