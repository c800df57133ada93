// Triangles filled edge to edge: each row's span between its edges (the same edge formula in
// every triangle that shares an edge, so seams stay closed), texture coordinates stepped
// perspective-correct in chunks, and the outline under which an opaque group hides the rest.
#include "engine/render/RasterDraws.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace Engine::Raster {

bool PrepareTriangle(TriDraw& t, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                     const Paint& paint, bool perspective, bool vertexColour) {
    for (const RasterVertex* v : {&a, &b, &c})
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) return false;
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 1e-9f)) return false;

    // Attributes as planes over the screen: f(x, y) = f0 + fx * (x - a.x) + fy * (y - a.y).
    float va[kN], vb[kN], vc[kN];
    auto load = [&](float* out, const RasterVertex& p) {
        float q = perspective ? 1.0f / p.w : 1.0f;
        out[kU] = p.u * q;
        out[kV] = p.v * q;
        out[kQ] = q;
        out[kR] = p.color.r;
        out[kG] = p.color.g;
        out[kB] = p.color.b;
        out[kA] = p.color.a;
    };
    load(va, a);
    load(vb, b);
    load(vc, c);
    const float inv = 1.0f / area;
    for (int k = 0; k < kN; ++k) {
        float db = vb[k] - va[k], dc = vc[k] - va[k];
        t.va[k] = va[k];
        t.gx[k] = (db * (c.y - a.y) - dc * (b.y - a.y)) * inv;
        t.gy[k] = (dc * (b.x - a.x) - db * (c.x - a.x)) * inv;
    }
    const RasterVertex* p[3] = {&a, &b, &c};
    std::sort(p, p + 3, [](const RasterVertex* l, const RasterVertex* r) { return l->y < r->y; });
    for (int i = 0; i < 3; ++i) {
        t.px[i] = p[i]->x;
        t.py[i] = p[i]->y;
    }
    auto slope = [&](int i, int j) {
        return t.py[j] != t.py[i] ? (t.px[j] - t.px[i]) / (t.py[j] - t.py[i]) : 0.0f;
    };
    t.slope02 = slope(0, 2);
    t.slope01 = slope(0, 1);
    t.slope12 = slope(1, 2);
    t.y0 = PixelEdge(t.py[0]);
    t.y1 = PixelEdge(t.py[2]);
    if (t.y1 <= t.y0) return false;
    t.ax = a.x;
    t.ay = a.y;
    t.perspective = perspective;
    t.vertexColour = vertexColour;
    const Color tint = paint.tint;
    t.solid =
        PremulColour(Color(a.color.r * tint.r, a.color.g * tint.g, a.color.b * tint.b, a.color.a * tint.a));
    t.shader = PixelShader(Paint{paint.tint * a.color, paint.grey, paint.silhouette, paint.silhouetteColor,
                                 paint.shinePosition, paint.shineWidth, paint.shineColor});
    return true;
}

namespace {

// The same formula for an edge in every triangle that shares it (from its upper end, with
// the slope worked out the same way) keeps seams closed.
inline float EdgeX(float tx, float ty, float slope, float yc) {
    return tx + (yc - ty) * slope;
}

// Whether any texel of rows [ry0, ry1] and columns [cx0, cx1] is not clear.
bool AnyVisible(const Texture& tex, int cx0, int cx1, int ry0, int ry1) {
    for (int r = ry0; r <= ry1; ++r) {
        const Texture::RowExtent& e = tex.rowExtent(r);
        if (e.visibleBegin <= cx1 && e.visibleEnd > cx0) return true;
    }
    return false;
}

// `n` pixels of a triangle span from 16.16 texel coordinates (fu, fv) stepping (du, dv).
void SampledRun(const TriGroup& g, const TriDraw& tri, uint32_t* d, int n, int32_t fu, int32_t fv, int32_t du,
                int32_t dv) {
    const Texture& tex = *g.tex;
    const Sampler sampler{tex, 0, 0, tex.width() - 1, tex.height() - 1};
    const int tw = tex.width(), th = tex.height();
    const PixelShader& shader = tri.shader;
    const bool add = g.paint.additive;
    if (!VectorPaint(add, shader)) {
        for (int k = 0; k < n; ++k, fu += du, fv += dv) {
            uint32_t texel = sampler.Bilinear(fu, fv);
            if ((texel >> 24) == 0) continue;
            float pu = (static_cast<float>(fu) / 65536.0f + 0.5f) / static_cast<float>(tw);
            float pv = (static_cast<float>(fv) / 65536.0f + 0.5f) / static_cast<float>(th);
            d[k] = Blend(shader.Shade(texel, pu, pv), d[k], add);
        }
        return;
    }
    const BlendMode mode = ModeOf(add, shader);
    // Pixels whose 2 x 2 taps are all inside the texture take the vector loops; the few at
    // the edges clamp one by one.
    int i0 = 0, i1 = 0;
    if (sampler.argb) {
        const int64_t lu = fu + static_cast<int64_t>(du) * (n - 1),
                      lv = fv + static_cast<int64_t>(dv) * (n - 1);
        const int64_t umax = static_cast<int64_t>(tw - 1) << 16, vmax = static_cast<int64_t>(th - 1) << 16;
        if (fu >= 0 && lu >= 0 && fu < umax && lu < umax && fv >= 0 && lv >= 0 && fv < vmax && lv < vmax) {
            i1 = n; // both ends inside, so is everything between
        } else {
            int a0, a1, b0, b1;
            StepsBetween(fu, du, 0, umax, n, a0, a1);
            StepsBetween(fv, dv, 0, vmax, n, b0, b1);
            i0 = std::max(a0, b0);
            i1 = std::min(a1, b1);
            if (i1 <= i0) i0 = i1 = 0;
        }
    }
    auto edge = [&](int k0, int k1) {
        for (int k = k0; k < k1; ++k) {
            const uint32_t texel = sampler.Bilinear(static_cast<int32_t>(fu + static_cast<int64_t>(du) * k),
                                                    static_cast<int32_t>(fv + static_cast<int64_t>(dv) * k));
            if (texel) PutPixel(d + k, texel, shader, mode);
        }
    };
    edge(0, i0);
    edge(i1, n);
    if (i1 <= i0) return;
    const int32_t u0 = static_cast<int32_t>(fu + static_cast<int64_t>(du) * i0);
    const int32_t v0 = static_cast<int32_t>(fv + static_cast<int64_t>(dv) * i0);
    const int m = i1 - i0;
    uint32_t* dp = d + i0;
    if (dv == 0 && std::abs(du) <= 2 * 65536) {
        // Along a texel row (a camera turned only up or down sees the rows level): the two
        // rows blended once, then two taps a pixel; pixels over clear texels are skipped.
        const int iy = v0 >> 16;
        const uint32_t wy = (static_cast<uint32_t>(v0) >> 8) & 255;
        const Texture::RowExtent &e0 = tex.rowExtent(iy), &e1 = tex.rowExtent(iy + 1);
        int vb = INT_MAX, ve = INT_MIN;
        if (e0.visibleBegin < e0.visibleEnd) {
            vb = e0.visibleBegin;
            ve = e0.visibleEnd;
        }
        if (e1.visibleBegin < e1.visibleEnd) {
            vb = std::min(vb, e1.visibleBegin);
            ve = std::max(ve, e1.visibleEnd);
        }
        if (vb >= ve) return;
        int k0, k1;
        StepsWithin(u0, du, true, (static_cast<int64_t>(vb) - 1) * 65536, true,
                    static_cast<int64_t>(ve) * 65536, m, k0, k1);
        if (k0 >= k1) return;
        const int32_t ua = static_cast<int32_t>(u0 + static_cast<int64_t>(du) * k0);
        const int32_t ub = static_cast<int32_t>(u0 + static_cast<int64_t>(du) * (k1 - 1));
        const int lo = std::min(ua, ub) >> 16, hi = (std::max(ua, ub) >> 16) + 1;
        const uint32_t* r0 = sampler.argb + static_cast<size_t>(iy) * tw;
        const uint32_t* line =
            BlendedLine(r0, r0 + tw, lo, hi, 0, tw - 1, wy, iy + 2 < th ? r0 + 2 * tw : nullptr);
        WithMode(mode, [&](auto md) {
            TapRun<decltype(md)::value>(dp + k0, k1 - k0, line, ua - (lo << 16), du, shader);
        });
        return;
    }
    // Pieces over clear parts of the picture draw nothing.
    constexpr int kPiece = 32;
    for (int k = 0; k < m; k += kPiece) {
        const int p = std::min(kPiece, m - k);
        const int32_t ua = static_cast<int32_t>(u0 + static_cast<int64_t>(du) * k);
        const int32_t va = static_cast<int32_t>(v0 + static_cast<int64_t>(dv) * k);
        const int32_t ub = static_cast<int32_t>(ua + static_cast<int64_t>(du) * (p - 1));
        const int32_t vb = static_cast<int32_t>(va + static_cast<int64_t>(dv) * (p - 1));
        const int ry0 = std::min(va, vb) >> 16, ry1 = (std::max(va, vb) >> 16) + 1;
        if (ry1 - ry0 <= 8 &&
            !AnyVisible(tex, std::min(ua, ub) >> 16, (std::max(ua, ub) >> 16) + 1, ry0, ry1))
            continue;
        WithMode(mode, [&](auto md) {
            FilterRun<decltype(md)::value>(dp + k, p, sampler.argb, tw, ua, va, du, dv, shader);
        });
    }
}

// One span of a textured triangle without vertex colours. [xs, xe) is the whole span and
// [x0, x1) the part drawn. Texture coordinates are exact at the ends of chunks and stepped
// linearly in between (one division per chunk instead of per pixel); chunks lie on a grid
// aligned to the frame and are cut only by the span's own ends, so where a clip cuts the span
// never moves a coordinate. Chunks are as long as the row's perspective allows (a quad seen
// square on is one chunk), and at least 16 pixels.
void TexturedSpan(const TriGroup& g, const TriDraw& tri, uint32_t* row, float yc, int xs, int xe,
                  const Span* spans, int count) {
    const float dy = yc - tri.ay;
    const float bu = tri.va[kU] + tri.gy[kU] * dy, bv = tri.va[kV] + tri.gy[kV] * dy,
                bq = tri.va[kQ] + tri.gy[kQ] * dy;
    auto coords = [&](float x, float& u, float& v) {
        const float dx = x + 0.5f - tri.ax;
        u = (bu + tri.gx[kU] * dx) * g.tw;
        v = (bv + tri.gx[kV] * dx) * g.th;
        if (tri.perspective) {
            const float iq = 1.0f / (bq + tri.gx[kQ] * dx);
            u *= iq;
            v *= iq;
        }
    };
    struct Point {
        float u, v;
        int32_t fu, fv;
    };
    auto eval = [&](int x) {
        Point p;
        coords(static_cast<float>(x), p.u, p.v);
        p.fu = ToFixed(p.u - 0.5f);
        p.fv = ToFixed(p.v - 0.5f);
        return p;
    };
    const int width = xe - xs;
    int chunk = 1 << 30;
    if (tri.perspective) {
        // The middle of the span against the middle of its ends (in texels): the error of a
        // linear step grows with the square of its length.
        float ua, va, ub, vb, um, vm;
        coords(static_cast<float>(xs), ua, va);
        coords(static_cast<float>(xe), ub, vb);
        coords(0.5f * static_cast<float>(xs + xe), um, vm);
        const float err = std::max(std::fabs((ua + ub) * 0.5f - um), std::fabs((va + vb) * 0.5f - vm));
        const float limit = 1.0f / 64;
        if (!(err < limit)) {
            chunk = kChunk;
            const float w = static_cast<float>(width);
            while (chunk < 1024 && err * (2.0f * chunk / w) * (2.0f * chunk / w) < limit)
                chunk *= 2;
        }
    }
    auto chunkStart = [&](int x) { return chunk >= (1 << 30) ? xs : std::max(xs, x & ~(chunk - 1)); };
    auto chunkEnd = [&](int x) { return chunk >= (1 << 30) ? xe : std::min(xe, (x & ~(chunk - 1)) + chunk); };
    // The chunk last worked out is kept: consecutive spans usually share it.
    int c0 = INT_MIN, c1 = INT_MIN;
    Point p0{}, p1{};
    int32_t du = 0, dv = 0;
    for (int sp = 0; sp < count; ++sp) {
        const int x0 = std::max(xs, spans[sp].x0), x1 = std::min(xe, spans[sp].x1);
        for (int x = x0; x < x1;) {
            if (x >= c1 || x < c0) {
                const int n0 = chunkStart(x), n1 = chunkEnd(x);
                if (n0 == c1) {
                    p0 = p1;
                } else {
                    p0 = eval(n0);
                }
                p1 = eval(n1);
                c0 = n0;
                c1 = n1;
                const float inv = 1.0f / static_cast<float>(c1 - c0);
                du = static_cast<int32_t>((static_cast<float>(p1.fu) - static_cast<float>(p0.fu)) * inv);
                dv = static_cast<int32_t>((static_cast<float>(p1.fv) - static_cast<float>(p0.fv)) * inv);
            }
            const int end = std::min(c1, x1);
            SampledRun(g, tri, row + x, end - x,
                       static_cast<int32_t>(p0.fu + static_cast<int64_t>(du) * (x - c0)),
                       static_cast<int32_t>(p0.fv + static_cast<int64_t>(dv) * (x - c0)), du, dv);
            x = end;
        }
    }
}

} // namespace

void RunTriangles(const Target& t, const TriGroup& g, const TriDraw* tris, int ya, int yb, const Span* spans,
                  int count) {
    const Texture* tex = g.tex;
    for (size_t i = 0; i < g.count; ++i) {
        const TriDraw& tri = tris[g.first + i];
        const int r0 = std::max(ya, tri.y0), r1 = std::min(yb, tri.y1);
        for (int y = r0; y < r1; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            float xl = EdgeX(tri.px[0], tri.py[0], tri.slope02, yc);
            float xs = yc < tri.py[1] ? EdgeX(tri.px[0], tri.py[0], tri.slope01, yc)
                                      : EdgeX(tri.px[1], tri.py[1], tri.slope12, yc);
            if (xs < xl) std::swap(xs, xl);
            const int s0 = PixelEdge(xl), s1 = PixelEdge(xs);
            if (s1 <= s0 || s1 <= spans[0].x0 || s0 >= spans[count - 1].x1) continue;
            uint32_t* row = t.Row(y);
            int drawn = 0;
            for (int sp = 0; sp < count; ++sp)
                drawn += std::max(0, std::min(s1, spans[sp].x1) - std::max(s0, spans[sp].x0));
            t.stats->pixels += drawn;
            if (tex) t.stats->filteredPixels += drawn;
            const PixelShader& shader = tri.shader;
            if (!tex && !tri.vertexColour && !shader.effects && !g.paint.additive) {
                for (int sp = 0; sp < count; ++sp) {
                    const int x0 = std::max(s0, spans[sp].x0), x1 = std::min(s1, spans[sp].x1);
                    if (x0 < x1) RowSolid(row + x0, x1 - x0, tri.solid);
                }
                continue;
            }
            if (tex && !tri.vertexColour) {
                if (g.plain && !shader.effects) {
                    // A plain picture filters to its own colour: a fill.
                    const uint32_t c =
                        shader.mult.identity ? g.plainTexel : ApplyMult(g.plainTexel, shader.mult);
                    for (int sp = 0; sp < count; ++sp) {
                        const int x0 = std::max(s0, spans[sp].x0), x1 = std::min(s1, spans[sp].x1);
                        if (x0 >= x1) continue;
                        g.paint.additive ? RowSolidAdd(row + x0, x1 - x0, c) : RowSolid(row + x0, x1 - x0, c);
                    }
                    continue;
                }
                TexturedSpan(g, tri, row, yc, s0, s1, spans, count);
                continue;
            }
            // Such draws are never cut into several spans.
            const int x0 = std::max(s0, spans[0].x0), x1 = std::min(s1, spans[0].x1);
            if (x1 <= x0) continue;
            // Vertex colours (or light): every attribute stepped per pixel.
            const float dx0 = static_cast<float>(x0) + 0.5f - tri.ax, dy = yc - tri.ay;
            auto at = [&](int k) { return tri.va[k] + tri.gx[k] * dx0 + tri.gy[k] * dy; };
            float u = at(kU), v = at(kV), q = at(kQ), r = at(kR), gg = at(kG), bl = at(kB), al = at(kA);
            std::optional<Sampler> sampler;
            if (tex) sampler.emplace(Sampler{*tex, 0, 0, tex->width() - 1, tex->height() - 1});
            const Color tint = g.paint.tint;
            for (int x = x0; x < x1; ++x) {
                uint32_t texel;
                float uu = u, vv = v;
                if (tri.perspective) {
                    float iq = 1.0f / q;
                    uu *= iq;
                    vv *= iq;
                }
                if (sampler)
                    texel = sampler->Bilinear(ToFixed(uu * g.tw - 0.5f), ToFixed(vv * g.th - 0.5f));
                else
                    texel = 0xFFFFFFFFu;
                if (texel >> 24) {
                    uint32_t s;
                    if (tri.vertexColour) {
                        PixelShader px = shader;
                        px.mult = MakeMult(Color(r * tint.r, gg * tint.g, bl * tint.b, al * tint.a));
                        s = px.Shade(texel, uu, vv);
                    } else {
                        s = shader.Shade(texel, uu, vv);
                    }
                    row[x] = Blend(s, row[x], g.paint.additive);
                }
                u += tri.gx[kU];
                v += tri.gx[kV];
                q += tri.gx[kQ];
                r += tri.gx[kR];
                gg += tri.gx[kG];
                bl += tri.gx[kB];
                al += tri.gx[kA];
            }
        }
    }
}

namespace {

// The x range of a convex outline at height yc.
bool OutlineSpan(const TriGroup& g, float yc, float& l, float& r) {
    l = INFINITY;
    r = -INFINITY;
    for (int i = 0; i < g.corners; ++i) {
        const int j = (i + 1) % g.corners;
        float y0 = g.cy[i], y1 = g.cy[j];
        if ((y0 <= yc && yc < y1) || (y1 <= yc && yc < y0)) {
            float x = g.cx[i] + (yc - y0) * (g.cx[j] - g.cx[i]) / (y1 - y0);
            l = std::min(l, x);
            r = std::max(r, x);
        }
    }
    return l < r;
}

// Narrows [ox0, ox1) (inside the outline on every row of [y0, y1)) to the columns whose filter
// taps all land on opaque texels: the texel rows the band can read share an opaque run, and
// the lines where the texture's u crosses that run's ends bound the columns.
bool TextureOpaqueSpan(const TriGroup& g, const TriDraw& t, int y0, int y1, int& ox0, int& ox1) {
    const Texture& tex = *g.tex;
    const int tw = tex.width(), th = tex.height();
    const float yt = static_cast<float>(y0) + 0.5f, yb = static_cast<float>(y1) - 0.5f;
    const float xl = static_cast<float>(ox0) + 0.5f, xr = static_cast<float>(ox1) - 0.5f;
    float vmin = INFINITY, vmax = -INFINITY;
    for (float x : {xl, xr})
        for (float y : {yt, yb}) {
            float u, v;
            MapPoint(t, g.tw, g.th, x, y, u, v);
            if (!std::isfinite(v)) return false;
            vmin = std::min(vmin, v);
            vmax = std::max(vmax, v);
        }
    const int r0 = std::clamp(FloorInt(vmin - 0.5f) - 1, 0, th - 1),
              r1 = std::clamp(FloorInt(vmax - 0.5f) + 2, 0, th - 1);
    if (r1 - r0 > 96) return false;
    int ob = 0, oe = tw;
    for (int r = r0; r <= r1; ++r) {
        const Texture::RowExtent& e = tex.rowExtent(r);
        ob = std::max(ob, e.opaqueBegin);
        oe = std::min(oe, e.opaqueEnd);
        if (ob >= oe) return false;
    }
    // Taps floor(u - 0.5) and the next inside [ob, oe); clamped taps past an edge read the edge.
    const float margin = 0.25f;
    const bool hasLo = ob > 0, hasHi = oe < tw;
    const float ua = static_cast<float>(ob) + 0.5f + margin, ub = static_cast<float>(oe) - 0.5f - margin;
    if (hasLo && hasHi && !(ua < ub)) return false;
    float lo = xl, hi = xr;
    for (float yc : {yt, yb}) {
        // u(x) = tw (a + b x) / (c + d x) along the row.
        const float dy = yc - t.ay;
        const float a = t.va[kU] + t.gy[kU] * dy - t.gx[kU] * t.ax, b = t.gx[kU];
        const float c = t.perspective ? t.va[kQ] + t.gy[kQ] * dy - t.gx[kQ] * t.ax : 1.0f;
        const float d = t.perspective ? t.gx[kQ] : 0.0f;
        const float slope = b * c - a * d;
        auto solve = [&](float target) { return (target * c - g.tw * a) / (g.tw * b - target * d); };
        if (!(std::fabs(slope) > 1e-12f)) {
            float u, v;
            MapPoint(t, g.tw, g.th, xl, yc, u, v);
            if ((hasLo && !(u >= ua)) || (hasHi && !(u <= ub))) return false;
            continue;
        }
        float xa = -INFINITY, xb = INFINITY; // the columns with u in range
        if (slope > 0) {
            if (hasLo) xa = solve(ua);
            if (hasHi) xb = solve(ub);
        } else {
            if (hasHi) xa = solve(ub);
            if (hasLo) xb = solve(ua);
        }
        if (std::isnan(xa) || std::isnan(xb)) return false;
        lo = std::max(lo, xa);
        hi = std::min(hi, xb);
    }
    if (!(lo < hi)) return false;
    ox0 = std::max(ox0, PixelEdge(lo) + 1);
    ox1 = std::min(ox1, PixelEdge(hi) - 1);
    return ox0 < ox1;
}

} // namespace

// The columns an opaque triangle group surely covers on every row of [y0, y1), a pixel in
// from its outline.
bool GroupOpaqueSpan(const TriGroup& g, const TriDraw* tris, int y0, int y1, int& ox0, int& ox1) {
    if (!g.opaque || g.corners < 3) return false;
    float ymin = g.cy[0], ymax = g.cy[0];
    for (int i = 1; i < g.corners; ++i) {
        ymin = std::min(ymin, g.cy[i]);
        ymax = std::max(ymax, g.cy[i]);
    }
    if (y0 < PixelEdge(ymin) + 1 || y1 > PixelEdge(ymax) - 1) return false;
    // The outline is convex: its narrowest rows over a range are the range's ends.
    float l0, r0, l1, r1;
    if (!OutlineSpan(g, static_cast<float>(y0) + 0.5f, l0, r0) ||
        !OutlineSpan(g, static_cast<float>(y1) - 0.5f, l1, r1))
        return false;
    ox0 = std::max(PixelEdge(std::max(l0, l1)) + 1, g.clip.x);
    ox1 = std::min(PixelEdge(std::min(r0, r1)) - 1, g.clip.x + g.clip.w);
    if (ox0 >= ox1) return false;
    return !g.partial || TextureOpaqueSpan(g, tris[g.first], y0, y1, ox0, ox1);
}

} // namespace Engine::Raster
