#pragma once
// The segment plans of punches and shakes: a list of offsets from the start value, each reached
// over its own duration, the last one always back at the start.
#include "engine/core/Math.h"
#include "tween/TweenRandom.h"
#include "tween/TweenTypes.h"

#include <vector>

namespace Tweening {

struct ShakeSettings {
    Engine::Vector3 strength{1, 1, 1}; // x alone is the magnitude unless vectorBased
    bool vectorBased = false;
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    bool aboutVertical =
        false; // turn each offset about the up axis (transform shakes with a scalar strength)
    ShakeRandomness mode = ShakeRandomness::Full;
};

class Vibration {
public:
    // Segments per second of vibrato, at least two.
    static int SegmentCount(float duration, int vibrato);
    // Punch: first the full punch, then alternating decaying swings (the backward ones scaled by
    // the elasticity), then back to the start. Segments grow longer toward the end.
    static void Punch(Engine::Vector3 punch, float duration, int vibrato, float elasticity,
                      std::vector<Engine::Vector3>& offsets, std::vector<float>& durations);
    // Shake: random directions, each roughly opposite to the last.
    static void Shake(float duration, const ShakeSettings& settings, TweenRandom& random,
                      std::vector<Engine::Vector3>& offsets, std::vector<float>& durations);
};

} // namespace Tweening
