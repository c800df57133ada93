#pragma once
// Integer arithmetic on game numbers that a save or the remote configuration can make as large as
// an int holds: computed wide and clamped to the int range instead of overflowing (undefined, and
// in practice a wrap that turns a huge health into a negative one).
#include <algorithm>
#include <climits>
#include <cmath>

namespace Keel::Saturating {

constexpr int Clamp(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
constexpr int Add(int a, long long b) {
    // |b| beyond the int range saturates anyway; bounding it keeps the sum within long long.
    return Clamp(static_cast<long long>(a) + std::clamp<long long>(b, -(1LL << 40), 1LL << 40));
}
constexpr int Sub(int a, int b) {
    return Clamp(static_cast<long long>(a) - b);
}
constexpr int Mul(int a, int b) {
    return Clamp(static_cast<long long>(a) * b);
}
// Truncates toward zero like a cast, NaN as 0, anything beyond the int range to its end.
inline int FromFloat(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace Keel::Saturating
