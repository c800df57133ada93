/*
 * Defines the shared cues; clearing replaces each with a default-constructed one.
 */
#include "screens/ScreenSounds.h"

namespace Belmaro {

SoundCue ScreenSounds::uiUpgrade;
SoundCue ScreenSounds::uiUpgradeNotEnough;

void ScreenSounds::Clear() {
    uiUpgrade = {};
    uiUpgradeNotEnough = {};
}

} // namespace Belmaro
