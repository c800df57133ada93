#pragma once
// The sounds of the fight's floating feedback (heal numbers, damage numbers) and of the coins
// that fly to the counter, by the sound bank's names. Each is silent until the sound bank plugs
// itself in (it sets these at start), so callers never check for it.
#include "board/SoundCue.h"

namespace Belmaro {

struct FloatingTextSounds {
    static SoundCue heal;
    static SoundCue damageLow, damageMedium, damageHigh;
    static SoundCue coinCollect, coinScrollingAppear;

    // The damage number's sound: low below 10, medium from 10, high from 20; none for 0 or less.
    static void PlayFillDamageText(int damage);

    // Every cue back to silent (tests, a sound bank going away).
    static void Clear();
};

} // namespace Belmaro
