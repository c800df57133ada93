#pragma once
// Draws pictures, glyphs and triangles into an ARGB frame in software. The window and the
// offscreen back end both draw through it, so a frame shows the same pixels everywhere.
#include "engine/core/Math.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// How texels turn into colour: a tint, and the material effects the game uses.
struct Paint {
    Color tint = Color::white();
    float grey = 0;          // 0 full colour, 1 the picture's own grey
    bool silhouette = false; // colour replaced by silhouetteColor, coverage kept
    Color silhouetteColor = Color::black();
    float shinePosition = 0;           // centre of the shine band along the picture's diagonal, 0..1
    float shineWidth = 0;              // 0: no shine
    Color shineColor = Color::white(); // alpha is the strength
    bool additive = false;             // light added to the frame instead of laid over it
    bool HasEffects() const { return grey > 0.002f || silhouette || shineWidth > 0; }
};

struct RasterVertex {
    float x = 0, y = 0; // pixels, y down
    float w = 1;        // clip-space w; attributes are perspective-correct when they differ
    float u = 0, v = 0; // 0..1 across the texture, v down
    Color color = Color::white();
};

class SoftwareRasterizer {
public:
    explicit SoftwareRasterizer(Framebuffer& target);
    ~SoftwareRasterizer(); // draws what is still queued
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;
    Framebuffer& target() const { return *fb_; }

    // Every draw stays inside the clip (intersected with the frame).
    void SetClip(const IntRect& clip);
    void ResetClip();
    const IntRect& clip() const { return clip_; }

    void Clear(Color c); // the clip area, opaque
    void FillRect(const Rect& pixels, Color c);
    // `src` in texels, `dst` in pixels (y down). Scaled draws filter bilinearly; a 1:1 draw
    // copies texels. Alpha textures draw in the tint's colour.
    void DrawImage(const Texture& tex, const Rect& src, const Rect& dst, const Paint& paint,
                   bool flipX = false, bool flipY = false);
    // Indexed triangles; `tex` may be null for plain colour (vertex colour times tint).
    void DrawTriangles(const Texture* tex, const RasterVertex* vertices, const uint32_t* indices,
                       size_t indexCount, const Paint& paint);

    // From here on draws are queued and drawn at Flush (or when the rasteriser goes), a band
    // of rows at a time so the frame stays in the cache, and without the parts of pictures that
    // later opaque ones cover. The pixels are the same as drawing at once; the frame must not
    // be read before Flush.
    void BeginBatch();
    // Threads that draw a batch's bands at Flush (1: the calling thread alone). The pixels do
    // not depend on it.
    static void SetThreads(int threads);
    static int threads();
    void Flush();        // draws the queue; later draws go straight to the frame again
    void DiscardBatch(); // forgets the queue undrawn
    bool batching() const { return queue_ != nullptr; }

    struct Stats {
        uint64_t draws = 0;
        uint64_t pixels = 0;         // pixels drawn (hidden parts of queued draws not counted)
        uint64_t filteredPixels = 0; // of those, drawn through the filtering (scaled or turned) paths
        uint64_t hiddenPixels = 0;   // pixels of queued draws skipped under opaque ones
    };
    Stats stats;

    struct Queue;

private:
    void Submit(int kind, size_t index);
    Framebuffer* fb_;
    IntRect clip_;
    std::unique_ptr<Queue> queue_;
};

} // namespace Engine
