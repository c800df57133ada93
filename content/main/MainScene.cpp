#include "main/MainScene.h"

#include "arena/CameraPresets.h"
#include "arena/EnvironmentBuilder.h"
#include "arena/HudTemplates.h"
#include "board/BoardAutoplay.h"
#include "board/BoardTemplates.h"
#include "devtools/DebugPanel.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "fight/BossHealthBar.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "fighters/FighterTemplate.h"
#include "flow/Transition.h"
#include "framework/Ignition.h"
#include "main/BoardFloor.h"
#include "main/ResultDialogs.h"
#include "main/ScreenAutoplay.h"
#include "main/TutorialHint.h"
#include "screens/DialogIntro.h"
#include "sound/SoundBank.h"
#include "ui/DialogKit.h"
#include "ui/FightersScreen.h"
#include "ui/SettingsDialog.h"
#include "ui/StartScreen.h"
#include "ui/UiKit.h"
#include "vault/VaultRoom.h"

#include <string>

namespace MainContent {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Parents a part that is still inactive, keeping its local layout, and then switches it on. The
// cast is unchecked, so the part must sit on a RectTransform.
RectTransform* Place(Engine::Component* made, Engine::Transform* parent) {
    made->transform()->SetParent(parent, false);
    made->gameObject()->SetActive(true);
    return static_cast<RectTransform*>(made->transform());
}

Engine::Transform* Spot(Engine::Transform* parent, const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    return go->transform();
}

// Works for a component that has the two pause fields and LogColor. P appears only in the return
// type, so the caller has to name it.
template <class P>
P* MakePlayer(const std::string& name, float pauseAfterMove, float pauseAfterFightWon, Color log) {
    GameObject* go = GameObject::Create(name);
    auto* player = go->AddComponent<P>();
    player->PauseAfterMove = pauseAfterMove;
    player->PauseAfterFightWon = pauseAfterFightWon;
    player->LogColor = log;
    return player;
}

// The cover: a tall panel above the screen that slides down over it, with a band of the
// environment's colour along its lower edge.
Transition* BuildTransition() {
    // The cover has a canvas of its own, with 100 against the HUD's 10, to lie over the HUD.
    Engine::Canvas* canvas = ArenaContent::BuildHudCanvas("ScreenTransition", 100);
    GameObject* go = canvas->gameObject();
    auto* cover = go->AddComponent<Transition>();
    GameObject* slide = GameObject::CreateWith<RectTransform>("Overlay", go->transform());
    auto* rect = static_cast<RectTransform*>(slide->transform());
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({1400, 2500});
    rect->SetAnchoredPosition(Transition::ReadyPosition);
    auto* overlay = slide->AddComponent<Engine::Image>();
    GameObject* band = GameObject::CreateWith<RectTransform>("ExtraOverlay", slide->transform());
    auto* bandRect = static_cast<RectTransform*>(band->transform());
    // The anchors span the panel's bottom edge and the pivot is the band's top, so the band hangs
    // 90 units below the panel at its full width. As a child of the panel it slides along with it.
    bandRect->SetAnchors({0, 0}, {1, 0});
    bandRect->SetPivot({0.5f, 1.0f});
    bandRect->SetSizeDelta({0, 90});
    auto* extra = band->AddComponent<Engine::Image>();
    cover->Overlay.Reset(overlay);
    cover->ExtraOverlay.Reset(extra);
    cover->OverlayRect.Reset(rect);
    cover->Duration = 0.45f;
    cover->Colors = {Color::Hex("#F0A25A"), Color::Hex("#5F86B8"), Color::Hex("#4E9E95")};
    return cover;
}

// The level bar's slot under the board: the bar rests in it (anchored y LevelBarInY) and slides
// up behind the board's lower edge to hide (LevelBarOutY), clipped by the slot.
void BuildLevelBarSlot(Engine::Transform* hud, MainManager* manager) {
    RectTransform* slot = DialogKit::Rect(hud, "LevelBarSlot", {0, LevelBarSlotHeight / 2},
                                          {1080, LevelBarSlotHeight}, {0.5f, 0});
    slot->gameObject()->AddComponent<Engine::RectMask2D>();
    // The bar's anchored y counts from a point below the slot, so that its resting value puts
    // it where it rests.
    RectTransform* origin =
        DialogKit::Rect(slot, "LevelBarOrigin",
                        {0, LevelBarRestY - LevelBarSlotHeight / 2 - MainManager::LevelBarInY}, {1080, 0});
    UIContent::BuildLevelBar(origin, manager);
    RectTransform* group = manager->LevelWidgetsGroupTransform.get();
    group->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    group->SetAnchoredPosition({0, MainManager::LevelBarOutY});
}

} // namespace

// Tags the object and everything below it at the time of the call. Children added later are not
// covered, so a new fighter needs a call of its own. A null object is ignored.
void SetLayerRecursively(GameObject* go, int layer) {
    if (!go) return;
    go->layer = layer;
    for (Engine::Transform* child : go->transform()->children())
        SetLayerRecursively(child->gameObject(), layer);
}

MainManager* BuildMainScene(const ManagerFactory& addManager, const MainSceneOptions& options) {
    GameObject* root = GameObject::Create("MainManager");
    MainManager* manager = addManager(root);
    // The sound bank and the music: kept from the first scene that built them.
    SoundContent::BuildAudioManager();

    // The arena, seen by the rig's perspective camera.
    CameraStates* rig = ArenaContent::BuildCameraRig();
    Engine::Camera* camera = rig->CameraStateCamera.get();
    camera->cullingMask = 1 << ArenaLayer;
    rig->gameObject()->SetActive(true);
    Environment* arena = ArenaContent::BuildArena(camera->transform());
    arena->gameObject()->SetActive(true);
    GameObject* fighters = GameObject::Create("Fighters");
    manager->PlayerLocationDefault.Reset(Spot(fighters->transform(), "PlayerLocationDefault", PlayerSpot));
    manager->EnemyLocationDefault.Reset(Spot(fighters->transform(), "EnemyLocationDefault", EnemySpot));
    for (GameObject* go : {rig->gameObject(), arena->gameObject(), fighters})
        SetLayerRecursively(go, ArenaLayer);
    manager->MainCamera.Reset(camera);
    manager->MainCameraXForm.Reset(rig);
    manager->Environment.Reset(arena);
    manager->CharacterTemplate = [] {
        GameObject* fighter = FighterContent::BuildFighter(nullptr, "Character");
        SetLayerRecursively(fighter, ArenaLayer);
        return fighter;
    };

    manager->PlayerHuman.Reset(MakePlayer<PlayerHuman>("PlayerHuman", HumanPauseAfterMove,
                                                       HumanPauseAfterFightWon, Color::Hex("#8FD3FF")));
    manager->PlayerAI.Reset(MakePlayer<PlayerAI>("PlayerAI", EnemyPauseAfterMove, EnemyPauseAfterFightWon,
                                                 Color::Hex("#FF9A8F")));

    // The board under the arena, drawn over it by its own camera.
    CellField* field = BoardContent::BuildBoard();
    field->gameObject()->SetActive(true);
    FieldCamera* fieldCamera = BoardContent::BuildFieldCamera();
    fieldCamera->GetComponent<Engine::Camera>()->cullingMask = ~(1 << ArenaLayer);
    fieldCamera->OffsetBottom = 1.5f;
    fieldCamera->gameObject()->SetActive(true);
    BuildBoardFloor(field, arena)->gameObject()->SetActive(true);
    WidgetCombo* objectives = BoardContent::BuildWidgetCombo(4, field);
    objectives->gameObject()->SetActive(true);
    manager->Field.Reset(field);
    manager->FieldCamera.Reset(fieldCamera);
    manager->WidgetCombo.Reset(objectives);
    if (!options.autoplay) BuildTutorial(field, manager); // the bot draws its own chains
    if (options.autoplay) {
        auto* bot = root->AddComponent<BoardAutoplay>();
        bot->Field.Reset(field);
        root->AddComponent<ScreenAutoplay>();
    }

    // The HUD over both.
    Engine::Canvas* canvas = ArenaContent::BuildHudCanvas("HUD", 10);
    Engine::Transform* ui = canvas->transform();
    Place(ArenaContent::BuildHudPlate(), ui);
    RectTransform* lower = ArenaContent::BuildLayer(ui, "UIFxGroup");
    HealthBarController* bars = ArenaContent::BuildHealthBars();
    auto* enemyBar = bars->EnemyHealthBarRect->GetComponent<HealthBar>();
    if (auto* boss = bars->EnemyBossHealthBarRect->GetComponent<BossHealthBar>())
        boss->CloneBar.Reset(enemyBar);
    Place(bars, ui);
    manager->HealthBarController.Reset(bars);
    manager->HealthBar1.Reset(bars->PlayerHealthBarRect->GetComponent<HealthBar>());
    manager->HealthBar2.Reset(enemyBar);

    // The shout animates its own scale; its holder sets its size and place: on the street at
    // the fighters' feet, where it covers neither their heads nor the health bars.
    GameObject* holder = GameObject::CreateWith<RectTransform>("ShoutHolder", ui);
    auto* holderRect = static_cast<RectTransform*>(holder->transform());
    holderRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    holderRect->SetAnchoredPosition({0, -50});
    holderRect->SetLocalScale(Vector3::one() * 0.5f);
    ShoutText* shout = ArenaContent::BuildShoutText();
    Place(shout, holderRect);
    manager->FxShoutText.Reset(shout);

    CoinWidget* counter = ArenaContent::BuildCoinWidget();
    RectTransform* counterRect = Place(counter, ui);
    counterRect->SetAnchors({0, 1}, {0, 1});
    counterRect->SetAnchoredPosition({180, -84});
    manager->CoinWidget.Reset(counter);

    RectTransform* upper = ArenaContent::BuildLayer(ui, "UIFxGroupUpperLayer");
    CurrencyVFX* coins = ArenaContent::BuildCurrencyVFX(16);
    Place(coins, ui);
    coins->Target.Reset(ArenaContent::CoinWidgetIcon(counter));
    coins->DialogOfflineCoins_Origin->SetAnchoredPosition({260, 380});
    manager->UIFxGroup.Reset(lower);
    manager->UIFxGroupUpperLayer.Reset(upper);
    manager->CurrencyVFX.Reset(coins);

    // Over everything but the cover, so it reads on any screen.
    Place(ArenaContent::BuildFpsReadout(), upper);

    BuildLevelBarSlot(ui, manager);
    // The start screen, settings and rate-us over the HUD; the result dialogs over them.
    Engine::Transform* screens = UIContent::BuildScreensCanvas("Screens")->transform();
    if (options.startScreen) UIContent::BuildStartScreen(screens, manager);
    UIContent::BuildSettingsScreens(screens, manager);
    Engine::Canvas* dialogs = ArenaContent::BuildHudCanvas("Dialogs", DialogsSortingOrder);
    auto place = [dialogs](Keel::UI::Dialog* dialog) {
        dialog->transform()->SetParent(dialogs->transform(), false);
        return dialog;
    };
    manager->DialogGameWon.Reset(place(BuildDialogGameWon()));
    manager->DialogGameLost.Reset(place(BuildDialogGameLost()));
    manager->DialogOfflineCoins.Reset(place(BuildDialogOfflineCoins()));
    manager->DialogRewardClaimed.Reset(place(BuildDialogCoinsClaimed()));
    VaultContent::AddVaultToMainScene(manager);
    UIContent::BuildFightersScreens(screens, dialogs->transform(), manager);

    DevContent::BuildDebugPanel(); // goes in a normal run unless the configuration enables debugging
    Transition* cover = BuildTransition();
    manager->ScreenTransition.Reset(cover);

    // Last, so that every part above has been created when the manager's first step runs.
    auto* ignition = GameObject::Create("Ignition")->AddComponent<Keel::Ignition>();
    ignition->ManagerOverride.Reset(manager);
    return manager;
}

} // namespace MainContent
