#pragma once
// The software rasteriser's draws as the queue keeps them: everything a fill, a picture or a
// group of triangles needs per row, worked out once when it is submitted, and the calls that
// draw one over rows [y0, y1) in the column spans a band leaves visible. Internal to render/:
// fills and pictures in RasterImages.cpp, triangles in RasterTriangles.cpp, the queue in
// SoftwareRasterizer.cpp.
#include "engine/render/RasterPixels.h"

namespace Engine::Raster {

// Queued draws are drawn a band of rows at a time (8 rows of a 1080-pixel frame are 34 KB, so
// a band stays in the nearest cache while every draw over it runs), and what opaque draws cover
// is tracked per band in cells of 16 columns: the finer the cells, the more hidden pixels are
// skipped, at the cost of more bookkeeping per draw. Cells are a multiple of the 16-pixel span
// chunks, so a span cut at a cell edge samples exactly as the whole span does.
constexpr int kBandRows = 8;
constexpr int kCellColumns = 16;
constexpr int kChunk = 16;

// Columns [x0, x1) of a row drawn by a queued draw: the runs of cells that are not hidden.
struct Span {
    int x0, x1;
};

struct Target {
    uint32_t* pixels;
    int width, height;
    SoftwareRasterizer::Stats* stats;
    uint32_t* Row(int y) const { return pixels + static_cast<size_t>(y) * width; }
};

// ---- Prepared draws: everything a draw needs per row, worked out once ----

struct FillDraw {
    IntRect rect;
    uint32_t colour = 0;
    bool counts = true; // a clear is not counted as drawing
};

struct ImageDraw {
    TexturePtr hold; // keeps a queued draw's texture alive
    const Texture* tex = nullptr;
    IntRect rect; // pixels drawn: the picture inside the clip
    int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    float dstX = 0, dstY = 0, srcX = 0, srcY = 0, srcW = 0, srcH = 0, kx = 1, ky = 1;
    bool flipX = false, flipY = false, unit = false, additive = false;
    int col0 = 0;             // the first pixel column drawn
    int tex0 = 0;             // 1:1: texel column of col0
    int32_t fx0 = 0, dfx = 0; // scaled: 16.16 texel x of col0's centre (minus a half) and its step
    PixelShader shader;
    uint32_t colour = 0; // premultiplied tint, for coverage textures
    bool plain = false;  // uniform picture: one colour everywhere
    uint32_t plainColour = 0;
    bool opaque = false; // the tint keeps opaque texels opaque and nothing else changes them

    float TexX(int px) const {
        float t = (static_cast<float>(px) + 0.5f - dstX) * kx;
        return flipX ? srcX + srcW - t : srcX + t;
    }
    float TexY(int py) const {
        float t = (static_cast<float>(py) + 0.5f - dstY) * ky;
        return flipY ? srcY + srcH - t : srcY + t;
    }
};

enum { kU, kV, kQ, kR, kG, kB, kA, kN };

struct TriDraw {
    float ax = 0, ay = 0;
    float va[kN] = {}, gx[kN] = {}, gy[kN] = {};
    float px[3] = {}, py[3] = {};                // corners by y
    float slope02 = 0, slope01 = 0, slope12 = 0; // x per y of the edges
    int y0 = 0, y1 = 0;                          // rows, before clipping
    bool perspective = false, vertexColour = false;
    uint32_t solid = 0; // plain colour of an untextured triangle
    PixelShader shader; // the paint times the first corner's colour
};

struct TriGroup {
    TexturePtr hold;
    const Texture* tex = nullptr;
    Paint paint;
    PixelShader shader;
    IntRect clip;
    size_t first = 0, count = 0;
    float tw = 1, th = 1;
    bool plain = false; // uniform texture
    uint32_t plainTexel = 0;
    // Opaque convex outline (a fan of triangles over a picture or a plain quad) for occlusion.
    // A picture with clear parts hides what is under its opaque texel runs; `mapped` says every
    // triangle maps the texture the same way (a flat quad seen through a camera).
    bool opaque = false;
    bool partial = false;
    int corners = 0;
    float cx[8] = {}, cy[8] = {};
};

// Texture coordinates (texels) of a screen point through a triangle's planes.
inline void MapPoint(const TriDraw& t, float tw, float th, float x, float y, float& u, float& v) {
    const float dx = x - t.ax, dy = y - t.ay;
    const float uq = t.va[kU] + t.gx[kU] * dx + t.gy[kU] * dy, vq = t.va[kV] + t.gx[kV] * dx + t.gy[kV] * dy;
    const float iq = t.perspective ? 1.0f / (t.va[kQ] + t.gx[kQ] * dx + t.gy[kQ] * dy) : 1.0f;
    u = uq * iq * tw;
    v = vq * iq * th;
}

bool PrepareImage(ImageDraw& d, const Texture& tex, const Rect& src, const Rect& dst, const Paint& paint,
                  bool flipX, bool flipY, const IntRect& clip);
// The columns of an image draw that stay opaque on every row of [y0, y1) (false when none).
bool ImageOpaqueSpan(const ImageDraw& d, int y0, int y1, int& ox0, int& ox1);
void RunFill(const Target& t, const FillDraw& f, int y0, int y1, const Span* spans, int count);
void RunImage(const Target& t, const ImageDraw& d, int ya, int yb, const Span* spans, int count);

bool PrepareTriangle(TriDraw& t, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                     const Paint& paint, bool perspective, bool vertexColour);
void RunTriangles(const Target& t, const TriGroup& g, const TriDraw* tris, int ya, int yb, const Span* spans,
                  int count);
// The columns an opaque triangle group surely covers on every row of [y0, y1).
bool GroupOpaqueSpan(const TriGroup& g, const TriDraw* tris, int y0, int y1, int& ox0, int& ox1);

} // namespace Engine::Raster
