#pragma once
// The engine's single global random generator (deterministic for a given seed).
#include <cstdint>

namespace Engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive); // returns min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
    static uint32_t NextUInt();
    static uint64_t Seed();
};

} // namespace Engine
