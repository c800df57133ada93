#pragma once
// The triangles of a drawn line, ready for a renderer: positions with colours, and indices
// in threes (counter-clockwise seen from +z).
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace LineKit {

struct LineVertex {
    Engine::Vector3 position;
    Engine::Color color;
};

struct LineMesh {
    std::vector<LineVertex> vertices;
    std::vector<uint32_t> indices;

    bool Empty() const { return indices.empty(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // The x/y extent of the vertices; a zero rectangle when empty.
    Engine::Rect Bounds() const {
        if (vertices.empty()) return {};
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (const LineVertex& v : vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace LineKit
