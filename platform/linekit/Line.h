#pragma once
// A line of segments of a given radius (half width) in the x/y plane, with round caps and round
// joints between joined segments. Segments are collected, then Apply() turns them into a mesh.
#include "engine/core/Math.h"
#include "linekit/LineMesh.h"

#include <vector>

namespace LineKit {

struct LineSegment {
    Engine::Vector3 start;
    Engine::Vector3 end;
    float radius = 0.05f;
    // Continues the previous segment with a round joint when it starts where that one ends;
    // otherwise the segment begins a new run with caps of its own.
    bool joinPrevious = true;
};

class Line {
public:
    Line() = default;
    // Initial points, as a line authored in a scene has: joined segments through them.
    Line(const std::vector<Engine::Vector3>& points, float radius);

    // Forgets every segment, initial points included.
    void Clear();
    void AddSegment(Engine::Vector3 start, Engine::Vector3 end, float radius, bool joinPrevious = true);
    // Clear, then joined segments through `points`.
    void SetPoints(const std::vector<Engine::Vector3>& points, float radius);
    const std::vector<LineSegment>& Segments() const { return segments_; }

    Engine::Color color = Engine::Color::white();
    // Straight pieces a full circle is split into; arcs of caps and joints use as many of
    // them as their angle needs (at least 4 per circle).
    int roundSegments = 16;

    // Rebuilds the mesh from the segments.
    void Apply();
    const LineMesh& Mesh() const { return mesh_; }
    // True when segments changed since the last Apply.
    bool NeedsApply() const { return dirty_; }

private:
    std::vector<LineSegment> segments_;
    LineMesh mesh_;
    bool dirty_ = false;
};

} // namespace LineKit
