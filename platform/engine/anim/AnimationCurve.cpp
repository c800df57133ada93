/*
 * Builds key lists from (time, value) points and evaluates them as cubic Hermite segments. The
 * builders differ only in the tangents or the hold flag they put on the keys, and that decides the
 * shape Evaluate gives between two keys. Points must come in ascending time: nothing here sorts
 * them, and the key lookup is a binary search.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace Engine {

AnimationCurve AnimationCurve::Linear(std::vector<std::pair<float, float>> p) {
    std::vector<Keyframe> k(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        k[i].time = p[i].first;
        k[i].value = p[i].second;
        // Equal tangents at both ends of a segment make the Hermite form a straight line: (0, 0)
        // to (2, 4) has slope 2 and gives 2 at t = 1. Points sharing a time keep a zero tangent,
        // which avoids dividing by zero.
        if (i + 1 < p.size() && p[i + 1].first > p[i].first)
            k[i].outTangent = (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first);
        if (i > 0 && p[i].first > p[i - 1].first)
            k[i].inTangent = (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first);
    }
    return AnimationCurve(std::move(k));
}

AnimationCurve AnimationCurve::Smooth(std::vector<std::pair<float, float>> p) {
    std::vector<Keyframe> k(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        k[i].time = p[i].first;
        k[i].value = p[i].second;
        if (i > 0 && i + 1 < p.size() && p[i + 1].first > p[i - 1].first) {
            float t = (p[i + 1].second - p[i - 1].second) / (p[i + 1].first - p[i - 1].first);
            k[i].inTangent = k[i].outTangent = t;
        }
    }
    return AnimationCurve(std::move(k));
}

AnimationCurve AnimationCurve::Steps(std::vector<std::pair<float, float>> p) {
    std::vector<Keyframe> k(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        k[i].time = p[i].first;
        k[i].value = p[i].second;
        k[i].constant = true;
    }
    return AnimationCurve(std::move(k));
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The two clamps above leave t strictly inside the key range, so the iterator is neither begin
    // nor end and it - 1 exists.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    if (a.constant) return a.value;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Engine
