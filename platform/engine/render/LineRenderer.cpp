/*
 * Turns a list of points into coloured triangles, or passes on a mesh supplied by the caller, and
 * hands them to the render context. BuildMesh makes one quad per segment and adds discs at joins
 * and ends; Draw then moves the result to world space if needed and paints it. The ribbon is
 * widened in the X-Y plane only, with z carried along from the points.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void LineRenderer::SetPositionCount(int n) {
    points_.resize(static_cast<size_t>(std::max(0, n)));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    // An index out of range is ignored; SetPositionCount has to make room first.
    if (index >= 0 && index < positionCount()) points_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
    points_ = points;
}

void LineRenderer::SetMesh(std::vector<Vector3> positions, std::vector<Color> colors,
                           std::vector<uint32_t> indices) {
    meshPositions_ = std::move(positions);
    meshColors_ = std::move(colors);
    // Leaves exactly one colour per position, because drawing passes only the position count:
    // missing colours become white and surplus ones are dropped.
    meshColors_.resize(meshPositions_.size(), Color::white());
    meshIndices_ = std::move(indices);
    customMesh_ = true;
}

void LineRenderer::ClearMesh() {
    customMesh_ = false;
    meshPositions_.clear();
    meshColors_.clear();
    meshIndices_.clear();
}

void LineRenderer::BuildMesh(std::vector<Vector3>& pos, std::vector<Color>& col,
                             std::vector<uint32_t>& idx) const {
    pos.clear();
    col.clear();
    idx.clear();
    if (customMesh_) {
        pos = meshPositions_;
        col = meshColors_;
        idx = meshIndices_;
        return;
    }
    std::vector<Vector3> pts = points_;
    // Repeating the first point makes the closing segment an ordinary one. Two points are left
    // open, as closing them would just retrace the same segment.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + Vector3::Distance(pts[i - 1], pts[i]);
    // When all points coincide the length is zero, and dividing by 1 keeps width and colour at
    // their start values.
    const float total = along.back() > 0 ? along.back() : 1.0f;
    auto widthAt = [&](size_t i) {
        // Gives half the width, since it is applied to both sides: widths 2 and 0 with multiplier
        // 1 give 0.5 at the midpoint.
        return Mathf::LerpUnclamped(startWidth, endWidth, along[i] / total) * widthMultiplier * 0.5f;
    };
    auto colorAt = [&](size_t i) { return Color::LerpUnclamped(startColor, endColor, along[i] / total); };
    auto fan = [&](Vector3 c, float r, Color colour, float a0, float a1, int steps) {
        uint32_t base = static_cast<uint32_t>(pos.size());
        pos.push_back(c);
        col.push_back(colour);
        for (int k = 0; k <= steps; ++k) {
            float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(steps);
            pos.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r, c.z});
            col.push_back(colour);
            // Rim vertex k sits at base + 1 + k, so each triangle joins the centre to the previous
            // and current rim vertices. The first rim vertex has no predecessor.
            if (k > 0)
                idx.insert(idx.end(),
                           {base, base + static_cast<uint32_t>(k), base + static_cast<uint32_t>(k + 1)});
        }
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector3 a = pts[i], b = pts[i + 1];
        Vector2 d{b.x - a.x, b.y - a.y};
        float len = d.magnitude();
        // Also skips segments that run only along z, whose X-Y normal would need a division by
        // zero.
        if (len < 1e-6f) continue;
        // The direction turned a quarter turn left: (3, 0) gives (0, 1).
        Vector2 n{-d.y / len, d.x / len};
        float wa = widthAt(i), wb = widthAt(i + 1);
        uint32_t base = static_cast<uint32_t>(pos.size());
        pos.push_back({a.x + n.x * wa, a.y + n.y * wa, a.z});
        pos.push_back({a.x - n.x * wa, a.y - n.y * wa, a.z});
        pos.push_back({b.x - n.x * wb, b.y - n.y * wb, b.z});
        pos.push_back({b.x + n.x * wb, b.y + n.y * wb, b.z});
        col.insert(col.end(), {colorAt(i), colorAt(i), colorAt(i + 1), colorAt(i + 1)});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    const float pi = Mathf::PI;
    if (numCornerVertices > 0)
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            fan(pts[i], widthAt(i), colorAt(i), 0, 2 * pi, 8 + numCornerVertices * 2);
    // In a loop the first point is a join too, but the pass above skips both it and its copy at
    // the end.
    if (loop && numCornerVertices > 0 && pts.size() > 2)
        fan(pts[0], widthAt(0), colorAt(0), 0, 2 * pi, 8 + numCornerVertices * 2);
    if (numCapVertices > 0 && !loop) {
        fan(pts.front(), widthAt(0), colorAt(0), 0, 2 * pi, 8 + numCapVertices * 2);
        fan(pts.back(), widthAt(pts.size() - 1), colorAt(pts.size() - 1), 0, 2 * pi, 8 + numCapVertices * 2);
    }
}

void LineRenderer::Draw(RenderContext& ctx) {
    BuildMesh(scratchPositions_, scratchColors_, scratchIndices_);
    if (scratchIndices_.empty()) return;
    if (!useWorldSpace) {
        // The transform is applied after the ribbon is built, so in local space the object's scale
        // also changes the line's width. Custom meshes take the same path.
        const Matrix4x4& m = transform()->localToWorldMatrix();
        for (Vector3& p : scratchPositions_)
            p = m.MultiplyPoint3x4(p);
    }
    Paint paint;
    ApplyMaterial(paint);
    ctx.DrawWorldTriangles(scratchPositions_.data(), scratchColors_.data(), nullptr, scratchPositions_.size(),
                           scratchIndices_.data(), scratchIndices_.size(), nullptr, paint);
}

} // namespace Engine
