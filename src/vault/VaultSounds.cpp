/*
 * Holds the vault's cues as shared statics; Clear empties each one, so that no callback of a sound
 * bank stays plugged in.
 */
#include "vault/VaultSounds.h"

namespace Belmaro {

SoundCue VaultSounds::vaultOpenChest;
SoundCue VaultSounds::vaultKeyDialogSimple;
SoundCue VaultSounds::vaultKeyDialogOpen;
SoundCue VaultSounds::vaultKeyDialogKeyAppear;
std::function<void(float, float)> VaultSounds::MuffleDipSeqMusic;

void VaultSounds::Clear() {
    vaultOpenChest = {};
    vaultKeyDialogSimple = {};
    vaultKeyDialogOpen = {};
    vaultKeyDialogKeyAppear = {};
    MuffleDipSeqMusic = nullptr;
}

} // namespace Belmaro
