/*
 * Defines the shared static cues and lets Clear replace each one with a default cue; a newly added
 * cue needs a line in both places.
 */
#include "flow/FlowSounds.h"

namespace Belmaro {

SoundCue FlowSounds::charSwitch;
SoundCue FlowSounds::runToNext;
SoundCue FlowSounds::uiWhoosh;
SoundCue FlowSounds::BossThemeIn;
SoundCue FlowSounds::BossThemeOut;
SoundCue FlowSounds::VaultIn;
SoundCue FlowSounds::VaultOut;

void FlowSounds::Clear() {
    charSwitch = {};
    runToNext = {};
    uiWhoosh = {};
    BossThemeIn = {};
    BossThemeOut = {};
    VaultIn = {};
    VaultOut = {};
}

} // namespace Belmaro
