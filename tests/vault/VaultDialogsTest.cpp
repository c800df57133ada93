// The key dialog's two openings and the order its keys show in, and the fighter progress
// display's uncover and count.
#include "vault/VaultFixture.h"

namespace {

using namespace VaultTesting;

// Checks two vault displays after simulated time has let their animations finish. The key dialog
// picks its opening clip and the key to animate from the collected count when it opens, so the
// count is set before Open. The fighter display works inside a room from BuildRoom, and fighters
// are unlocked or locked before that call because the room takes up the next locked fighter.
class VaultDialogsTest : public VaultTest {
protected:
    float KeyScale(int i) const { return keys->Keys[static_cast<size_t>(i)]->localScale().x; }
    DialogVaultKey* keys = nullptr;
};

TEST_F(VaultDialogsTest, KeyDialogOpensPlainUntilTheLastKeyAndRevealsTheNewestKey) {
    main = UseMainManager(0);
    keys = VaultContent::BuildDialogVaultKey(ui);
    Frames(1);
    // Sets both the number of holders shown and the count that opens with "ShowOpened": one key of
    // three still gets "Show".
    Balance::Config.GrantedVaultKeys = 3;

    Game::CollectedVaultKeys = 1;
    keys->Open();
    EXPECT_EQ(keys->OpenedWith(), "Show");
    EXPECT_FLOAT_EQ(KeyScale(0), 0.0f) << "the first key waits for the animation";
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(KeyScale(0), 1.0f);
    EXPECT_FLOAT_EQ(KeyScale(1), 0.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(keys->KeysHolders[static_cast<size_t>(i)]->activeSelf(), i < 3) << i;
    keys->CloseVaultDialog();
    Seconds(0.5f);

    // The count jumps from 1 to 3, yet only the newest key, index 2, starts at scale 0; key 1 is
    // simply there.
    Game::CollectedVaultKeys = 3;
    keys->Open();
    EXPECT_EQ(keys->OpenedWith(), "ShowOpened");
    EXPECT_FLOAT_EQ(KeyScale(0), 1.0f);
    EXPECT_FLOAT_EQ(KeyScale(1), 1.0f);
    EXPECT_FLOAT_EQ(KeyScale(2), 0.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(KeyScale(2), 1.0f);
}

TEST_F(VaultDialogsTest, FighterProgressShowsTheCountAndUncoversFromBelow) {
    // Sensei Tao (fighter 2) is next: 20 shards.
    Game::Fighters[1].Unlocked = true;
    BuildRoom(3);
    VaultFighterProgressWidget* widget = vault->FighterProgress.get();
    widget->SetProgress(7);
    EXPECT_EQ(widget->ProgressText->text, "7/20");
    Seconds(1.0f);
    // The mask is not at the plain share of 7/20 = 0.35, while the full count below does reach
    // exactly 1.
    EXPECT_NEAR(widget->Mask->localScale().y, 0.315f, 1e-4f);
    widget->SetProgress(20);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(widget->Mask->localScale().y, 1.0f);
    EXPECT_EQ(widget->ProgressText->text, "20/20");
    widget->SetProgress(35);
    EXPECT_EQ(widget->ProgressText->text, "20/20") << "never more than needed";
}

TEST_F(VaultDialogsTest, AFighterWithoutItsPicturesWarnsAndKeepsItsOffsets) {
    BuildRoom(3);
    VaultFighterProgressWidget* widget = vault->FighterProgress.get();
    widget->SetFighter(Game::Fighters[2]);
    const Engine::Vector3 placed = widget->ImageLocked->transform()->localPosition();
    // This is a copy, so clearing the sprite takes effect only once SetGlobal hands it back.
    GameDatabase db = GameDatabase::Global();
    db.Fighters[1].FighterVisuals[0].SpriteLocked.clear();
    GameDatabase::SetGlobal(db);
    // With the sprite missing, the offsets placed for the previous fighter have to stay.
    widget->SetFighter(Game::Fighters[1]);
    EXPECT_TRUE(capture->Contains("Fighter Pixel doesn't have all the default skin icons assigned"));
    EXPECT_EQ(widget->ImageLocked->transform()->localPosition(), placed);
}

TEST_F(VaultDialogsTest, WithTheFirstFighterLockedTheDisplayIsFullNotBroken) {
    for (FighterInfo& f : Game::Fighters)
        f.Unlocked = false;
    // With every fighter locked the display needs 0 shards. The share 0/0 has no value, so the
    // target has to be a full uncover instead.
    BuildRoom(3);
    vault->FighterProgress->SetProgress(0);
    EXPECT_EQ(vault->FighterProgress->ProgressText->text, "0/0");
    EXPECT_FLOAT_EQ(vault->FighterProgress->TargetUncover(), 1.0f);
}

} // namespace
