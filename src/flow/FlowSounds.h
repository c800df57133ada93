#pragma once
// The sounds the level flow asks for, by the sound bank's names. Each is silent until the sound
// bank plugs itself in (it sets these at start), so callers never check for it.
#include "board/SoundCue.h"

namespace Belmaro {

struct FlowSounds {
    static SoundCue charSwitch; // another fighter or outfit equipped
    static SoundCue runToNext;  // the run to the next enemy starts
    static SoundCue uiWhoosh;   // the screen cover slides
    // The sound bank's music moves: the boss theme in and out, the vault's music in and out.
    static SoundCue BossThemeIn;
    static SoundCue BossThemeOut;
    static SoundCue VaultIn;
    static SoundCue VaultOut;

    // Every cue back to silent (tests, a sound bank going away).
    static void Clear();
};

} // namespace Belmaro
