/*
 * Plans the segments of a punch or a shake as two parallel lists, offsets and durations, which the
 * caller passes in and gets back resized and overwritten. The segment count is fixed first, then
 * the lengths, then one offset per segment. The count is at least two, and the divisions and the
 * separate handling of the first and last segments rely on that.
 */
#include "tween/Vibration.h"

#include <algorithm>
#include <cmath>

namespace Tweening {

using Engine::Vector3;

namespace {
constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;

// Segment i lasts in proportion to i + 1, so the swings slow down as they fade.
void GrowingDurations(float duration, int n, std::vector<float>& durations) {
    // The weights 1..n add up to n(n+1)/2, and norm is the inverse of that, so the lengths sum to
    // duration. For duration 1 and n = 4, norm is 0.1 and the segments last 0.1, 0.2, 0.3 and 0.4.
    durations.resize(n);
    const float norm = 2.0f / (static_cast<float>(n) * static_cast<float>(n + 1));
    for (int i = 0; i < n; ++i)
        durations[i] = duration * static_cast<float>(i + 1) * norm;
}
} // namespace

int Vibration::SegmentCount(float duration, int vibrato) {
    float f = static_cast<float>(vibrato) * duration;
    // Vibrato 10 over 0.55 s gives 5.5, so 5 segments; anything below 2, negative products
    // included, gives 2: one swing out and one back.
    int n = f >= 2.0f ? static_cast<int>(std::floor(f)) : 2;
    return n;
}

void Vibration::Punch(Vector3 punch, float duration, int vibrato, float elasticity,
                      std::vector<Vector3>& offsets, std::vector<float>& durations) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const int n = SegmentCount(duration, vibrato);
    GrowingDurations(duration, n, durations);
    offsets.resize(n);
    const float strength = punch.magnitude();
    const Vector3 dir = punch.normalized();
    for (int i = 0; i < n; ++i) {
        // With n = 5, strength 10 and elasticity 0.5 the offsets along the punch are 10, -4, 6, -2
        // and 0. At elasticity 0 the odd swings stop at the start value instead of passing it.
        if (i == n - 1) {
            offsets[i] = Vector3::zero();
        } else if (i == 0) {
            offsets[i] = punch;
        } else {
            float m = strength * (1.0f - static_cast<float>(i) / static_cast<float>(n));
            offsets[i] = i % 2 == 0 ? dir * m : dir * (-m * elasticity);
        }
    }
}

void Vibration::Shake(float duration, const ShakeSettings& s, TweenRandom& random,
                      std::vector<Vector3>& offsets, std::vector<float>& durations) {
    const int n = SegmentCount(duration, s.vibrato);
    if (s.fadeOut) {
        GrowingDurations(duration, n, durations);
    } else {
        durations.assign(n, duration / static_cast<float>(n));
    }
    offsets.resize(n);
    const float magnitude = s.vectorBased ? s.strength.magnitude() : s.strength.x;
    // Absolute values, because a strength axis may be negative and std::clamp needs a low bound no
    // greater than the high one.
    const Vector3 limits{std::fabs(s.strength.x), std::fabs(s.strength.y), std::fabs(s.strength.z)};
    const float r = s.randomness;
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) {
            offsets[i] = Vector3::zero();
            break;
        }
        // Half a turn plus jitter: at randomness 0 the shake runs back and forth on one line, at
        // 90 in Full mode the new direction lies 90 to 270 degrees from the last.
        if (i > 0)
            angle = angle - 180.0f +
                    (s.mode == ShakeRandomness::Harmonic ? random.Range(0.0f, r) : random.Range(-r, r));
        const float m =
            s.fadeOut ? magnitude * (1.0f - static_cast<float>(i) / static_cast<float>(n)) : magnitude;
        Vector3 o{m * std::cos(angle * kDeg2Rad), m * std::sin(angle * kDeg2Rad), 0.0f};
        if (s.vectorBased) {
            // Each axis is held within its own strength, then the length is restored.
            o.x = std::clamp(o.x, -limits.x, limits.x);
            o.y = std::clamp(o.y, -limits.y, limits.y);
            o.z = std::clamp(o.z, -limits.z, limits.z);
            o = o.normalized() * m;
        } else if (s.aboutVertical) {
            float q = (s.mode == ShakeRandomness::Harmonic ? random.Range(0.0f, r) : random.Range(-r, r)) *
                      kDeg2Rad;
            // A turn about y by q; z is still 0 here, so only x is spread over x and z and the
            // length is kept.
            o = {o.x * std::cos(q), o.y, -o.x * std::sin(q)};
        }
        offsets[i] = o;
    }
}

} // namespace Tweening
