#pragma once
// The autoplay bot's hands in the vault: it opens the chestboxes one by one, asks for more keys
// when an ad can give them (the simulated provider rewards or declines as the command line
// says) and otherwise leaves, closes the key dialog and equips a newly unlocked fighter.
#include "engine/core/Component.h"
#include "framework/ui/Dialog.h"

namespace Belmaro {

class Vault;
class DialogVault;
class DialogVaultKey;
class DialogFighterUnlocked;

class VaultAutoplay : public Engine::Component {
public:
    Engine::Ref<Belmaro::Vault> Vault;
    Engine::Ref<Belmaro::DialogVault> VaultDialog;
    Engine::Ref<Belmaro::DialogVaultKey> KeyDialog;
    Engine::Ref<Belmaro::DialogFighterUnlocked> UnlockedDialog;
    float Pause = 0.6f; // seconds between the bot's taps, unscaled

    void Update() override;

private:
    bool Ready(Keel::UI::Dialog* dialog) const;
    float wait_ = 0;
};

} // namespace Belmaro
