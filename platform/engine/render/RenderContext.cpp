/*
 * Turns world-space quads and triangles into pixel-space draws for raster_, and picks the texture
 * kept for a sprite at its drawn size. SetCamera comes first, since the matrix it stores feeds
 * each projection that follows. Corners go to clip space, are cut against the near and far planes
 * where needed, and only then are divided by w and flipped to a top-left origin. Level, upright
 * quads of constant depth end as a plain image draw; the rest go out as indexed triangles that
 * carry w.
 */
#include "engine/render/RenderContext.h"

#include "engine/render/SvgCache.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {
struct ClipVertex {
    Vector4 p;
    float u, v;
    Color c;
};

// Works on clip coordinates before the divide by w, where position, u, v and colour all vary
// linearly along an edge, so one t serves them all.
ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {{a.p.x + (b.p.x - a.p.x) * t, a.p.y + (b.p.y - a.p.y) * t, a.p.z + (b.p.z - a.p.z) * t,
             a.p.w + (b.p.w - a.p.w) * t},
            a.u + (b.u - a.u) * t,
            a.v + (b.v - a.v) * t,
            Color::LerpUnclamped(a.c, b.c, t)};
}

// A small convex polygon; a quad or triangle cut by two planes never exceeds 6 corners.
struct Polygon {
    ClipVertex v[8];
    int n = 0;
    // Corners past the eighth are dropped silently, which keeps the write inside the array.
    void Add(const ClipVertex& c) {
        if (n < 8) v[n++] = c;
    }
};

// Keeps the part of a convex polygon in front of the near plane and before the far plane.
void ClipPolygon(Polygon& poly) {
    // Each pass walks the edges against one plane and keeps the corner order. A corner exactly on
    // the plane counts as inside. Fewer than three corners on return means nothing is left to
    // draw, so callers test n.
    for (int plane = 0; plane < 2; ++plane) {
        auto dist = [plane](const ClipVertex& v) { return plane == 0 ? v.p.z + v.p.w : v.p.w - v.p.z; };
        Polygon out;
        for (int i = 0; i < poly.n; ++i) {
            const ClipVertex& a = poly.v[i];
            const ClipVertex& b = poly.v[(i + 1) % poly.n];
            float da = dist(a), db = dist(b);
            if (da >= 0) out.Add(a);
            // The signs differ here, so da - db cannot be zero. With da = 1 and db = -3, t is
            // 0.25: the cut lies a quarter of the way from a to b.
            if ((da >= 0) != (db >= 0)) out.Add(Mix(a, b, da / (da - db)));
        }
        poly = out;
        if (poly.n < 3) return;
    }
}

// x and y are not tested, so a corner off to the side still counts as inside. A point with z = w =
// 0 passes both plane tests; the test on w rejects it before the divide.
bool Inside(const Vector4& p) {
    return p.z + p.w >= 0 && p.w - p.z >= 0 && p.w > 1e-6f;
}
} // namespace

void RenderContext::SetCamera(const Camera* camera) {
    camera_ = camera;
    // Without a camera, world coordinates are taken as clip coordinates with w = 1, so -1 to 1
    // spans the frame.
    if (!camera) {
        viewProj_ = Matrix4x4::identity();
        viewport_ = {0, 0, frameWidth(), frameHeight()};
        return;
    }
    viewProj_ = camera->projectionMatrix() * camera->worldToCameraMatrix();
    Rect pr = camera->pixelRect(); // bottom-left origin
    // Both edges are rounded, not the width, so two camera rects that meet at x = 100.4 both round
    // to 100 and leave no gap or overlap.
    int x0 = static_cast<int>(std::lround(pr.x)), x1 = static_cast<int>(std::lround(pr.x + pr.width));
    int top = frameHeight() - static_cast<int>(std::lround(pr.y + pr.height));
    int bottom = frameHeight() - static_cast<int>(std::lround(pr.y));
    viewport_ = IntRect{x0, top, x1 - x0, bottom - top}.Intersect({0, 0, frameWidth(), frameHeight()});
}

Vector4 RenderContext::WorldToClip(Vector3 w) const {
    return viewProj_ * Vector4{w.x, w.y, w.z, 1};
}

// Needs a non-zero w. Without a camera on an 800 x 600 frame, clip (0, 0.5, 0, 1) gives sx = 400
// and sy = 450 from the bottom, returned as y = 150.
Vector2 RenderContext::ClipToPixels(Vector4 c) const {
    float iw = 1.0f / c.w;
    // The camera's full pixel rect (not the clipped viewport) maps NDC.
    Rect pr = camera_ ? camera_->pixelRect()
                      : Rect{0, 0, static_cast<float>(frameWidth()), static_cast<float>(frameHeight())};
    float sx = pr.x + (c.x * iw + 1.0f) * 0.5f * pr.width;
    float sy = pr.y + (c.y * iw + 1.0f) * 0.5f * pr.height;
    return {sx, static_cast<float>(frameHeight()) - sy};
}

// False leaves out untouched. Only w is tested, so a true result may still lie outside the
// viewport or the depth range.
bool RenderContext::WorldToPixels(Vector3 world, Vector2& out) const {
    Vector4 c = WorldToClip(world);
    if (c.w <= 1e-6f) return false;
    out = ClipToPixels(c);
    return true;
}

// Corners run bottom left, top left, top right, bottom right, and src is in texels.
void RenderContext::DrawQuadPixels(const Vector2 c[4], const Texture& tex, const Rect& src,
                                   const Paint& paint) {
    const float eps = 1e-3f;
    const Vector2 &bl = c[0], &tl = c[1], &tr = c[2], &br = c[3];
    // A quad turned by a quarter fails this test as well, because its left edge is then level, and
    // goes to the triangles.
    if (std::fabs(bl.x - tl.x) < eps && std::fabs(br.x - tr.x) < eps && std::fabs(bl.y - br.y) < eps &&
        std::fabs(tl.y - tr.y) < eps) {
        Rect dst{std::min(bl.x, br.x), std::min(tl.y, bl.y), std::fabs(br.x - bl.x), std::fabs(bl.y - tl.y)};
        // Taking the smaller coordinates for dst loses the corner order, so mirroring is passed on
        // separately. Pixel y grows downwards, hence a top below the bottom means upside down.
        raster_->DrawImage(tex, src, dst, paint, br.x<bl.x, tl.y> bl.y);
        return;
    }
    float iw = 1.0f / static_cast<float>(tex.width()), ih = 1.0f / static_cast<float>(tex.height());
    float u0 = src.x * iw, u1 = (src.x + src.width) * iw, v0 = src.y * ih, v1 = (src.y + src.height) * ih;
    RasterVertex v[4] = {{bl.x, bl.y, 1, u0, v1, Color::white()},
                         {tl.x, tl.y, 1, u0, v0, Color::white()},
                         {tr.x, tr.y, 1, u1, v0, Color::white()},
                         {br.x, br.y, 1, u1, v1, Color::white()}};
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    raster_->DrawTriangles(&tex, v, idx, 6, paint);
}

void RenderContext::DrawWorldQuad(const Vector3 corners[4], const Texture& tex, const Rect& src,
                                  const Paint& paint) {
    Vector4 clip[4];
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        clip[i] = WorldToClip(corners[i]);
        all &= Inside(clip[i]);
    }
    float iw = 1.0f / static_cast<float>(tex.width()), ih = 1.0f / static_cast<float>(tex.height());
    float u0 = src.x * iw, u1 = (src.x + src.width) * iw, v0 = src.y * ih, v1 = (src.y + src.height) * ih;
    if (all) {
        // With equal w the texture maps linearly over the screen, so the flat path loses nothing.
        // The tolerance is relative to w, which makes it hold alike near and far.
        float w0 = clip[0].w;
        bool flat = true;
        for (int i = 1; i < 4; ++i)
            flat &= std::fabs(clip[i].w - w0) <= 1e-5f * std::fabs(w0);
        if (flat) {
            Vector2 px[4];
            for (int i = 0; i < 4; ++i)
                px[i] = ClipToPixels(clip[i]);
            DrawQuadPixels(px, tex, src, paint);
            return;
        }
    }
    Polygon poly;
    poly.Add({clip[0], u0, v1, Color::white()});
    poly.Add({clip[1], u0, v0, Color::white()});
    poly.Add({clip[2], u1, v0, Color::white()});
    poly.Add({clip[3], u1, v1, Color::white()});
    if (!all) ClipPolygon(poly);
    if (poly.n < 3) return;
    RasterVertex rv[8];
    // A fan over at most 8 corners has 6 triangles, hence 18 indices.
    uint32_t idx[18];
    size_t n = static_cast<size_t>(poly.n), ni = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector2 p = ClipToPixels(poly.v[i].p);
        rv[i] = {p.x, p.y, poly.v[i].p.w, poly.v[i].u, poly.v[i].v, Color::white()};
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        idx[ni++] = 0;
        idx[ni++] = static_cast<uint32_t>(i);
        idx[ni++] = static_cast<uint32_t>(i + 1);
    }
    raster_->DrawTriangles(&tex, rv, idx, ni, paint);
}

void RenderContext::DrawWorldTriangles(const Vector3* positions, const Color* colors, const Vector2* uvs,
                                       size_t vertexCount, const uint32_t* indices, size_t indexCount,
                                       const Texture* tex, const Paint& paint) {
    std::vector<Vector4> clip(vertexCount);
    std::vector<RasterVertex> rv(vertexCount);
    std::vector<uint8_t> inside(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        clip[i] = WorldToClip(positions[i]);
        inside[i] = Inside(clip[i]);
        // Corners that fail Inside get a placeholder position. It is never drawn: a triangle
        // touching one is rebuilt from clip, taking only u, v and colour from rv.
        Vector2 p = inside[i] ? ClipToPixels(clip[i]) : Vector2{};
        rv[i] = {p.x,
                 p.y,
                 clip[i].w,
                 uvs ? uvs[i].x : 0.0f,
                 uvs ? uvs[i].y : 0.0f,
                 colors ? colors[i] : Color::white()};
    }
    std::vector<uint32_t> keep;
    keep.reserve(indexCount);
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // The limit is the caller's vertex count, not rv.size(), which grows as cut triangles are
        // added. An index past it drops the whole triangle.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        if (inside[a] && inside[b] && inside[c]) {
            keep.insert(keep.end(), {a, b, c});
            continue;
        }
        // A triangle crossing the near or far plane is cut there.
        Polygon poly;
        poly.Add({clip[a], rv[a].u, rv[a].v, rv[a].color});
        poly.Add({clip[b], rv[b].u, rv[b].v, rv[b].color});
        poly.Add({clip[c], rv[c].u, rv[c].v, rv[c].color});
        ClipPolygon(poly);
        if (poly.n < 3) continue;
        // Taken before the new corners are appended. A cut leaving four corners yields (base, base
        // + 1, base + 2) and (base, base + 2, base + 3).
        uint32_t base = static_cast<uint32_t>(rv.size());
        for (int i = 0; i < poly.n; ++i) {
            const ClipVertex& v = poly.v[i];
            Vector2 p = ClipToPixels(v.p);
            rv.push_back({p.x, p.y, v.p.w, v.u, v.v, v.c});
        }
        for (uint32_t i = 1; i + 1 < static_cast<uint32_t>(poly.n); ++i)
            keep.insert(keep.end(), {base, base + i, base + i + 1});
    }
    if (!keep.empty()) raster_->DrawTriangles(tex, rv.data(), keep.data(), keep.size(), paint);
}

namespace {
// How far a kept picture may be from the drawn size (texels per pixel); large pictures cost
// more to rasterise again and may stray further.
bool NearEnough(const Texture& t, float w, float h) {
    const float kx = static_cast<float>(t.width()) / std::max(w, 1.0f);
    const float ky = static_cast<float>(t.height()) / std::max(h, 1.0f);
    const bool large = static_cast<double>(t.width()) * t.height() > 1024.0 * 1024.0;
    const float lo = large ? 0.75f : 0.87f, hi = large ? 1.33f : 1.15f;
    return kx >= lo && kx <= hi && ky >= lo && ky <= hi;
}
} // namespace

TexturePtr HeldPicture::For(const Sprite& sprite, float w, float h, bool flat) {
    const bool gathering = SvgCache::gathering();
    const bool settled = sizes_.Settled(w, h, gathering);
    const int iw = std::max(1, static_cast<int>(std::lround(w))),
              ih = std::max(1, static_cast<int>(std::lround(h)));
    if (sprite_ == &sprite) {
        // The lock fails once the picture has been released elsewhere, and the code then falls
        // through to a new request.
        if (TexturePtr held = texture_.lock()) {
            // A flat picture at a settled size must have been made for exactly this rounded size;
            // in the other cases a near one will do.
            const bool keep = (settled && exact_ && width_ == iw && height_ == ih) ||
                              ((!flat || !settled) && NearEnough(*held, w, h));
            if (keep) {
                SvgCache::HoldForFrame(held);
                return held;
            }
        }
    }
    TexturePtr t = sprite.TextureFor(w, h, settled);
    if (gathering) return t; // the frame proper asks again
    sprite_ = &sprite;
    texture_ = t;
    width_ = iw;
    height_ = ih;
    // A picture requested before the size settled is never taken as exact, so a flat sprite asks
    // again once it settles.
    exact_ = settled;
    SvgCache::HoldForFrame(t);
    return t;
}

// Takes corners in the same order as DrawWorldQuad and returns the longer of each pair of opposite
// edges: a bottom of 200 pixels and a top of 150 give a width of 200. One corner that cannot be
// projected gives up the whole measurement.
Vector2 RenderContext::ProjectedSize(const Vector3 corners[4]) const {
    Vector2 p[4];
    for (int i = 0; i < 4; ++i)
        if (!WorldToPixels(corners[i], p[i])) return {};
    float w = std::max((p[3] - p[0]).magnitude(), (p[2] - p[1]).magnitude());
    float h = std::max((p[1] - p[0]).magnitude(), (p[2] - p[3]).magnitude());
    return {w, h};
}

} // namespace Engine
