/*
 * Builds a curve through waypoints and a table of accumulated lengths, then answers position
 * queries from them. Build copies the points, picks the hidden end points and only then samples
 * the curve, because sampling already evaluates it. Queries by fraction search the table first,
 * which evens out the speed; queries by parameter skip it.
 */
#include "tween/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace Tweening {

using Engine::Vector3;

void PathCurve::Clear() {
    points_.clear();
    lengths_.clear();
    length_ = 0;
}

void PathCurve::Build(std::span<const Vector3> points, const PathOptions& options) {
    Clear();
    type_ = options.type;
    points_.assign(points.begin(), points.end());
    if (points_.empty()) return;
    // Repeating the first point turns the closing stretch into an ordinary segment, so the
    // evaluation code needs no wrap-around.
    if (options.closed && points_.size() > 1) points_.push_back(points_.front());
    const size_t n = points_.size();
    if (n == 1) {
        before_ = after_ = points_[0];
        return;
    }
    if (options.closed) {
        // The last point now equals the first, so the neighbours lie one step further in. A, B, C
        // closed becomes A, B, C, A with C before and B after, giving the same tangent on both
        // sides of the join.
        before_ = points_[n - 2];
        after_ = points_[1];
    } else {
        // The start tangent is zero; the end continues the last segment's direction.
        before_ = points_[1];
        after_ = points_[n - 1] * 2.0f - points_[n - 2];
    }

    if (type_ == PathType::Linear) {
        lengths_.resize(n);
        lengths_[0] = 0;
        for (size_t i = 1; i < n; ++i)
            lengths_[i] = lengths_[i - 1] + Vector3::Distance(points_[i - 1], points_[i]);
        length_ = lengths_.back();
        return;
    }
    // The table has one entry more than there are samples: 3 points at resolution 10 give 30
    // samples and 31 entries. Lengths are sums of straight chords, so a higher resolution follows
    // the curve more closely.
    const int samples = std::max(1, static_cast<int>(n) * std::max(1, options.resolution));
    lengths_.resize(samples + 1);
    lengths_[0] = 0;
    Vector3 prev = PointAtParameter(0);
    for (int k = 1; k <= samples; ++k) {
        Vector3 p = PointAtParameter(static_cast<float>(k) / static_cast<float>(samples));
        lengths_[k] = lengths_[k - 1] + Vector3::Distance(prev, p);
        prev = p;
    }
    length_ = lengths_.back();
}

Vector3 PathCurve::PointAtParameter(float s) const {
    const size_t n = points_.size();
    if (n == 0) return {};
    if (n == 1) return points_[0];
    // Outside [0, 1] (overshooting eases) the end segments are extended.
    const int segments = static_cast<int>(n) - 1;
    float scaled = s * static_cast<float>(segments);
    // Clamping the segment but not u is what extends the ends. With 3 points, s = 1.25 scales to
    // 2.5, stays in segment 1 and uses u = 1.5.
    int j = std::clamp(static_cast<int>(std::floor(scaled)), 0, segments - 1);
    float u = scaled - static_cast<float>(j);
    if (type_ == PathType::Linear) return points_[j] + (points_[j + 1] - points_[j]) * u;
    const Vector3 a = j == 0 ? before_ : points_[j - 1];
    const Vector3 b = points_[j];
    const Vector3 c = points_[j + 1];
    const Vector3 d = j + 2 < static_cast<int>(n) ? points_[j + 2] : after_;
    const float u2 = u * u, u3 = u2 * u;
    // The Catmull-Rom polynomial passes through b at u = 0 and c at u = 1; a and d only shape the
    // tangents.
    return ((-a + b * 3.0f - c * 3.0f + d) * u3 + (a * 2.0f - b * 5.0f + c * 4.0f - d) * u2 + (c - a) * u +
            b * 2.0f) *
           0.5f;
}

float PathCurve::ParameterAtFraction(float fraction) const {
    // The ends map to themselves, and values beyond them pass through for PointAtParameter to
    // extend.
    if (fraction <= 0.0f || fraction >= 1.0f) return fraction;
    if (length_ <= 0.0f || lengths_.size() < 2) return fraction;
    const float target = fraction * length_;
    // First entry longer than the target; the one before it bounds it from below.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), target);
    if (it == lengths_.end()) return 1.0f;
    size_t hi = static_cast<size_t>(it - lengths_.begin());
    // The table starts at 0 and the target is positive, so hi is at least 1. With lengths 0, 1, 4
    // and fraction 0.5, the target 2 lies a third of the way from entry 1 to entry 2, giving (1 +
    // 1/3) / 2, about 0.67.
    size_t lo = hi - 1;
    float span = lengths_[hi] - lengths_[lo];
    float local = span > 0.0f ? (target - lengths_[lo]) / span : 0.0f;
    const float steps = static_cast<float>(lengths_.size() - 1);
    return (static_cast<float>(lo) + local) / steps;
}

Vector3 PathCurve::PointAtFraction(float fraction) const {
    const size_t n = points_.size();
    if (n == 0) return {};
    if (n == 1) return points_[0];
    if (type_ != PathType::Linear) return PointAtParameter(ParameterAtFraction(fraction));
    // Straight paths split by accumulated length; beyond the ends the end segments are extended.
    size_t lo = 0;
    if (fraction >= 1.0f) {
        lo = n - 2;
    } else if (fraction > 0.0f && length_ > 0.0f) {
        auto it = std::upper_bound(lengths_.begin(), lengths_.end(), fraction * length_);
        lo = it == lengths_.end() ? n - 2 : std::min(static_cast<size_t>(it - lengths_.begin()) - 1, n - 2);
    }
    float span = lengths_[lo + 1] - lengths_[lo];
    // Not clamped: with lengths 0, 1, 4, fraction 1.25 gives (5 - 1) / 3, a third past the end. A
    // segment without length yields its first point.
    float u = span > 0.0f ? (fraction * length_ - lengths_[lo]) / span : 0.0f;
    return points_[lo] + (points_[lo + 1] - points_[lo]) * u;
}

} // namespace Tweening
