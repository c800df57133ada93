/*
 * Defines the shared cue slots; clearing assigns default-constructed cues over them.
 */
#include "flow/FlowSounds.h"

namespace Belmaro {

SoundCue FlowSounds::charSwitch;
SoundCue FlowSounds::runToNext;
SoundCue FlowSounds::uiWhoosh;

void FlowSounds::Clear() {
    charSwitch = {};
    runToNext = {};
    uiWhoosh = {};
}

} // namespace Belmaro
