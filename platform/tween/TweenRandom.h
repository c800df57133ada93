#pragma once
// The tween library's own seeded generator (shakes), so that shaking never moves the game's
// random sequence and a seed repeats a run exactly.
#include <cstdint>

namespace Tweening {

class TweenRandom {
public:
    explicit TweenRandom(uint64_t seed = 0x2545F4914F6CDD1Dull) { Seed(seed); }
    void Seed(uint64_t seed) { state_ = seed; }
    uint64_t Next() {
        // splitmix64
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    float Range(float lo, float hi) {
        double u = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740991.0);
        return static_cast<float>(lo + (hi - lo) * u);
    }

private:
    uint64_t state_;
};

} // namespace Tweening
