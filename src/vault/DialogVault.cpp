/*
 * Switches the level's interface over to the vault room and back. OnOpen hides the health bars and
 * closes the navigation dialog, and ExitVault closes this dialog and opens navigation again. The
 * room itself is left only in OnCloseOver, through the manager's ExitVault.
 */
#include "vault/DialogVault.h"

#include "fight/HealthBarController.h"
#include "flow/FlowSounds.h"
#include "flow/MainManager.h"
#include "flow/Transition.h"
#include "vault/Vault.h"

namespace Belmaro {

void DialogVault::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("ChooseCaseTextRect", ChooseCaseTextRect);
    group.Field("MoreChestRewardButton", MoreChestRewardButton);
}

void DialogVault::OnOpen() {
    // Each visit starts with the caption and the key backdrop, not the ad button.
    EnableRewardAd(false);
    MainManager* main = MainManager::Inst.get();
    if (!main) return;
    if (HealthBarController* bars = main->HealthBarController.get()) bars->HideHealthBars(false);
    if (Keel::UI::Dialog* navigation = main->DialogNavigation.get()) navigation->Close(0);
}

void DialogVault::EnableRewardAd(bool doEnable) {
    if (MoreChestRewardButton) MoreChestRewardButton->SetActive(doEnable);
    if (ChooseCaseTextRect) ChooseCaseTextRect->gameObject()->SetActive(!doEnable);
    MainManager* main = MainManager::Inst.get();
    Belmaro::Vault* vault = main ? main->Vault.get() : nullptr;
    // The backdrop belongs to the vault, not to this dialog, so it is switched only when a vault
    // exists.
    if (vault && vault->KeyGroupBackground) vault->KeyGroupBackground->SetActive(!doEnable);
}

void DialogVault::GenerateMoreKeys() {
    MainManager* main = MainManager::Inst.get();
    if (Belmaro::Vault* vault = main ? main->Vault.get() : nullptr) vault->RewardMoreKeys();
}

void DialogVault::ExitVault() {
    // Once a visit: a second request while the dialog is already going does nothing.
    bool open = false;
    // Being in the open list is the test, so no separate flag has to be reset between visits.
    for (Keel::UI::Dialog* d : OpenDialogs())
        open = open || d == this;
    if (!open) return;
    Close(0);
    FlowSounds::VaultOut();
    MainManager* main = MainManager::Inst.get();
    if (Keel::UI::Dialog* navigation = main ? main->DialogNavigation.get() : nullptr)
        navigation->Open(DefaultShowTransitionClipName, nullptr, nullptr);
}

void DialogVault::OnCloseOver() {
    MainManager* main = MainManager::Inst.get();
    if (!main) return;
    // The cover may call back later, so the manager is held by a Ref and checked again.
    Engine::Ref<MainManager> ref(main);
    if (Transition* cover = main->ScreenTransition.get()) {
        cover->Show([ref] {
            if (ref) ref->ExitVault();
        });
    } else {
        // Without a cover the room is left at once, so the level flow does not stall.
        main->ExitVault();
    }
}

} // namespace Belmaro
