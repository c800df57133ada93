#pragma once
// Evaluation of the easing functions: the eased fraction of a tween `time` seconds into a
// cycle of `duration` seconds. Elastic periods are in seconds, so they take the duration too.
#include "tween/Ease.h"

namespace Tweening {

class Easing {
public:
    static constexpr float DefaultOvershoot = 1.70158f;

    // f(time / duration); 1 when duration <= 0. Unknown eases behave as OutQuad.
    static float Evaluate(Ease ease, float time, float duration,
                          float overshootOrAmplitude = DefaultOvershoot, float period = 0.0f);
    // from + (to - from) * f(fraction), for a fraction of a unit duration.
    static float EasedValue(float from, float to, float fraction, Ease ease,
                            float overshootOrAmplitude = DefaultOvershoot, float period = 0.0f);

    static float OutBounce(float t);
    static float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
    static float InOutBounce(float t) {
        return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // The flash family: `flashes` swings (the overshoot, truncated and at least 1), weighted by `period`.
    static float FlashEase(Ease ease, float time, float duration, float flashes, float period);
};

} // namespace Tweening
