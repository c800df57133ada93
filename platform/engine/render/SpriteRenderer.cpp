/*
 * Turns a sprite into one textured quad, or up to nine when it is sliced and has borders. Draw
 * takes the rectangle from LocalBounds, carries its corners into the world and drops what cannot
 * be seen before asking for a picture. The projected size then decides which picture picture_ is
 * asked for, and both paths share the same paint.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Rect SpriteRenderer::LocalBounds() const {
    if (!sprite) return {};
    Rect b = sprite->bounds();
    // One side above zero is enough to use size for both, so (3, 0) gives a rectangle without
    // height, which Draw skips.
    if (drawMode == SpriteDrawMode::Sliced && (size.x > 0 || size.y > 0)) {
        Vector2 p = sprite->pivot;
        return {-p.x * size.x, -p.y * size.y, size.x, size.y};
    }
    return b;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite || color.a <= 0) return;
    const Rect b = LocalBounds();
    if (b.width <= 0 || b.height <= 0) return;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    // Flips mirror around the local origin, which is the pivot, so a sprite with an off-centre
    // pivot also changes sides.
    auto world = [&](float x, float y) { return m.MultiplyPoint3x4(Vector3{x * sx, y * sy, 0}); };

    Vector3 outer[4] = {world(b.xMin(), b.yMin()), world(b.xMin(), b.yMax()), world(b.xMax(), b.yMax()),
                        world(b.xMax(), b.yMin())};
    // Off-screen quads cost nothing, not even a rasterised picture.
    Vector2 px[4];
    // If a corner cannot be projected, its pixel position is no use for the clip test, so the quad
    // goes on undiscarded.
    bool front = true;
    for (int i = 0; i < 4; ++i)
        front &= ctx.WorldToPixels(outer[i], px[i]);
    if (front) {
        float x0 = std::min({px[0].x, px[1].x, px[2].x, px[3].x}),
              x1 = std::max({px[0].x, px[1].x, px[2].x, px[3].x});
        float y0 = std::min({px[0].y, px[1].y, px[2].y, px[3].y}),
              y1 = std::max({px[0].y, px[1].y, px[2].y, px[3].y});
        const IntRect& c = ctx.raster().clip();
        if (x1 < c.x || y1 < c.y || x0 > c.x + c.w || y0 > c.y + c.h) return;
    }
    Vector2 drawn = ctx.ProjectedSize(outer);
    if (drawn.x < 0.5f && drawn.y < 0.5f) return;
    // Flat on the screen (no perspective across it) as DrawWorldQuad decides it.
    bool flat = true;
    {
        const float w0 = ctx.WorldToClip(outer[0]).w;
        for (int i = 1; i < 4; ++i)
            flat &= std::fabs(ctx.WorldToClip(outer[i]).w - w0) <= 1e-5f * std::fabs(w0);
    }

    Paint paint;
    paint.tint = color;
    ApplyMaterial(paint);

    const bool sliced = drawMode == SpriteDrawMode::Sliced && sprite->HasBorder();
    if (!sliced) {
        TexturePtr tex = picture_.For(*sprite, drawn.x, drawn.y, flat);
        if (!tex) return;
        ctx.DrawWorldQuad(outer, *tex,
                          {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())}, paint);
        return;
    }

    // Nine slices: the picture is rasterised at the on-screen scale of its own size, so the
    // corners keep their pixels and only the edges and centre stretch.
    const Vector2 own = sprite->size();
    const float ppu = sprite->pixelsPerUnit;
    // Pixels per unit on screen times the sprite's own size in units: 600 pixels across 3 units,
    // for a sprite 1 unit wide, asks for 200.
    const float scaleX = drawn.x / b.width * (own.x / ppu), scaleY = drawn.y / b.height * (own.y / ppu);
    TexturePtr tex = picture_.For(*sprite, scaleX, scaleY, flat);
    if (!tex) return;
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const Vector4 bd = sprite->border; // left, bottom, right, top in own pixels
    float l = bd.x / ppu, r = bd.z / ppu, bo = bd.y / ppu, t = bd.w / ppu;
    // Borders wider than the quad shrink in proportion: two of 1 unit in a width of 1 become 0.5
    // each, and the empty middle column is skipped below.
    if (l + r > b.width) {
        float k = b.width / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > b.height) {
        float k = b.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const float xs[4] = {b.xMin(), b.xMin() + l, b.xMax() - r, b.xMax()};
    const float ys[4] = {b.yMin(), b.yMin() + bo, b.yMax() - t, b.yMax()};
    // Texture cuts use the unshrunk borders, scaled to the raster: 20 of 100 own pixels become 40
    // of 200 texels.
    const float txs[4] = {0, bd.x * tw / own.x, tw - bd.z * tw / own.x, tw};
    const float tys[4] = {th, th - bd.y * th / own.y, bd.w * th / own.y, 0}; // texel rows run downwards
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            Vector3 q[4] = {world(xs[i], ys[j]), world(xs[i], ys[j + 1]), world(xs[i + 1], ys[j + 1]),
                            world(xs[i + 1], ys[j])};
            // ys climbs while tys falls, so the upper cut, tys[j + 1], is where the source starts.
            Rect src{txs[i], tys[j + 1], txs[i + 1] - txs[i], tys[j] - tys[j + 1]};
            if (src.width <= 0 || src.height <= 0) continue;
            ctx.DrawWorldQuad(q, *tex, src, paint);
        }
}

} // namespace Engine
