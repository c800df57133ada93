#include "engine/core/Random.h"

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

void Random::InitState(uint64_t seed) {
    Gen().Seed(seed);
}
uint64_t Random::Seed() {
    return Gen().seed;
}
uint32_t Random::NextUInt() {
    return Gen().Next();
}

namespace {
// The divisions of an integer draw, for the span asked last: a board asks thousands of draws over
// the same few kinds, and two divisions a draw cost more than the rest of it. `v mod span` is
// taken with a 64-bit reciprocal (exact for every 32-bit v and span), the same value as `%`.
struct SpanDivisor {
    uint32_t span = 0;
    uint64_t limit = 0;      // 2^32 - 2^32 mod span: draws at or above it are rejected
    uint64_t reciprocal = 0; // floor((2^64 - 1) / span) + 1
    void Set(uint32_t s) {
        span = s;
        limit = (uint64_t{1} << 32) - (uint32_t{0} - s) % s;
        reciprocal = ~uint64_t{0} / s + 1;
    }
    uint32_t Mod(uint32_t v) const {
        // The top 64 bits of low * span, in two 64-bit products (span is below 2^32).
        const uint64_t low = reciprocal * v;
        const uint64_t high = (low >> 32) * span + (((low & 0xFFFFFFFFu) * span) >> 32);
        return static_cast<uint32_t>(high >> 32);
    }
};
SpanDivisor g_lastSpan;
} // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two ints is below 2^32, so the sampling runs in 32 bits;
    // the values are those of the 64-bit form: limit = 2^32 - 2^32 mod span.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    if (span != g_lastSpan.span) g_lastSpan.Set(span);
    // Rejection sampling keeps every value equally likely.
    uint32_t v;
    do {
        v = Gen().Next();
    } while (v >= g_lastSpan.limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(g_lastSpan.Mod(v)));
}

float Random::value() {
    return static_cast<float>(Gen().Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

} // namespace Engine
