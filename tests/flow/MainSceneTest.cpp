// The main scene as the content builds it: its references, the start, the environment choice
// with its fallback, and the vault switch of the cameras.
#include "flow/MainSceneFixture.h"

#include "board/FieldCamera.h"
#include "flow/Transition.h"
#include "scenery/Environment.h"
#include "screens/DialogGameLost.h"

namespace FlowTesting {
namespace {

// Builds the main scene for each case through the fixture, steps frames, and reads the results
// from the manager, the global game state and the captured log. Where only wiring or a direct call
// matters, a recording manager takes the place of the real one, so the level sequences are noted
// but do not play. The last two cases use the real manager without a start screen, wait until a
// move is pending, and then drive the fight by killing a side and completing the human player's
// move. The one exception to the built scene is the missing reference case, which puts a lone
// manager into an empty scene.
class MainSceneTest : public FlowTest {};

TEST_F(MainSceneTest, TheBuiltSceneHasEveryReferenceAndStartsWithoutAProblem) {
    Game::SaveDataImmediate(true); // a returning player: no missing saves to report
    RecordingManager* main = BuildMainScene<RecordingManager>();
    Frames(3);
    // The streamed front() is evaluated only when the expectation fails, so an empty list is never
    // read.
    EXPECT_TRUE(capture->Errors().empty()) << capture->Errors().front();
    EXPECT_TRUE(capture->Warnings().empty()) << capture->Warnings().front();
    EXPECT_EQ(MainManager::Inst.get(), main);
    // The whole list is compared, so this also shows that the intro was started once and that no
    // other sequence followed it.
    EXPECT_EQ(main->Names(), std::vector<std::string>{"GameIntroSequence"});
    EXPECT_EQ(capture->Count("[game] <i>Using <b><color=#00ff00>" +
                             GameDatabase::Global().ActiveLevelsSet.Name + "</color></b> levels set</i>"),
              1);
    // The start hid the cover and showed the arena.
    EXPECT_FALSE(main->ScreenTransition->gameObject()->activeSelf());
    EXPECT_TRUE(main->Environment->gameObject()->activeInHierarchy());
    EXPECT_FALSE(main->VaultActive);
}

TEST_F(MainSceneTest, EveryMissingSceneReferenceIsReported) {
    Engine::Scenes::CreateScene("Bare");
    auto* main = Engine::GameObject::Create("MainManager")->AddComponent<RecordingManager>();
    main->WidgetCombo.Reset(nullptr);
    // The order counts: the lists are compared as a whole, so a reference reported additionally,
    // twice or in another place fails the test.
    const std::vector<std::string> required = {"MainCamera",
                                               "FieldCamera",
                                               "Field",
                                               "PlayerHuman",
                                               "PlayerAI",
                                               "CharacterTemplate",
                                               "EnemyLocationDefault",
                                               "PlayerLocationDefault",
                                               "Environment",
                                               "CoinWidget",
                                               "HealthBarController",
                                               "HealthBar1",
                                               "HealthBar2",
                                               "UIFxGroup",
                                               "UIFxGroupUpperLayer",
                                               "FxShoutText",
                                               "CurrencyVFX",
                                               "MainCameraXForm",
                                               "ScreenTransition",
                                               "WidgetCombo"};
    std::vector<std::string> expected;
    for (const std::string& field : required)
        expected.push_back("<color=#FFAA00><b>" + field +
                           "</b></color> is not assigned in <color=#FFAA00><b>MainManager</b></color>");
    EXPECT_EQ(capture->Errors(), expected);
}

TEST_F(MainSceneTest, AnEnvironmentOutOfRangeFallsBackToTheFirstWithAWarning) {
    MainManager* main = BuildMainScene<RecordingManager>();
    Frames(1);
    Environment* arena = main->Environment.get();
    // The cases below are worked out for three environments, valid ids 0 to 2, so another count
    // stops the test here.
    ASSERT_EQ(main->EnvironmentCount(), 3);
    struct Case {
        int id;
        int active;
        bool warned;
    };
    // Ids 3 and 9 each follow a valid id other than 0, so the fallback is a visible change, from 2
    // to 0 and from 1 to 0. Before -1 the arena is already at 0, and only the warning tells that
    // case apart.
    for (Case c :
         {Case{2, 2, false}, Case{3, 0, true}, Case{1, 1, false}, Case{9, 0, true}, Case{-1, 0, true}}) {
        // Without this, the warning for id 3 would still be in the list when id 1 expects none.
        capture->Clear();
        main->SetEnvironment(c.id, EnvironmentType::End);
        EXPECT_EQ(arena->activeEnvironment, c.active) << c.id;
        // The requested type is taken over even when the index falls back.
        EXPECT_EQ(arena->CurrentEnvironmentType, EnvironmentType::End) << c.id;
        const std::vector<std::string> warning = {
            "The index of the requested environment (" + std::to_string(c.id) +
            ") is outside the valid range [0, 2]). Default index will be used"};
        EXPECT_EQ(capture->Warnings(), c.warned ? warning : std::vector<std::string>{}) << c.id;
    }
}

TEST_F(MainSceneTest, TheVaultTakesTheBoardAndArenaCamerasAway) {
    MainManager* main = BuildMainScene<RecordingManager>();
    Frames(1);
    Engine::GameObject* arenaCamera = main->MainCamera->gameObject();
    Engine::GameObject* boardCamera = main->FieldCamera->gameObject();
    main->ActivateVault(true);
    EXPECT_TRUE(main->VaultActive);
    EXPECT_FALSE(arenaCamera->activeSelf());
    EXPECT_FALSE(boardCamera->activeSelf());
    // Asking again changes nothing, even when the cameras were switched meanwhile.
    arenaCamera->SetActive(true);
    main->ActivateVault(true);
    EXPECT_TRUE(arenaCamera->activeSelf());
    // Only the board camera proves the switch back, as the arena camera was already turned on by
    // hand above.
    main->ActivateVault(false);
    EXPECT_FALSE(main->VaultActive);
    EXPECT_TRUE(arenaCamera->activeSelf());
    EXPECT_TRUE(boardCamera->activeSelf());
}

TEST_F(MainSceneTest, WithoutAStartScreenTheFlowRunsTheLevelToTheNextEnemy) {
    MainContent::MainSceneOptions options;
    options.startScreen = false;
    auto* main = BuildMainScene<MainManager>(options);
    // The limit of 600 frames is ten seconds at 1/60 s a frame. Waiting for the pending move as
    // well matters, because the test completes that move itself below.
    ASSERT_TRUE(FramesUntil([&] { return main->GameInProgress && main->WaitingForMoveToComplete; }, 600));
    EXPECT_EQ(main->ActivePlayer.get(), static_cast<Player*>(main->PlayerHuman.get()));
    EXPECT_EQ(main->PlayerHuman->Name, "YOU");
    EXPECT_EQ(main->PlayerHuman->HealthCapacity, Balance::PlayerHealth(Game::LevelHealth));
    EXPECT_EQ(main->PlayerAI->HealthCapacity, main->PlayerAI->Health);
    EXPECT_TRUE(main->Field->Interactive);
    EXPECT_FALSE(main->FieldCamera->FieldIsHidden);
    // The enemy is beaten by the player's next combo: the next one runs in and the fight goes on.
    main->PlayerAI->Damage(main->PlayerAI->Health - 1);
    // The kill has to come before the move completes, so that the enemy is already dead when the
    // end of the move is handled.
    main->PlayerAI->Kill();
    main->PlayerHuman->CompleteMove();
    // No frame has been stepped since the move completed, so the fight ends within that call. It
    // also guards the wait below, which would otherwise return at once on the first fight.
    EXPECT_FALSE(main->GameInProgress);
    ASSERT_TRUE(FramesUntil([&] { return main->GameInProgress; }, 1200));
    EXPECT_EQ(Game::CurrentEnemy, 1);
    EXPECT_TRUE(main->PlayerAI->Alive);
    ASSERT_NE(main->PlayerAI->Character.get(), nullptr);
    // The new enemy's fighter must be paired with the human player's present one.
    EXPECT_EQ(main->PlayerAI->Character->EnemyCharacter.get(), main->PlayerHuman->Character.get());
    EXPECT_TRUE(capture->Errors().empty());
}

TEST_F(MainSceneTest, ALostFightOpensTheLostDialogWithTheReviveOffer) {
    MainContent::MainSceneOptions options;
    options.startScreen = false;
    auto* main = BuildMainScene<MainManager>(options);
    ASSERT_TRUE(FramesUntil([&] { return main->GameInProgress && main->WaitingForMoveToComplete; }, 600));
    // A Ref rather than a raw pointer, because it turns false once its object is destroyed, which
    // is what the check after the wait relies on.
    Engine::Ref<Character> first(main->PlayerHuman->Character.get());
    main->PlayerHuman->Kill();
    main->PlayerHuman->CompleteMove();
    ASSERT_TRUE(FramesUntil([&] { return main->DialogGameLost->gameObject()->activeSelf(); }, 600));
    EXPECT_FALSE(first); // the beaten fighter went before the lost sequence
    auto* lost = static_cast<DialogGameLost*>(main->DialogGameLost.get());
    // The two groups of controls exclude each other here: the retry offer is shown and the final
    // failure is not.
    EXPECT_TRUE(lost->RetryControls->activeSelf());
    EXPECT_FALSE(lost->FailControls->activeSelf());
    // Losing leaves the player on the same level while the offer is open.
    EXPECT_EQ(Game::CurrentLevel, 0);
    EXPECT_TRUE(capture->Errors().empty());
}

} // namespace
} // namespace FlowTesting
