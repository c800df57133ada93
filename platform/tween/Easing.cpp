/*
 * Computes eased fractions from elapsed time and duration. Evaluate normalises the time once and
 * picks a formula; the power, elastic, bounce and flash families go through shared helpers.
 * Results are not confined to 0..1, since back and elastic curves overshoot by design, and time
 * itself is not clamped. The overshoot argument changes meaning with the ease: back strength,
 * elastic amplitude or number of flashes.
 */
#include "tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace Tweening {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float PowInt(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= x;
    return r;
}
float InPow(float t, int n) {
    return PowInt(t, n);
}
float OutPow(float t, int n) {
    return 1.0f - PowInt(1.0f - t, n);
}
float InOutPow(float t, int n) {
    // The factor 2^(n-1) makes both halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 =
    // 0.125 and t = 0.75 gives 1 - 0.25 * 0.5 = 0.875.
    if (t < 0.5f) return PowInt(2.0f, n - 1) * PowInt(t, n);
    return 1.0f - PowInt(2.0f - 2.0f * t, n) * 0.5f;
}

// Elastic set-up: a default period scales with the duration, a small amplitude is raised to 1.
struct ElasticShape {
    float a;  // amplitude
    float pn; // period / duration
    float sn; // phase shift / duration
};
// Returns period and phase divided by the duration, so callers can work with normalised time. A
// duration of 2 with factor 0.3 and no period gives p = 0.6 and pn = 0.3. The duration must not be
// zero.
ElasticShape Elastic(float duration, float amplitude, float period, float defaultPeriodFactor) {
    float p = period == 0.0f ? duration * defaultPeriodFactor : period;
    float s;
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        // A quarter period is what the general formula gives for amplitude 1, as asin(1) is a
        // quarter turn. Raising the amplitude first also keeps 1 / amplitude within the domain of
        // asin.
        s = p / 4.0f;
    } else {
        // The default amplitude's arc sine is a constant: spare it on every evaluation.
        static const float defaultAsin = std::asin(1.0f / Easing::DefaultOvershoot);
        s = p / kTwoPi * (amplitude == Easing::DefaultOvershoot ? defaultAsin : std::asin(1.0f / amplitude));
    }
    return {amplitude, p / duration, s / duration};
}
} // namespace

float Easing::OutBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float Easing::FlashEase(Ease ease, float time, float duration, float flashes, float period) {
    const int n = std::max(1, static_cast<int>(flashes));
    const float nf = static_cast<float>(n);
    const float t = time / duration;
    // Steps count from 1, and a time exactly on a boundary belongs to the step that ends there.
    // Only time 0 gives k = 0, which leaves x at 0.
    const int k = static_cast<int>(std::ceil(t * nf));
    const float stepLength = duration / nf;
    float x = 0.0f;
    if (k > 0) {
        float tau = time - static_cast<float>(k - 1) * stepLength;
        x = tau / stepLength;
        // Even steps run back down, forming a triangle wave. With 4 flashes over 1 second, time
        // 0.3125 is in step 2 with x = 0.25, turned into 0.75. An even count therefore ends at 0
        // and an odd count at 1.
        if (k % 2 == 0) x = 1.0f - x;
    }
    float r;
    switch (ease) {
    case Ease::InFlash:
        r = x * x;
        break;
    case Ease::OutFlash:
        r = 1.0f - (1.0f - x) * (1.0f - x);
        break;
    case Ease::InOutFlash:
        r = InOutPow(x, 2);
        break;
    default:
        r = x;
        break;
    }
    const float kn = static_cast<float>(k) / nf;
    // A positive period fades the swings out as steps pass, and an odd count gains a rising base
    // so that it still ends at 1. A negative period does the reverse: swings start weak and reach
    // full strength in the last step.
    if (period > 0.0f) {
        float fin = n % 2 != 0 ? kn : 0.0f;
        r = r * (1.0f - period * kn) + fin;
    } else if (period < 0.0f) {
        r = r * (1.0f - (-period) * (1.0f - kn));
    }
    // The rising base can push a peak past 1: 3 flashes with period 0.5 give about 1.17 at the
    // first peak.
    return std::min(r, 1.0f);
}

float Easing::Evaluate(Ease ease, float time, float duration, float overshoot, float period) {
    // Has to come before the division; a tween without length counts as finished.
    if (duration <= 0.0f) return 1.0f;
    const float t = time / duration;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return (1.0f - std::cos(kPi * t)) * 0.5f;
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        // The exponential never reaches 0 by itself (2^-10 is about 0.001), so the exact end
        // points are special cases here and in the two eases below.
        return time == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return time == duration ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (time == 0.0f) return 0.0f;
        if (time == duration) return 1.0f;
        if (t < 0.5f) return std::exp2(20.0f * t - 10.0f) * 0.5f;
        return (2.0f - std::exp2(10.0f - 20.0f * t)) * 0.5f;
    case Ease::InCirc:
        // Time is not clamped, so t may pass 1; the max keeps the square root's argument from
        // going negative and yielding NaN.
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc:
        return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc: {
        float u = 2.0f * t;
        if (u < 1.0f) return (1.0f - std::sqrt(std::max(0.0f, 1.0f - u * u))) * 0.5f;
        return (std::sqrt(std::max(0.0f, 1.0f - (u - 2.0f) * (u - 2.0f))) + 1.0f) * 0.5f;
    }
    case Ease::InElastic: {
        if (time == 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        ElasticShape e = Elastic(duration, overshoot, period, 0.3f);
        return -e.a * std::exp2(10.0f * (t - 1.0f)) * std::sin(kTwoPi * (t - 1.0f - e.sn) / e.pn);
    }
    case Ease::OutElastic: {
        if (time == 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        ElasticShape e = Elastic(duration, overshoot, period, 0.3f);
        // The phase shift makes the sine equal -1 / amplitude at t = 0, so the curve starts from 0
        // without a jump.
        return e.a * std::exp2(-10.0f * t) * std::sin(kTwoPi * (t - e.sn) / e.pn) + 1.0f;
    }
    case Ease::InOutElastic: {
        if (time == 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        ElasticShape e = Elastic(duration, overshoot, period, 0.45f);
        float v = 2.0f * t - 1.0f;
        float wave = std::sin(kTwoPi * (v - e.sn) / e.pn);
        if (v < 0.0f) return -0.5f * e.a * std::exp2(10.0f * v) * wave;
        return 0.5f * e.a * std::exp2(-10.0f * v) * wave + 1.0f;
    }
    case Ease::InBack:
        // Negative while t is below overshoot / (overshoot + 1), about 0.63 with the default,
        // which is the pull back before the move.
        return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + u * u * ((overshoot + 1.0f) * u + overshoot);
    }
    case Ease::InOutBack: {
        float s = overshoot * 1.525f;
        float u = 2.0f * t;
        if (u < 1.0f) return u * u * ((s + 1.0f) * u - s) * 0.5f;
        u -= 2.0f;
        return (u * u * ((s + 1.0f) * u + s) + 2.0f) * 0.5f;
    }
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOutBounce(t);
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
        // The default overshoot of 1.70158 truncates to a single flash.
        return FlashEase(ease, time, duration, overshoot, period);
    default:
        return OutPow(t, 2);
    }
}

float Easing::EasedValue(float from, float to, float fraction, Ease ease, float overshoot, float period) {
    // With a unit duration, an elastic period is read as a share of the whole move rather than as
    // seconds.
    return from + (to - from) * Evaluate(ease, fraction, 1.0f, overshoot, period);
}

} // namespace Tweening
