#include "engine/Random.h"

#include <chrono>

namespace Engine {

namespace {
// xoshiro128** : small, fast and of good quality; deterministic for a seed.
struct Generator {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
    uint64_t seed = 0;
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next() {
        uint32_t r = Rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return r;
    }
    void Seed(uint64_t v) {
        seed = v;
        uint64_t z = v;
        for (uint32_t& w : s) { // splitmix64 spreads the seed over the state
            z += 0x9E3779B97F4A7C15ull;
            uint64_t x = z;
            x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
            x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
            w = static_cast<uint32_t>(x ^ (x >> 31));
        }
        if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
    }
    Generator() { Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())); }
};
Generator& Gen() {
    static Generator g;
    return g;
}
} // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }
uint64_t Random::Seed() { return Gen().seed; }
uint32_t Random::NextUInt() { return Gen().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two ints is below 2^32, so the sampling runs in 32 bits (cheaper divisions);
    // the values are those of the 64-bit form: limit = 2^32 - 2^32 mod span.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - (uint32_t{0} - span) % span;
    uint32_t v;
    do {
        v = Gen().Next();
    } while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

float Random::value() { return static_cast<float>(Gen().Next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float a, float b) { return a + (b - a) * value(); }

} // namespace Engine
