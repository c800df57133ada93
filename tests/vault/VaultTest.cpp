// The chest room: what each chestbox pays, the one shard a visit, the fighter unlock and its
// dialog, the keys and their order, the more-keys offer and its placements, the idle shakes and
// the way out.
#include "vault/VaultFixture.h"

#include "engine/render/SpriteRenderer.h"

#include <climits>

namespace {

using namespace VaultTesting;

// Plays visits to the chest room on a fixture and checks what is paid, which keys are spent, what
// the dialogs show and when the room closes. A test builds a room, enters it and opens chestboxes,
// letting Seconds or Frames pass so that timed steps run before it looks again. Inputs and results
// travel through the shared state of Game and Balance::Config, so chance, level and progress are
// set ahead of the openings they affect. AwardCase is one row of the first test: the settings of a
// visit and the shards it should give.
struct AwardCase {
    const char* name;
    int chance;
    bool allUnlocked;
    std::vector<bool> shardAt; // per chestbox opened, in order
};

TEST_F(VaultTest, EachVisitPaysAtMostOneShardAndTheLastChestboxPaysItWhenNoneDid) {
    const std::vector<AwardCase> cases = {
        {"chance 0: the last chestbox pays the shard", 0, false, {false, false, true}},
        {"chance 100: only the first", 100, false, {true, false, false}},
        {"every fighter unlocked: coins only", 100, true, {false, false, false}},
    };
    for (const AwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp and TearDown once per test, not once per row. Calling them by
        // hand gives each row a new fixture; otherwise the shard paid for chance 0 would still
        // count in the next row.
        TearDown();
        SetUp();
        Balance::Config.ChanceToReceiveShardInChest = c.chance;
        if (c.allUnlocked) AllFightersUnlocked();
        BuildRoom(3);
        Game::CurrentLevel = 2;
        Enter();
        int coinsBefore = vault->CoinsAwarded();
        for (int i = 0; i < 3; ++i) {
            const float shardsBefore = Game::FighterUnlockProgress;
            OpenBox(i);
            // Progress starts at 0 and Pixel needs 10, so one shard cannot complete the need and
            // put the count back to 0. That keeps a plain greater-than comparison valid.
            const bool shard = Game::FighterUnlockProgress > shardsBefore;
            EXPECT_EQ(shard, c.shardAt[static_cast<size_t>(i)]) << "chestbox " << i;
            const int paid = vault->CoinsAwarded() - coinsBefore;
            if (shard) {
                EXPECT_EQ(paid, 0);
            } else {
                // The award is a factor from 15 to 59 times the level plus one: level 2 gives 45
                // to 177 coins, as level 4 gives 75 to 295 further down.
                EXPECT_GE(paid, 15 * 3);
                EXPECT_LE(paid, 59 * 3);
            }
            coinsBefore = vault->CoinsAwarded();
        }
        if (c.allUnlocked) {
            EXPECT_FLOAT_EQ(vault->FighterProgress->TargetUncover(), 1.0f);
            EXPECT_EQ(vault->FighterProgress->ProgressText->text, "10/10");
            EXPECT_TRUE(capture->Contains("No fighters to unlock"));
        } else {
            // A shard has been paid by now in both rows that get here, so the 0/10 in this message
            // dates from before it.
            EXPECT_TRUE(capture->Contains("Fighter set to unlock <b>Pixel</b>. Progress is <b>0/10</b>"));
        }
    }
}

// Starting at 9 of 10 with chance 100, the first chestbox brings the completing shard, which also
// frees the fighter's first skin and puts the progress back to 0.
TEST_F(VaultTest, TheShardThatCompletesTheNeedUnlocksTheFighterAndLaterChestboxesPayCoins) {
    Balance::Config.ChanceToReceiveShardInChest = 100;
    Game::FighterUnlockProgress = 9; // Pixel needs 10
    BuildRoom(3);
    Enter();
    OpenBox(0);
    EXPECT_TRUE(Game::Fighters[1].Unlocked);
    EXPECT_TRUE(Game::Fighters[1].Skins[0].Unlocked);
    EXPECT_FLOAT_EQ(Game::FighterUnlockProgress, 0.0f);
    EXPECT_TRUE(vault->FighterUnlocked());
    Seconds(0.6f);
    // The vault dialog handed over to the fighter-unlocked dialog, showing the new fighter.
    EXPECT_TRUE(IsOpen(unlocked));
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_EQ(unlocked->CurrentlyUnlockedFighter(), 1);
    EXPECT_EQ(unlocked->FighterName->text, "Pixel");
    for (int i = 1; i < 3; ++i) {
        // The chance is still 100, so coins here show that the limit of one shard a visit outranks
        // the roll.
        const int coins = vault->CoinsAwarded();
        OpenBox(i);
        EXPECT_GT(vault->CoinsAwarded(), coins) << "chestbox " << i;
        EXPECT_FLOAT_EQ(Game::FighterUnlockProgress, 0.0f);
    }
    // Every chestbox is open, but the room waits for the new fighter's dialog to go.
    Seconds(2.0f);
    // Two seconds is longer than the 1.5 s a finished room stays open, so it is the other dialog
    // that holds it here.
    EXPECT_TRUE(IsOpen(dialog));
    unlocked->EquipCurrentFighter();
    EXPECT_EQ(Game::CurrentFighterId, 1);
    Seconds(1.0f);
    EXPECT_FALSE(IsOpen(dialog)) << "the room closes once the fighter-unlocked dialog has gone";
}

TEST_F(VaultTest, ChestboxAwardIsInRangeAtLevelFourAndSaturatesAtAnyLevel) {
    Game::CurrentLevel = 4;
    int low = INT_MAX, high = 0;
    // The multiples of 5 from 75 to 295 are 45 values. Both ends must turn up exactly, so the loop
    // draws far more often than that; with few draws the two checks after it would fail by chance.
    for (int i = 0; i < 2000; ++i) {
        const int coins = Game::CalculateRandomChestboxAward(Game::CurrentLevel).first;
        low = std::min(low, coins);
        high = std::max(high, coins);
        ASSERT_EQ(coins % 5, 0);
    }
    EXPECT_EQ(low, 75);
    EXPECT_EQ(high, 295);
    // At these levels the product leaves the range of int: 59 times 100000001 is about 5.9
    // billion, and INT_MAX plus one overflows before the factor is applied. A wrapped result could
    // be negative, which the first check catches.
    for (int level : {INT_MAX, INT_MAX - 1, 100000000}) {
        Game::CurrentLevel = level;
        const int coins = Game::CalculateRandomChestboxAward(level).first;
        EXPECT_GT(coins, 0) << level;
        EXPECT_LE(coins, INT_MAX);
    }
    Game::CurrentLevel = INT_MAX;
    EXPECT_EQ(Game::CalculateRandomChestboxAward(INT_MAX).first, INT_MAX);
}

TEST_F(VaultTest, KeysAreCentredAndUsedInCreationOrder) {
    BuildRoom(3);
    Enter();
    ASSERT_EQ(vault->Keys().size(), 3u);
    const float d = vault->DistanceBetweenKeys;
    for (int i = 0; i < 3; ++i) {
        ChestboxKey* key = vault->Keys()[static_cast<size_t>(i)].get();
        EXPECT_EQ(key->gameObject()->name(), "Key." + std::to_string(i));
        EXPECT_NEAR(key->transform()->localPosition().x, d * static_cast<float>(i - 1), 1e-5f);
    }
    // Tapping the chestboxes from the right still takes the keys from the left.
    for (int box = 2, used = 0; box >= 0; --box, ++used) {
        Box(box)->Click();
        // Each tap takes one more key: after the first, on box 2, used is 0 and key 0 alone is in
        // use.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(vault->Keys()[static_cast<size_t>(k)]->InUse(), k <= used)
                << "box " << box << " key " << k;
    }
}

TEST_F(VaultTest, TapsBeforeTheFlyInEndsOrOnATakenChestboxDoNothing) {
    BuildRoom(3);
    // Reset and FlyIn are called apart here, in place of Enter, to get a tap in between them while
    // the room is not yet interactive.
    vault->Reset();
    Box(0)->Click();
    EXPECT_FALSE(Box(0)->Opening);
    vault->FlyIn();
    Seconds(1.5f);
    Box(0)->Click();
    Box(0)->Click();
    EXPECT_TRUE(Box(0)->Opening);
    EXPECT_TRUE(vault->Keys()[0]->InUse());
    EXPECT_FALSE(vault->Keys()[1]->InUse()) << "a second tap on a taken chestbox spends no key";
    Seconds(0.1f);
    EXPECT_FALSE(Box(0)->Opened());
    Seconds(0.1f);
    EXPECT_TRUE(Box(0)->Opened());
}

TEST_F(VaultTest, OutOfKeysOffersMoreKeysAndTheSecondOfferUsesTheSecondPlacement) {
    Balance::Config.ChanceToReceiveShardInChest = 0;
    BuildRoom();
    Enter();
    EXPECT_FALSE(dialog->MoreChestRewardButton->activeSelf());
    EXPECT_EQ(vault->ChestRoomRewardAdString(), "ad_rewarded_chestroom_get_keys_1");
    for (int i = 0; i < 3; ++i)
        OpenBox(i);
    // The offer replaces the caption and the key row's backdrop.
    EXPECT_TRUE(dialog->MoreChestRewardButton->activeSelf());
    EXPECT_FALSE(dialog->ChooseCaseTextRect->gameObject()->activeSelf());
    EXPECT_FALSE(vault->KeyGroupBackground->activeSelf());
    EXPECT_EQ(vault->ChestRoomRewardAdString(), "ad_rewarded_chestroom_get_keys_1");
    // A tap with no key left only shakes the chestbox.
    Box(5)->Click();
    EXPECT_FALSE(Box(5)->Opening);

    dialog->GenerateMoreKeys();
    EXPECT_TRUE(vault->AdRewardSuggested());
    Seconds(0.3f);
    EXPECT_EQ(OrvexSdk::Ads::History().back().placement, "ad_rewarded_chestroom_get_keys_1");
    // The new set replaces the three used keys instead of joining them, and starts again at the
    // left with key 0 free.
    ASSERT_EQ(vault->Keys().size(), 3u);
    EXPECT_NEAR(vault->Keys()[0]->transform()->localPosition().x, -vault->DistanceBetweenKeys, 1e-5f);
    EXPECT_EQ(vault->GetFreeKey(), vault->Keys()[0].get());
    EXPECT_FALSE(dialog->MoreChestRewardButton->activeSelf());
    EXPECT_TRUE(vault->KeyGroupBackground->activeSelf());

    for (int i = 3; i < 6; ++i)
        OpenBox(i);
    EXPECT_EQ(vault->ChestRoomRewardAdString(), "ad_rewarded_chestroom_get_keys_2");
    dialog->GenerateMoreKeys();
    Seconds(0.3f);
    EXPECT_EQ(OrvexSdk::Ads::History().back().placement, "ad_rewarded_chestroom_get_keys_2");
    EXPECT_NE(vault->GetFreeKey(), nullptr);
}

TEST_F(VaultTest, ADeclinedMoreKeysAdClosesTheRoom) {
    // Three of the six chestboxes stay closed, so the room closes here because of the ad and not
    // because it is finished.
    BuildRoom(6);
    Enter();
    for (int i = 0; i < 3; ++i)
        OpenBox(i);
    OrvexSdk::Ads::SetMode(OrvexSdk::AdMode::Decline);
    dialog->GenerateMoreKeys();
    dialog->GenerateMoreKeys(); // the offer is made once per key set
    Seconds(0.3f);
    EXPECT_EQ(OrvexSdk::Ads::History().size(), 1u);
    EXPECT_FALSE(IsOpen(dialog));
}

TEST_F(VaultTest, WithoutAnAdTheOfferDoesNothing) {
    BuildRoom(6);
    Enter();
    for (int i = 0; i < 3; ++i)
        OpenBox(i);
    OrvexSdk::Ads::SetMode(OrvexSdk::AdMode::Unavailable);
    dialog->GenerateMoreKeys();
    Seconds(0.3f);
    // An ad that cannot be shown is not counted as suggested, and the room stays open without new
    // keys; a declined one closes it.
    EXPECT_FALSE(vault->AdRewardSuggested());
    EXPECT_TRUE(IsOpen(dialog));
    EXPECT_EQ(vault->GetFreeKey(), nullptr);
}

TEST_F(VaultTest, TheRoomClosesAfterTheLastChestbox) {
    Balance::Config.ChanceToReceiveShardInChest = 0;
    BuildRoom(3);
    Enter();
    for (int i = 0; i < 3; ++i)
        OpenBox(i);
    EXPECT_FALSE(vault->KeyGroupBackground->activeSelf());
    Seconds(1.2f);
    EXPECT_TRUE(IsOpen(dialog)) << "the room stays 1.5 s after its last chestbox";
    Seconds(0.3f);
    EXPECT_FALSE(IsOpen(dialog));
    EXPECT_TRUE(Game::DataSaveRequested);
}

TEST_F(VaultTest, IdleShakesStopWhenNothingIsLeftToShake) {
    BuildRoom(3);
    Enter();
    EXPECT_TRUE(vault->Shaking());
    std::vector<int> order = vault->ChestShakeOrder();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Opened in a burst, before a shake step sees the key row thin out: the sequence still
    // ends, since no closed chestbox is left.
    for (int i = 0; i < 3; ++i)
        Box(i)->Click();
    Seconds(3.5f);
    EXPECT_FALSE(vault->Shaking());
}

TEST_F(VaultTest, AResetVisitStartsClosedWithAFreshKeySet) {
    BuildRoom(3);
    Enter();
    OpenBox(0);
    vault->Reset();
    EXPECT_FALSE(vault->Interactive());
    EXPECT_FALSE(Box(0)->Opening);
    EXPECT_FALSE(Box(0)->Opened());
    EXPECT_FALSE(vault->StarReceived());
    ASSERT_EQ(vault->Keys().size(), 3u);
    EXPECT_EQ(vault->GetFreeKey(), vault->Keys()[0].get());
    // The new keys are in the list at once, but the children of the row are counted after a frame,
    // when the old key objects have left it.
    Frames(1);
    // The old set is gone from the row: the background and three keys.
    EXPECT_EQ(vault->KeyGroup->childCount(), 4);
}

TEST_F(VaultTest, EmptyChestboxesWarn) {
    main = UseMainManager(0);
    vault = VaultContent::BuildVaultRoom();
    // The call to clear only empties the list, so the chestbox objects are switched off first. The
    // list is emptied before the room is set active, so that the room starts up without
    // chestboxes.
    for (auto& box : vault->Chestboxes)
        box->gameObject()->SetActive(false);
    vault->Chestboxes.clear();
    vault->gameObject()->SetActive(true);
    EXPECT_TRUE(capture->Contains("<b>Chestboxes</b> array is empty"));
    vault->Reset();
    vault->FlyIn();
    Seconds(2);
    EXPECT_FALSE(vault->Shaking());
}

} // namespace
