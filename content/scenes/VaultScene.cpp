// The vault room on its own ("--scene vault"): a visit as the level flow makes one, with the
// coin counter, rising coins, the more-keys ad and the fighter-unlocked dialog. Space starts
// the visit again; when the room closes a new visit begins a moment later.
#include "arena/HudTemplates.h"
#include "board/BoardAutoplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainManager.h"
#include "framework/DelayedAction.h"
#include "framework/Ignition.h"
#include "game/Game.h"
#include "scenes/ContentScenes.h"
#include "vault/VaultManager.h"
#include "vault/VaultRoom.h"

namespace {

using namespace Belmaro;
using Engine::GameObject;
using Engine::RectTransform;

// What the room and its dialogs reach through the main scene's manager. It never starts: this
// scene has no level, only the references the vault asks for, and leaving the room comes back.
class VaultSceneMain : public MainManager {
public:
    Engine::Ref<VaultManager> Manager;
    void ExitVault() override {
        Engine::Ref<VaultManager> manager(Manager);
        com::DelayedAction(1.0f, [manager] {
            if (manager) manager->Enter();
        });
    }
};

RectTransform* Place(Engine::Component* made, Engine::Transform* parent) {
    made->transform()->SetParent(parent, false);
    made->gameObject()->SetActive(true);
    return static_cast<RectTransform*>(made->transform());
}

void Build(Engine::Scene&) {
    Vault* room = VaultContent::BuildVaultRoom();

    Engine::Canvas* canvas = ArenaContent::BuildHudCanvas("HUD", 10);
    Engine::Transform* ui = canvas->transform();
    RectTransform* fx = ArenaContent::BuildLayer(ui, "UIFxGroup");
    CoinWidget* counter = ArenaContent::BuildCoinWidget();
    RectTransform* counterRect = Place(counter, ui);
    counterRect->SetAnchors({0, 1}, {0, 1});
    counterRect->SetAnchoredPosition({180, -84});
    RectTransform* upper = ArenaContent::BuildLayer(ui, "UIFxGroupUpperLayer");
    CurrencyVFX* coins = ArenaContent::BuildCurrencyVFX(16);
    Place(coins, ui);
    coins->Target.Reset(ArenaContent::CoinWidgetIcon(counter));

    Engine::Canvas* dialogs = ArenaContent::BuildHudCanvas("Dialogs", 20);
    DialogVault* vaultDialog = VaultContent::BuildDialogVault(dialogs->transform());
    DialogFighterUnlocked* unlocked = VaultContent::BuildDialogFighterUnlocked(dialogs->transform());
    if (BoardAutoplay::Requested())
        VaultContent::AddVaultAutoplay(dialogs->gameObject(), room, vaultDialog, nullptr, unlocked);

    GameObject* mainObject = GameObject::Create("Main");
    mainObject->SetActive(false);
    auto* main = mainObject->AddComponent<VaultSceneMain>();
    main->UIFxGroup.Reset(fx);
    main->UIFxGroupUpperLayer.Reset(upper);
    main->CoinWidget.Reset(counter);
    main->CurrencyVFX.Reset(coins);
    main->Vault.Reset(room);
    main->DialogVault.Reset(vaultDialog);
    main->DialogFighterUnlocked.Reset(unlocked);
    MainManager::Inst.Reset(main);

    GameObject* managerObject = GameObject::Create("VaultManager");
    auto* manager = managerObject->AddComponent<VaultManager>();
    manager->Vault.Reset(room);
    manager->DialogVault.Reset(vaultDialog);
    main->Manager.Reset(manager);
    room->gameObject()->SetActive(true);
    if (Game::Coins == 0) Game::SetCoins(0);

    auto* ignition = GameObject::Create("Ignition")->AddComponent<Keel::Ignition>();
    ignition->ManagerOverride.Reset(manager);
}

} // namespace

namespace ContentScenes {

void RegisterVault() {
    Engine::Scenes::Register("vault", Build);
}

} // namespace ContentScenes
