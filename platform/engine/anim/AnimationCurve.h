#pragma once
// A keyframed float curve with Hermite interpolation between keys.
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool constant = false; // hold the value until the next key (steps, on/off)
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

    // Straight lines between the given (time, value) pairs.
    static AnimationCurve Linear(std::vector<std::pair<float, float>> points);
    // Smooth through the points (tangents from the neighbours, flat at the ends).
    static AnimationCurve Smooth(std::vector<std::pair<float, float>> points);
    // Holds each value until the next point.
    static AnimationCurve Steps(std::vector<std::pair<float, float>> points);
    static AnimationCurve Constant(float value) { return Steps({{0.0f, value}}); }

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

} // namespace Engine
