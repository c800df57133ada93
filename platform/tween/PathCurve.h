#pragma once
// A path through waypoints, Catmull-Rom or straight, walked at constant speed: an arc-length
// table maps a fraction of the length to the curve parameter.
#include "engine/core/Math.h"
#include "tween/TweenTypes.h"

#include <span>
#include <vector>

namespace Tweening {

class PathCurve {
public:
    // `points` is the whole path, its start included. Buffers are reused between builds.
    void Build(std::span<const Engine::Vector3> points, const PathOptions& options);
    void Clear();

    // The point at curve parameter s in [0, 1] (not constant speed).
    Engine::Vector3 PointAtParameter(float s) const;
    // The point at `fraction` of the path's length.
    Engine::Vector3 PointAtFraction(float fraction) const;
    float Length() const { return length_; }
    const std::vector<Engine::Vector3>& Waypoints() const { return points_; }
    bool empty() const { return points_.empty(); }

private:
    float ParameterAtFraction(float fraction) const;

    PathType type_ = PathType::CatmullRom;
    std::vector<Engine::Vector3> points_; // the closing point appended for closed paths
    Engine::Vector3 before_{};            // hidden point before the first
    Engine::Vector3 after_{};             // hidden point after the last
    std::vector<float> lengths_;          // Catmull-Rom: length at sample k; linear: at waypoint k
    float length_ = 0;
};

} // namespace Tweening
