#include "vault/VaultSounds.h"

namespace Belmaro {

SoundCue VaultSounds::vaultOpenChest;
SoundCue VaultSounds::vaultKeyDialogSimple;
SoundCue VaultSounds::vaultKeyDialogOpen;
SoundCue VaultSounds::vaultKeyDialogKeyAppear;
std::function<void(float, float)> VaultSounds::MuffleDipSeqMusic;
std::function<void()> VaultSounds::VaultIn;
std::function<void()> VaultSounds::VaultOut;

void VaultSounds::Clear() {
    vaultOpenChest = {};
    vaultKeyDialogSimple = {};
    vaultKeyDialogOpen = {};
    vaultKeyDialogKeyAppear = {};
    MuffleDipSeqMusic = nullptr;
    VaultIn = nullptr;
    VaultOut = nullptr;
}

} // namespace Belmaro
