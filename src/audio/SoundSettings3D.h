#pragma once
#include "engine/audio/Audio.h"

namespace Belmaro {

// 3D parameters of a sound effect.
struct SoundSettings3D {
    float dopplerLevel = 1;
    int spread = 0;
    Engine::AudioRolloff volumeRolloff = Engine::AudioRolloff::Linear;
    float minDistance = 1;
    float maxDistance = 500;
};

} // namespace Belmaro
