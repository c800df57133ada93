/*
 * Checks that Random::Range returns exactly the integers that plain rejection sampling gives on
 * the same random stream. ReferenceRange builds the expected value from Random::NextUInt, and the
 * test collects both sequences over one list of ranges and compares them. The two share one global
 * generator, so it is seeded again before the second pass. A call that used one draw too many or
 * too few would shift the values after it.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

// Range(min, max) as plain rejection sampling with `%` over the raw stream.
int ReferenceRange(int minInclusive, int maxExclusive) {
    // An empty or reversed range, such as {5, 5} or {9, 2}, gives its minimum and takes no draw
    // from the stream.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because INT_MAX - INT_MIN is 4294967295 and overflows an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The largest multiple of span within 2^32. For span 1000 it is 4294967000; the 296 values
    // from there up are drawn again, or the remainders 0 to 295 would come up more often.
    const uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
    uint64_t v;
    do {
        v = Random::NextUInt();
    } while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

} // namespace

// Integer draws keep the values of the plain form whatever spans follow one another (the
// divisions are cached for the last span), at the smallest and largest spans too.
TEST(RandomTest, IntegerRangeMatchesPlainRejectionSampling) {
    const std::vector<std::pair<int, int>> ranges{{0, 1},
                                                  {0, 2},
                                                  {0, 3},
                                                  {0, 5},
                                                  {-7, 7},
                                                  {0, 5},
                                                  {0, 1000},
                                                  {3, 1000},
                                                  {0, 1 << 30},
                                                  {0, INT_MAX},
                                                  {INT_MIN, INT_MAX},
                                                  {-1, INT_MAX},
                                                  {0, 6},
                                                  {0, 6},
                                                  {INT_MIN, 0},
                                                  {0, 2},
                                                  {5, 5},
                                                  {9, 2}};
    for (uint64_t seed : {1ull, 42ull, 0xDEADBEEFull}) {
        std::vector<int> expected, got;
        Random::InitState(seed);
        for (int round = 0; round < 200; ++round)
            for (auto [lo, hi] : ranges)
                expected.push_back(ReferenceRange(lo, hi));
        Random::InitState(seed);
        for (int round = 0; round < 200; ++round)
            for (auto [lo, hi] : ranges)
                got.push_back(Random::Range(lo, hi));
        ASSERT_EQ(got, expected) << "seed " << seed;
    }
}
