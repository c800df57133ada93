/*
 * Runs a visit to the vault room: entering cancels both pending delayed actions, hides a dialog
 * still showing, resets the room and schedules the fly-in and the dialog anew. The first start and
 * each press of space share this path, so a restart in mid-visit leaves no timer of the earlier
 * one.
 */
#include "vault/VaultManager.h"

#include "engine/core/Input.h"
#include "framework/DelayedAction.h"
#include "vault/Vault.h"

namespace Belmaro {

void VaultManager::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("Vault", Vault);
    group.Field("DialogVault", DialogVault);
}

void VaultManager::FirstStart() {
    Enter();
}

void VaultManager::FirstUpdate() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) Enter();
}

void VaultManager::Destruct() {
    flyIn_.Kill();
    dialog_.Kill();
}

void VaultManager::Enter() {
    Belmaro::Vault* room = Vault.get();
    if (!room) return;
    flyIn_.Kill();
    dialog_.Kill();
    if (Keel::UI::Dialog* dialog = DialogVault.get(); dialog && dialog->gameObject()->activeSelf()) {
        // The callback goes before the dialog is hidden, so nothing set for the earlier visit can
        // run through it.
        dialog->OnDialogClose = nullptr;
        dialog->gameObject()->SetActive(false);
        auto& open = Keel::UI::Dialog::ActiveDialogs();
        std::erase_if(open, [dialog](const Engine::Ref<Keel::UI::Dialog>& d) { return d.get() == dialog; });
    }
    room->gameObject()->SetActive(true);
    room->Reset();
    Engine::Ref<Belmaro::Vault> roomRef(room);
    // The room may be gone once the delay is over, so its reference is tested again.
    flyIn_ = com::DelayedAction(FlyInDelay, [roomRef] {
        if (roomRef) roomRef->FlyIn();
    });
    Engine::Ref<Keel::UI::Dialog> dialogRef(DialogVault);
    dialog_ = com::DelayedAction(DialogDelay, [dialogRef] {
        if (dialogRef) dialogRef->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
    });
}

} // namespace Belmaro
