#pragma once
// The sounds of the vault and its dialogs, by the sound bank's names. Silent until the sound
// bank plugs itself in, so callers never check for it.
#include "board/SoundCue.h"

#include <functional>

namespace Belmaro {

struct VaultSounds {
    static SoundCue vaultOpenChest;          // a chestbox springs open
    static SoundCue vaultKeyDialogSimple;    // the key dialog opens with keys still missing
    static SoundCue vaultKeyDialogOpen;      // the key dialog opens on the last key
    static SoundCue vaultKeyDialogKeyAppear; // the newest key pops into its holder
    // Music dips while the key dialog shows (dip in, dip out, seconds).
    static std::function<void(float, float)> MuffleDipSeqMusic;

    static void Clear();
};

} // namespace Belmaro
