// Fills and pictures drawn row by row over their spans: 1:1 texel runs copied or blended whole,
// scaled and flipped pictures filtered, the material effects per pixel.
#include "engine/render/RasterDraws.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Engine::Raster {

// Fills d with what the row functions need and returns false when nothing would show. The clip
// comes first because it settles the first column drawn, which then anchors every texel column.
// The texture is kept by plain pointer; d.hold is not touched here.
bool PrepareImage(ImageDraw& d, const Texture& tex, const Rect& src, const Rect& dst, const Paint& paint,
                  bool flipX, bool flipY, const IntRect& clip) {
    // Negated comparisons refuse NaN sizes and alpha too, since every ordered comparison with NaN
    // is false.
    if (tex.width() <= 0 || tex.height() <= 0 || !(dst.width > 0) || !(dst.height > 0) || !(src.width > 0) ||
        !(src.height > 0) || !(paint.tint.a > 0))
        return false;
    // An infinite size passes the tests above and positions have not been tested yet; neither may
    // reach the conversions to integers below.
    if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.width) ||
        !std::isfinite(dst.height) || !std::isfinite(src.x) || !std::isfinite(src.y) ||
        !std::isfinite(src.width) || !std::isfinite(src.height))
        return false;
    // Both ends go through the same rounding, so two pictures whose edge values agree meet without
    // a gap or an overlap.
    const int c0 = PixelEdge(dst.x), c1 = PixelEdge(dst.x + dst.width);
    const int r0 = PixelEdge(dst.y), r1 = PixelEdge(dst.y + dst.height);
    const int x0 = std::max(clip.x, c0), x1 = std::min(clip.x + clip.w, c1);
    const int y0 = std::max(clip.y, r0), y1 = std::min(clip.y + clip.h, r1);
    if (x1 <= x0 || y1 <= y0) return false;
    d.tex = &tex;
    d.rect = {x0, y0, x1 - x0, y1 - y0};
    // The texels this draw may read, so slices of a picture never bleed into each other.
    d.sx0 = std::clamp(static_cast<int>(std::floor(src.x + 1e-3f)), 0, tex.width() - 1);
    d.sy0 = std::clamp(static_cast<int>(std::floor(src.y + 1e-3f)), 0, tex.height() - 1);
    // Inclusive ends. The 0.001 of slack absorbs float error: src.x 4 with width 8 gives texels 4
    // to 11, and src.x 3.9995 gives the same instead of taking in texel 3.
    d.sx1 = std::clamp(static_cast<int>(std::ceil(src.x + src.width - 1e-3f)) - 1, d.sx0, tex.width() - 1);
    d.sy1 = std::clamp(static_cast<int>(std::ceil(src.y + src.height - 1e-3f)) - 1, d.sy0, tex.height() - 1);
    d.dstX = dst.x;
    d.dstY = dst.y;
    d.srcX = src.x;
    d.srcY = src.y;
    d.srcW = src.width;
    d.srcH = src.height;
    d.kx = src.width / dst.width;
    d.ky = src.height / dst.height;
    d.flipX = flipX;
    d.flipY = flipY;
    d.additive = paint.additive;
    d.shader = PixelShader(paint);
    d.colour = PremulColour(paint.tint);
    // Sizes within one texel of each other count as 1:1: ten texels over 10.6 pixels step exactly
    // one texel a column instead of being filtered, and a column that runs past the source repeats
    // its edge texel. Rows still go through TexY, and so through ky.
    d.unit = std::fabs(src.width - dst.width) <= 1.0f && std::fabs(src.height - dst.height) <= 1.0f;
    // Texels are placed from the first column inside the clip; columns hidden later (under
    // opaque draws) do not move them.
    d.col0 = x0;
    if (d.unit)
        d.tex0 = FloorInt(d.TexX(x0));
    else {
        // Taking off a half makes the whole part the left filter tap and the fraction the weight
        // of the right one. For eight texels over sixteen pixels, both starting at 0, column 0
        // maps to 0.25, less a half is -0.25, so fx0 is -16384 and dfx is 32768.
        d.fx0 = ToFixed(d.TexX(x0) - 0.5f);
        d.dfx = ToFixed(flipX ? -d.kx : d.kx);
    }
    const bool argb = tex.format() == Texture::Format::Argb;
    // A plain picture filters to its own colour everywhere: the draw is a fill.
    d.plain = argb && tex.uniform() && !d.shader.effects;
    if (d.plain) {
        uint32_t t = tex.argb()[0];
        d.plainColour = d.shader.mult.identity ? t : ApplyMult(t, d.shader.mult);
    }
    // Speaks for the paint only; whether the texels themselves are opaque is left to
    // ImageOpaqueSpan.
    d.opaque = argb && !d.shader.effects && !d.additive && d.shader.mult.a == 256;
    return true;
}

namespace {

// The same for a scaled picture with clear parts: the columns whose four filter taps land on
// opaque texels on every row (taps past the readable texels read its edge, as the filter does).
bool ScaledOpaqueSpan(const ImageDraw& d, int y0, int y1, int& ox0, int& ox1) {
    const Texture& tex = *d.tex;
    const int x0 = d.rect.x, n = d.rect.w;
    // Positions of the first and last column, in 64 bits. RunImage narrows them to 32, so a draw
    // whose ends do not fit claims no cover.
    const int64_t f0 = d.fx0 + static_cast<int64_t>(d.dfx) * (x0 - d.col0);
    const int64_t fn = f0 + static_cast<int64_t>(d.dfx) * (n - 1);
    if (std::min(f0, fn) < INT32_MIN || std::max(f0, fn) > INT32_MAX) return false;
    int lo = 0, hi = n;
    for (int y = y0; y < y1 && lo < hi; ++y) {
        const int iy = ToFixed(d.TexY(y) - 0.5f) >> 16;
        int ob = d.sx0, oe = d.sx1 + 1;
        // Both rows the vertical filter reads must be opaque, so their runs are intersected.
        // Beyond the top or bottom edge both clamp to the same row.
        for (int r : {std::clamp(iy, d.sy0, d.sy1), std::clamp(iy + 1, d.sy0, d.sy1)}) {
            const Texture::RowExtent& e = tex.rowExtent(r);
            ob = std::max(ob, e.opaqueBegin);
            oe = std::min(oe, e.opaqueEnd);
        }
        if (ob >= oe) return false;
        // Taps floor(fx) and the next, each held to [sx0, sx1].
        const bool hasLo = ob > d.sx0, hasHi = oe <= d.sx1;
        int a, b;
        StepsBetween(f0, d.dfx, hasLo ? static_cast<int64_t>(ob) * 65536 : INT64_MIN / 4,
                     hasHi ? static_cast<int64_t>(oe - 1) * 65536 : INT64_MAX / 4, n, a, b);
        // A column counts only if every row covers it, hence the running intersection; the loop
        // stops once it is empty.
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
    if (lo >= hi) return false;
    ox0 = x0 + lo;
    ox1 = x0 + hi;
    return true;
}

} // namespace

// The columns of an image draw that stay opaque on every row of [y0, y1) (empty when none).
bool ImageOpaqueSpan(const ImageDraw& d, int y0, int y1, int& ox0, int& ox1) {
    if (!d.opaque) return false;
    const Texture& tex = *d.tex;
    const int x0 = d.rect.x, x1 = d.rect.x + d.rect.w;
    if (tex.opaque()) {
        ox0 = x0;
        ox1 = x1;
        return true;
    }
    if (!d.unit) return ScaledOpaqueSpan(d, y0, y1, ox0, ox1);
    const int step = d.flipX ? -1 : 1;
    int lo = x0, hi = x1;
    for (int y = y0; y < y1 && lo < hi; ++y) {
        // The same choice of row as in ImageUnitRows. The two must agree, or cover would be
        // claimed from a texel row other than the one drawn.
        const int iy = std::clamp(FloorInt(d.TexY(y)), d.sy0, d.sy1);
        const Texture::RowExtent& e = tex.rowExtent(iy);
        // Columns outside the window that repeat an edge texel are not claimed even if it is
        // opaque; claiming too little only costs some hidden drawing.
        const int ob = std::max(e.opaqueBegin, d.sx0), oe = std::min(e.opaqueEnd, d.sx1 + 1);
        if (ob >= oe) return false;
        int p0, p1;
        if (step > 0) {
            p0 = d.col0 + (ob - d.tex0);
            p1 = d.col0 + (oe - d.tex0);
        } else {
            // Flipped, the ends trade places and the + 1 keeps the range half-open. With col0 100,
            // tex0 20 and texels 10 to 14 (ob 10, oe 15), p0 is 106, showing texel 14, and p1 is
            // 111, one past the column showing texel 10.
            p0 = d.col0 + (d.tex0 - oe) + 1;
            p1 = d.col0 + (d.tex0 - ob) + 1;
        }
        lo = std::max(lo, p0);
        hi = std::min(hi, p1);
    }
    ox0 = lo;
    ox1 = hi;
    return lo < hi;
}

// Draws the rows and spans exactly as given. f.rect is not consulted, so the caller must already
// have cut them to the fill and the target.
void RunFill(const Target& t, const FillDraw& f, int y0, int y1, const Span* spans, int count) {
    for (int s = 0; s < count; ++s) {
        const int x0 = spans[s].x0, n = spans[s].x1 - x0;
        if (f.counts) t.stats->pixels += static_cast<uint64_t>(n) * static_cast<uint64_t>(y1 - y0);
        for (int y = y0; y < y1; ++y)
            RowSolid(t.Row(y) + x0, n, f.colour);
    }
}

namespace {

// 1:1 rows without effects: texel runs copied or blended whole, clear ends of texel rows skipped.
void ImageUnitRows(const Target& t, const ImageDraw& d, int ya, int yb, const Span* spans, int count) {
    const Texture& tex = *d.tex;
    const bool alphaTex = tex.format() == Texture::Format::Alpha;
    const int step = d.flipX ? -1 : 1;
    const int pitch = tex.width();
    auto texelOf = [&](int x) { return d.tex0 + (x - d.col0) * step; };
    // Pixels of texels [a, b).
    auto pixelsOf = [&](int a, int b, int& p0, int& p1) {
        if (step > 0) {
            p0 = d.col0 + (a - d.tex0);
            p1 = d.col0 + (b - d.tex0);
        } else {
            p0 = d.col0 + (d.tex0 - b) + 1;
            p1 = d.col0 + (d.tex0 - a) + 1;
        }
    };
    // Pixels whose texel lies in the readable window; the rest repeat its edge texels.
    int w0, w1;
    pixelsOf(d.sx0, d.sx1 + 1, w0, w1);
    // Columns before the window repeat the first texel in drawing order, which is the right-hand
    // one when flipped.
    const int leadTexel = step > 0 ? d.sx0 : d.sx1, tailTexel = step > 0 ? d.sx1 : d.sx0;
    const Mult& m = d.shader.mult;
    const Sampler edge{tex, d.sx0, d.sy0, d.sx1, d.sy1};
    // One pixel at a time, for columns outside the window. A coverage texture has its value in the
    // top byte, which scales the premultiplied tint.
    auto single = [&](uint32_t* px, int ix, int iy) {
        uint32_t s = edge.Fetch(ix, iy);
        if (alphaTex)
            s = Scale255(d.colour, s >> 24);
        else if (!m.identity)
            s = ApplyMult(s, m);
        *px = d.additive ? AddSat(s, *px) : Over(s, *px);
    };
    // Opaque texels need no blending when the tint keeps them opaque.
    const bool storeOpaque = !alphaTex && !d.additive && m.a == 256;
    for (int y = ya; y < yb; ++y) {
        const int iy = std::clamp(FloorInt(d.TexY(y)), d.sy0, d.sy1);
        const Texture::RowExtent& e = tex.rowExtent(iy);
        if (e.visibleBegin >= e.visibleEnd) continue; // a clear texel row (its edges too)
#if defined(__SSE2__)
        // The next row's texels asked for now (see BlendedLine).
        const int ny = iy + (d.flipY ? -1 : 1);
        // Asked only when this call has another row to draw and the texel row is a readable one.
        if (!alphaTex && ny >= d.sy0 && ny <= d.sy1 && y + 1 < yb) {
            const Texture::RowExtent& ne = tex.rowExtent(ny);
            const uint32_t* next = tex.argb() + static_cast<size_t>(ny) * pitch;
            const int c0 = std::max(ne.visibleBegin, d.sx0), c1 = std::min(ne.visibleEnd, d.sx1 + 1);
            // Sixteen texels are 64 bytes, hence the step. The extra 15 and the min make sure the
            // last texel is asked for: for texels 5 to 19 the loop asks at 5 and then at 19.
            for (int c = c0; c < c1 + 15 && c0 < c1; c += 16)
                _mm_prefetch(reinterpret_cast<const char*>(next + std::min(c, c1 - 1)), _MM_HINT_T0);
        }
#endif
        uint32_t* row = t.Row(y);
        // The row's texels that are not clear, and its opaque run.
        const int vb = std::max(e.visibleBegin, d.sx0), ve = std::min(e.visibleEnd, d.sx1 + 1);
        int v0 = 0, v1 = 0, o0 = 0, o1 = 0;
        if (vb < ve) {
            pixelsOf(vb, ve, v0, v1);
            v0 = std::max(v0, w0);
            v1 = std::min(v1, w1);
            // Without an opaque run the first blended segment covers all of v0 to v1 and the other
            // two are empty.
            o0 = o1 = v1;
            if (storeOpaque) {
                const int ob = std::max(e.opaqueBegin, vb), oe = std::min(e.opaqueEnd, ve);
                if (ob < oe) {
                    pixelsOf(ob, oe, o0, o1);
                    // The clamps keep v0 <= o0 <= o1 <= v1, so the three segments drawn below
                    // never overlap; an overlap would blend pixels twice.
                    o0 = std::clamp(o0, v0, v1);
                    o1 = std::clamp(o1, o0, v1);
                }
            }
        }
        const size_t base = static_cast<size_t>(iy) * pitch;
        for (int sp = 0; sp < count; ++sp) {
            const int xa = spans[sp].x0, xb = spans[sp].x1;
            for (int x = xa; x < std::min(xb, w0); ++x)
                single(row + x, leadTexel, iy);
            for (int x = std::max(xa, w1); x < xb; ++x)
                single(row + x, tailTexel, iy);
            // Cuts a run to the span and picks the row routine for it. Coverage textures are
            // tested for before additive, so the two together would lose the additive part;
            // RunImage keeps that pair away from here.
            auto segment = [&](int p, int q, bool solid) {
                p = std::max(p, xa);
                q = std::min(q, xb);
                if (q <= p) return;
                // Since p is inside the window, this is a texel of the row. In a flipped picture
                // it is the highest of the run, and the negative step walks down from it.
                const size_t s = base + static_cast<size_t>(texelOf(p));
                uint32_t* dp = row + p;
                const int n = q - p;
                if (alphaTex)
                    RowMask(dp, tex.alpha() + s, n, step, d.colour);
                else if (d.additive)
                    RowAddMult(dp, tex.argb() + s, n, step, m);
                else if (m.identity)
                    solid ? RowCopy(dp, tex.argb() + s, n, step) : RowOver(dp, tex.argb() + s, n, step);
                else
                    solid ? RowStoreMult(dp, tex.argb() + s, n, step, m)
                          : RowOverMult(dp, tex.argb() + s, n, step, m);
            };
            if (v0 < v1) {
                segment(v0, o0, false);
                segment(o0, o1, true);
                segment(o1, v1, false);
            }
        }
    }
}

} // namespace

void RunImage(const Target& t, const ImageDraw& d, int ya, int yb, const Span* spans, int count) {
    if (yb <= ya) return;
    const Texture& tex = *d.tex;
    uint64_t area = 0;
    for (int s = 0; s < count; ++s)
        area += static_cast<uint64_t>(spans[s].x1 - spans[s].x0) * static_cast<uint64_t>(yb - ya);
    // Counted before a path is chosen, so clear pixels that are skipped later are included.
    t.stats->pixels += area;
    if (d.plain) {
        for (int y = ya; y < yb; ++y)
            for (int s = 0; s < count; ++s) {
                uint32_t* p = t.Row(y) + spans[s].x0;
                const int n = spans[s].x1 - spans[s].x0;
                d.additive ? RowSolidAdd(p, n, d.plainColour) : RowSolid(p, n, d.plainColour);
            }
        return;
    }
    const bool alphaTex = tex.format() == Texture::Format::Alpha;
    if (d.unit && !d.shader.effects && !(alphaTex && d.additive)) {
        ImageUnitRows(t, d, ya, yb, spans, count);
        return;
    }
    t.stats->filteredPixels += area;
    const Sampler sampler{tex, d.sx0, d.sy0, d.sx1, d.sy1};
    const float invW = 1.0f / static_cast<float>(tex.width()), invH = 1.0f / static_cast<float>(tex.height());
    const PixelShader& shader = d.shader;
    const bool add = d.additive;
    if (d.unit) {
        // Effects, or light from a coverage texture: one texel a pixel, shaded one by one.
        const int step = d.flipX ? -1 : 1;
#if defined(__SSE2__)
        // Tinted and greyed only: the texels inside the readable window four at a time.
        const bool greyOnly = !alphaTex && !shader.silhouette && !shader.shine;
        int w0 = 0, w1 = 0;
        if (greyOnly) {
            if (step > 0) {
                w0 = d.col0 + (d.sx0 - d.tex0);
                w1 = d.col0 + (d.sx1 + 1 - d.tex0);
            } else {
                w0 = d.col0 + (d.tex0 - d.sx1 - 1) + 1;
                w1 = d.col0 + (d.tex0 - d.sx0) + 1;
            }
        }
#endif
        for (int y = ya; y < yb; ++y) {
            const float ty = d.TexY(y);
            const int iy = FloorInt(ty);
            const float v = ty * invH;
            uint32_t* row = t.Row(y);
#if defined(__SSE2__)
            if (greyOnly) {
                const int cy = std::clamp(iy, d.sy0, d.sy1);
                const Texture::RowExtent& e = tex.rowExtent(cy);
                const uint32_t* texRow = tex.argb() + static_cast<size_t>(cy) * tex.width();
                for (int s = 0; s < count; ++s) {
                    const int xa = spans[s].x0, xb = spans[s].x1;
                    const int ia = std::max(xa, w0), ib = std::min(xb, w1);
                    for (int x = xa; x < xb; ++x) {
                        // At the first column inside the window the whole run is drawn by one
                        // call, and x moves to its last column for the loop to step past. A clear
                        // texel row makes the same jump without drawing. Columns on either side
                        // are fetched singly, repeating the edge texels.
                        if (x == ia && ia < ib) {
                            if (e.visibleBegin < e.visibleEnd)
                                RowGrey(row + ia, texRow + d.tex0 + (ia - d.col0) * step, ib - ia, step,
                                        shader, add);
                            x = ib - 1;
                            continue;
                        }
                        const uint32_t texel = sampler.Fetch(d.tex0 + (x - d.col0) * step, iy);
                        row[x] = Blend(shader.Shade(texel, 0, 0), row[x], add);
                    }
                }
                continue;
            }
#endif
            for (int s = 0; s < count; ++s)
                for (int x = spans[s].x0; x < spans[s].x1; ++x) {
                    uint32_t texel = sampler.Fetch(d.tex0 + (x - d.col0) * step, iy);
                    // Coverage is copied into all four bytes, which is premultiplied white of that
                    // alpha: 0x80 becomes 0x80808080. The shader can then treat it like any other
                    // texel.
                    if (alphaTex) texel = (texel >> 24) * 0x01010101u;
                    row[x] = Blend(shader.Shade(texel, d.TexX(x) * invW, v), row[x], add);
                }
        }
        return;
    }
    const int64_t df = d.dfx;
    // Worked out from col0 each time, not added up along the span, so a column gets the same
    // position however the row is cut into spans. The product is taken in 64 bits before it is
    // narrowed.
    auto fixedX = [&](int x) { return static_cast<int32_t>(d.fx0 + df * (x - d.col0)); };
    const BlendMode mode = ModeOf(add, shader);
    for (int y = ya; y < yb; ++y) {
        const float ty = d.TexY(y);
        const int32_t fy = ToFixed(ty - 0.5f);
        uint32_t* row = t.Row(y);
        // Paints the vector loops do not take, and coverage textures, are filtered and blended a
        // pixel at a time.
        if (!VectorPaint(add, shader) || alphaTex) {
            const float v = ty * invH;
            for (int s = 0; s < count; ++s)
                for (int x = spans[s].x0; x < spans[s].x1; ++x) {
                    const int32_t fx = fixedX(x);
                    uint32_t texel = sampler.Bilinear(fx, fy);
                    if ((texel >> 24) == 0) continue;
                    uint32_t c =
                        shader.effects
                            ? shader.Shade(texel, (static_cast<float>(fx) / 65536.0f + 0.5f) * invW, v)
                            : (shader.mult.identity ? texel : ApplyMult(texel, shader.mult));
                    row[x] = Blend(c, row[x], add);
                }
            continue;
        }
        // Separable filter: the row's two texel lines blended once, then two taps a pixel.
        const int iy = fy >> 16;
        // The top eight bits of the fraction, as the weight of the lower line. At 2.75 texels fy
        // is 180224, so iy is 2 and wy is 192, three quarters of 256.
        const uint32_t wy = (static_cast<uint32_t>(fy) >> 8) & 255;
        const int ry0 = std::clamp(iy, d.sy0, d.sy1), ry1 = std::clamp(iy + 1, d.sy0, d.sy1);
        const Texture::RowExtent &e0 = tex.rowExtent(ry0), &e1 = tex.rowExtent(ry1);
        // Texels of either line that are not clear; pixels whose taps miss them draw nothing.
        int vb = INT_MAX, ve = INT_MIN;
        if (e0.visibleBegin < e0.visibleEnd) {
            vb = e0.visibleBegin;
            ve = e0.visibleEnd;
        }
        if (e1.visibleBegin < e1.visibleEnd) {
            vb = std::min(vb, e1.visibleBegin);
            ve = std::max(ve, e1.visibleEnd);
        }
        vb = std::max(vb, d.sx0);
        ve = std::min(ve, d.sx1 + 1);
        // Also catches two clear lines, where vb is still INT_MAX.
        if (vb >= ve) continue;
        const uint32_t* r0 = tex.argb() + static_cast<size_t>(ry0) * tex.width();
        const uint32_t* r1 = tex.argb() + static_cast<size_t>(ry1) * tex.width();
        for (int s = 0; s < count; ++s) {
            const int xa = spans[s].x0, n = spans[s].x1 - xa;
            int i0, i1;
            // Here one tap on a visible texel is enough, unlike the opaque test, which needs all
            // of them. With visible texels 3 to 9 (vb 3, ve 10) positions count from 2 * 65536,
            // where the right tap is texel 3, up to 10 * 65536. A run that touches the readable
            // edge has no bound on that side, because the columns beyond repeat a visible texel.
            StepsWithin(fixedX(xa), df, vb > d.sx0, (static_cast<int64_t>(vb) - 1) * 65536, ve <= d.sx1,
                        static_cast<int64_t>(ve) * 65536, n, i0, i1);
            if (i0 >= i1) continue;
            const int32_t fa = fixedX(xa + i0), fb = fixedX(xa + i1 - 1);
            // The line covers every texel the taps read, edge texels repeated past the
            // readable range, so the per-pixel loop needs no clamping.
            const int lo = std::min(fa, fb) >> 16, hi = (std::max(fa, fb) >> 16) + 1;
            // Null once the lower line is the last readable row, so no row beyond the window is
            // handed on.
            const uint32_t* next = ry1 < d.sy1 ? r1 + tex.width() : nullptr;
            const uint32_t* line = BlendedLine(r0, r1, lo, hi, d.sx0, d.sx1, wy, next);
            // The mode becomes a template argument, settled before the pixel loop instead of
            // inside it. Positions are rebased so that the line starts at texel lo: a first
            // position of 2.5 texels with lo 2 becomes 32768, halfway between the line's first two
            // entries.
            WithMode(mode, [&](auto md) {
                TapRun<decltype(md)::value>(row + xa + i0, i1 - i0, line, fa - (lo << 16), d.dfx, shader);
            });
        }
    }
}

} // namespace Engine::Raster
