/*
 * Draws rectangles given in a transform's local space by taking their four corners through its
 * world matrix into frame pixels. Textured ones become quads; plain ones use a direct fill when
 * they stand square to the screen, and two triangles otherwise.
 */
#include "engine/ui/UIDrawContext.h"

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

#include <cmath>

namespace Engine {

Vector2 UIDrawContext::LocalToPixels(const Transform& t, Vector2 local) const {
    Vector3 w = t.localToWorldMatrix().MultiplyPoint3x4({local.x, local.y, 0});
    return ScreenToPixels({w.x, w.y});
}

float UIDrawContext::PixelsPerUnit(const Transform& t) {
    // Measures a transformed unit y vector, so turning about z leaves the result alone: a scale of
    // 2 gives 2 at any angle.
    Vector3 up = t.localToWorldMatrix().MultiplyVector({0, 1, 0});
    return std::sqrt(up.x * up.x + up.y * up.y);
}

void UIDrawContext::DrawLocalRect(const Transform& t, const Rect& r, const Texture& tex, const Rect& src,
                                  const Paint& paint) {
    Vector2 c[4] = {LocalToPixels(t, {r.xMin(), r.yMin()}), LocalToPixels(t, {r.xMin(), r.yMax()}),
                    LocalToPixels(t, {r.xMax(), r.yMax()}), LocalToPixels(t, {r.xMax(), r.yMin()})};
    DrawQuadPixels(c, tex, src, paint);
}

void UIDrawContext::FillLocalRect(const Transform& t, const Rect& r, const Paint& paint) {
    Vector2 c[4] = {LocalToPixels(t, {r.xMin(), r.yMin()}), LocalToPixels(t, {r.xMin(), r.yMax()}),
                    LocalToPixels(t, {r.xMax(), r.yMax()}), LocalToPixels(t, {r.xMax(), r.yMin()})};
    const float eps = 1e-3f;
    // The direct fill receives only the tint, so paint with effects must take the triangle path.
    if (!paint.HasEffects() && std::fabs(c[0].x - c[1].x) < eps && std::fabs(c[3].x - c[2].x) < eps &&
        std::fabs(c[0].y - c[3].y) < eps && std::fabs(c[1].y - c[2].y) < eps) {
        // Minimum and absolute difference keep the size positive when the transform mirrors the
        // rect.
        float x0 = std::fmin(c[0].x, c[3].x), y0 = std::fmin(c[0].y, c[1].y);
        raster().FillRect({x0, y0, std::fabs(c[3].x - c[0].x), std::fabs(c[0].y - c[1].y)}, paint.tint);
        return;
    }
    RasterVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {c[i].x, c[i].y, 1, 0, 0, Color::white()};
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    raster().DrawTriangles(nullptr, v, idx, 6, paint);
}

} // namespace Engine
