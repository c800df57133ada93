/*
 * Plays the vault by polling: after each pause Update makes at most one move, then waits again.
 * Dialogs lying over the room are dealt with first, then closed boxes while a key is free, then
 * the offer of more keys.
 */
#include "vault/VaultAutoplay.h"

#include "engine/core/Time.h"
#include "game/App.h"
#include "screens/DialogFighterUnlocked.h"
#include "vault/DialogVault.h"
#include "vault/DialogVaultKey.h"
#include "vault/Vault.h"
#include "vault/VaultChestbox.h"

namespace Belmaro {

// An open dialog still in transition does not count, so the bot acts only on one that has settled.
bool VaultAutoplay::Ready(Keel::UI::Dialog* dialog) const {
    if (!dialog || !dialog->gameObject()->activeInHierarchy() || dialog->InTransition()) return false;
    for (Keel::UI::Dialog* d : Keel::UI::Dialog::OpenDialogs())
        if (d == dialog) return true;
    return false;
}

void VaultAutoplay::Update() {
    wait_ -= Engine::Time::unscaledDeltaTime;
    if (wait_ > 0) return;
    wait_ = Pause;

    if (Ready(UnlockedDialog.get())) {
        UnlockedDialog->EquipCurrentFighter();
        return;
    }
    if (Ready(KeyDialog.get())) {
        KeyDialog->CloseVaultDialog();
        return;
    }
    Belmaro::Vault* room = Vault.get();
    DialogVault* dialog = VaultDialog.get();
    if (!room || !room->Interactive() || !Ready(dialog)) return;
    if (room->GetFreeKey()) {
        for (const Engine::Ref<VaultChestbox>& box : room->Chestboxes)
            if (box && !box->Opening) {
                box->Click();
                return;
            }
        return;
    }
    // Once an ad has been asked for, neither branch runs; the bot waits for the ad's result to
    // bring keys or close the room.
    if (dialog->MoreChestRewardButton && dialog->MoreChestRewardButton->activeSelf()) {
        if (!room->AdRewardSuggested() && App::IsRewardAdAvailable(room->ChestRoomRewardAdString())) {
            dialog->GenerateMoreKeys();
        } else if (!room->AdRewardSuggested()) {
            dialog->ExitVault();
        }
    }
}

} // namespace Belmaro
