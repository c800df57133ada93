#pragma once
// A named sound that plays only when one is assigned. The sound bank assigns the board's cues
// when it starts; until then every call is silent, so callers never check for it themselves.
#include <functional>

namespace Belmaro {

struct SoundCue {
    std::function<void(float volumeMultiplier)> Play;

    void operator()(float volumeMultiplier = 1.0f) const {
        if (Play) Play(volumeMultiplier);
    }
};

} // namespace Belmaro
