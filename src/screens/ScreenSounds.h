#pragma once
// The sounds the start screen asks for, by the sound bank's names. Silent until the sound bank
// assigns them, so callers never check for it.
#include "board/SoundCue.h"

namespace Belmaro {

struct ScreenSounds {
    static SoundCue uiUpgrade;          // an upgrade bought or granted
    static SoundCue uiUpgradeNotEnough; // a purchase refused: too few coins

    // Every cue back to silent (tests, a sound bank going away).
    static void Clear();
};

} // namespace Belmaro
