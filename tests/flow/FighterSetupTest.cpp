// The fighters the main scene manager makes from its template, how it wires them to the players
// and to each other, and equipping another fighter or outfit.
#include "flow/MainSceneFixture.h"

#include "fight/CharacterCustomisation.h"
#include "framework/Log.h"

namespace FlowTesting {
namespace {

// Drives the scene manager's creation, deletion and changing of fighters inside the real main
// scene. The recording manager only notes its level sequences, so the tests make the fighters
// themselves by calling the manager. A second fixture builds on this one: it adds both fighters,
// sets which outfits are unlocked and counts the switch sounds. Choices and unlocks live in the
// global Game state and enemy types in the global database, and the base fixture resets both
// around each test.
class FighterSetupTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        main = BuildMainScene<RecordingManager>();
        Frames(1);
    }
    RecordingManager* main = nullptr;
};

TEST_F(FighterSetupTest, TheTwoFightersAreWiredToTheirPlayersAndToEachOther) {
    Character* human = main->CreateAndSetupHumanCharacter();
    Character* enemy = main->CreateAndSetupAICharacter();
    ASSERT_NE(human, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(human->gameObject()->name(), "CharacterHuman");
    EXPECT_EQ(enemy->gameObject()->name(), "CharacterAI");
    EXPECT_EQ(human->transform()->parent(), main->PlayerLocationDefault.get());
    EXPECT_EQ(enemy->transform()->parent(), main->EnemyLocationDefault.get());
    EXPECT_LT((human->transform()->position() - main->PlayerLocationDefault->position()).magnitude(), 1e-4f);
    EXPECT_LT((enemy->transform()->position() - main->EnemyLocationDefault->position()).magnitude(), 1e-4f);
    EXPECT_NEAR(human->transform()->eulerAngles().y, 90.0f, 1e-3f);
    // Euler angles are read back as positive values, so a turn of -90 degrees about y appears as
    // 270.
    EXPECT_NEAR(enemy->transform()->eulerAngles().y, 270.0f, 1e-3f);

    EXPECT_EQ(main->PlayerHuman->Character.get(), human);
    EXPECT_EQ(main->PlayerAI->Character.get(), enemy);
    // The links are checked only after both calls, since the human's fighter is made first and its
    // opponent does not exist until the second call.
    EXPECT_EQ(human->EnemyCharacter.get(), enemy);
    EXPECT_EQ(enemy->EnemyCharacter.get(), human);
    EXPECT_EQ(human->CharacterPlayer.get(), static_cast<Player*>(main->PlayerHuman.get()));
    EXPECT_EQ(enemy->CharacterPlayer.get(), static_cast<Player*>(main->PlayerAI.get()));
    EXPECT_TRUE(human->IsPlayerCharacter);
    EXPECT_FALSE(enemy->IsPlayerCharacter);
    for (Character* c : {human, enemy}) {
        EXPECT_EQ(c->ShoutText.get(), main->FxShoutText.get());
        EXPECT_EQ(c->CameraStates.get(), main->MainCameraXForm.get());
        ASSERT_NE(c->CharacterCustomisation.get(), nullptr);
        EXPECT_EQ(c->CharacterCustomisation->Environment.get(), main->Environment.get());
        // Fighters draw in the arena, not in the board's view.
        EXPECT_EQ(c->gameObject()->layer, MainContent::ArenaLayer);
    }
    // A hit on the enemy's fighter costs the enemy player health.
    const int health = main->PlayerAI->Health;
    // The event is raised by hand, without an attack, so this tests the wiring from fighter to
    // player. The 7 must come off the health unchanged.
    enemy->OnGetHit.Invoke(7, false, false, false, false);
    EXPECT_EQ(main->PlayerAI->Health, health - 7);
    Frames(1);
    // The base fixture clears this static reference before each test, so the value found here was
    // set by this scene.
    EXPECT_EQ(Character::PlayerCharacter.get(), human);
}

// The enemy's fighter is made larger for bosses and world bosses.
TEST_F(FighterSetupTest, BossFightersAreLarger) {
    struct Case {
        EnemyType type;
        const char* name;
        float scale;
    };
    GameDatabase& db = GameDatabase::Global();
    // The last case pairs a boss level with the human's name and expects 1.0, so the scale must
    // depend on the fighter's name as well as on the enemy type.
    for (Case c :
         {Case{EnemyType::Normal, "CharacterAI", 1.0f}, Case{EnemyType::Boss, "CharacterAI", 1.2f},
          Case{EnemyType::WorldBoss, "CharacterAI", 1.2f}, Case{EnemyType::Boss, "CharacterHuman", 1.0f}}) {
        // The type is written to the shared database before each creation, so no case inherits the
        // previous one. The edit ends with the test, because TearDown releases the database.
        db.ActiveLevelsSet.Levels[0].Enemies[0].EnemyType = c.type;
        Character* made = main->CreateCharacter(main->EnemyLocationDefault.get(), {0, -90, 0}, c.name);
        ASSERT_NE(made, nullptr);
        EXPECT_FLOAT_EQ(made->transform()->localScale().x, c.scale) << c.name;
        EXPECT_FLOAT_EQ(made->transform()->localScale().y, c.scale) << c.name;
        main->DeleteCharacter(made);
    }
    main->DeleteCharacter(nullptr); // nothing to delete, nothing happens
}

TEST_F(FighterSetupTest, DeletingAFighterDestroysItsObject) {
    Character* enemy = main->CreateAndSetupAICharacter();
    // The reference is taken while the object still exists. It turns empty once the object is
    // destroyed, which a raw pointer could not show.
    Engine::Ref<Engine::GameObject> object(enemy->gameObject());
    main->DeleteCharacter(enemy);
    Frames(1);
    EXPECT_FALSE(object);
    // The test never clears this reference itself, so it must become empty through the deletion.
    EXPECT_FALSE(main->PlayerAI->Character);
}

// Starts each test with both fighters in the scene and an empty log, so whatever is logged or
// counted afterwards comes from the change of fighter alone.
class ChangeFighterTest : public FighterSetupTest {
protected:
    void SetUp() override {
        FighterSetupTest::SetUp();
        human = main->CreateAndSetupHumanCharacter();
        main->CreateAndSetupAICharacter();
        Frames(2);
        // The hook captures this fixture. TearDown clears the flow sounds, so the hook does not
        // outlive the counter it writes to.
        FlowSounds::charSwitch.Play = [this](float) { ++switchSounds; };
        ASSERT_GE(Game::Fighters.size(), 2u);
        // Fighter 1 gets both a locked and an unlocked outfit, so the same fighter serves the
        // refused change and the accepted one.
        Game::Fighters[1].Unlocked = true;
        Game::Fighters[1].Skins[0].Unlocked = false;
        Game::Fighters[1].Skins[2].Unlocked = true;
        Game::Fighters[2].Unlocked = false;
        Game::Fighters[2].Skins[0].Unlocked = true;
        // This has to come last, because building the scene and the fighters may log lines that
        // would break the check for an empty log.
        capture->Clear();
    }
    // The log is not cleared between cases, so once one change has been announced this stays true
    // for the rest of the test.
    bool Equipped() const { return capture->Contains("Equipping"); }
    Character* human = nullptr;
    int switchSounds = 0;
};

TEST_F(ChangeFighterTest, ALockedFighterOrOutfitChangesNothingAndSaysNothing) {
    struct Case {
        int fighter, outfit;
    };
    // Locked fighter with an unlocked outfit; unlocked fighter with a locked outfit; ids that do
    // not exist.
    for (Case c : {Case{2, 0}, Case{1, 0}, Case{1, 99}, Case{7, 0}, Case{-1, 0}, Case{0, -1}}) {
        main->ChangeFighter(c.fighter, c.outfit);
        EXPECT_FALSE(Equipped()) << c.fighter << "/" << c.outfit;
        // Fighter 0 with outfit 0 is the choice in force before the loop, and a refused change
        // must leave both numbers as they were.
        EXPECT_EQ(Game::CurrentFighterId, 0);
        EXPECT_EQ(Game::CurrentFighterVisual, 0);
    }
    EXPECT_EQ(switchSounds, 0);
    EXPECT_TRUE(capture->Entries().empty());
}

TEST_F(ChangeFighterTest, AnUnlockedOutfitIsEquippedAndWorn) {
    main->ChangeFighter(1, 2);
    EXPECT_EQ(capture->Count("[game] Equipping True / True"), 1);
    EXPECT_EQ(switchSounds, 1);
    EXPECT_EQ(Game::CurrentFighterId, 1);
    EXPECT_EQ(Game::CurrentFighterVisual, 2);
    const FighterSkin* outfit = GameDatabase::Global().GetOutfit(1, 2);
    ASSERT_NE(outfit, nullptr);
    ASSERT_NE(human->CharacterCustomisation->SkinThemes(), nullptr);
    // The stored ids alone would not prove that the fighter changed its look, so the worn skin's
    // name is compared with the one the database gives for fighter 1, outfit 2.
    EXPECT_EQ(human->CharacterCustomisation->SkinThemes()->skinName, outfit->TheSkin);
}

TEST_F(ChangeFighterTest, WithoutAPlayerFighterOnlyTheChoiceIsStored) {
    // The fixture's pointer is stale once the fighter is destroyed, so nothing after this may use
    // it.
    main->DeleteCharacter(human);
    Frames(1);
    // This is the same pair as in the test above, so the message and the stored ids must match
    // even with nobody there to wear the outfit.
    main->ChangeFighter(1, 2);
    EXPECT_EQ(capture->Count("[game] Equipping True / True"), 1);
    EXPECT_EQ(Game::CurrentFighterId, 1);
    EXPECT_EQ(Game::CurrentFighterVisual, 2);
}

} // namespace
} // namespace FlowTesting
