/*
 * Chooses the sound for a damage number by its size and lets all the cues be silenced together.
 */
#include "fight/FloatingTextSounds.h"

namespace Belmaro {

SoundCue FloatingTextSounds::heal;
SoundCue FloatingTextSounds::damageLow, FloatingTextSounds::damageMedium, FloatingTextSounds::damageHigh;
SoundCue FloatingTextSounds::coinCollect, FloatingTextSounds::coinScrollingAppear;

void FloatingTextSounds::PlayFillDamageText(int damage) {
    if (damage <= 0) return;
    // 9 plays the low sound, 10 and 19 the medium one, and 20 the high one.
    if (damage < 10) {
        damageLow();
    } else if (damage < 20) {
        damageMedium();
    } else {
        damageHigh();
    }
}

void FloatingTextSounds::Clear() {
    for (SoundCue* cue : {&heal, &damageLow, &damageMedium, &damageHigh, &coinCollect, &coinScrollingAppear})
        cue->Play = nullptr;
}

} // namespace Belmaro
