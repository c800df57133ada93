#pragma once
// What a renderer draws with during one camera's (or one canvas's) pass: the rasteriser, the
// camera's projection, the current clip, and quad helpers that take the fast 1:1 or scaled
// path when a quad lands axis-aligned on screen and the triangle path otherwise.
#include "engine/core/Math.h"
#include "engine/render/SoftwareRasterizer.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Camera;
class Sprite;

class RenderContext {
public:
    RenderContext(SoftwareRasterizer& raster) : raster_(&raster) {}
    virtual ~RenderContext() = default;

    SoftwareRasterizer& raster() const { return *raster_; }
    int frameWidth() const { return raster_->target().width(); }
    int frameHeight() const { return raster_->target().height(); }

    // The camera of a world pass (null in a canvas pass) and its world-to-clip matrix.
    void SetCamera(const Camera* camera);
    const Camera* camera() const { return camera_; }
    const Matrix4x4& viewProjection() const { return viewProj_; }
    // The camera's viewport in frame pixels (y down).
    const IntRect& viewport() const { return viewport_; }

    Vector4 WorldToClip(Vector3 world) const;
    // Frame pixels (y down) of a clip-space point in front of the camera.
    Vector2 ClipToPixels(Vector4 clip) const;
    // Frame pixels of a world point; false when it is behind the camera.
    bool WorldToPixels(Vector3 world, Vector2& out) const;
    // Frame pixels of a screen point (origin bottom-left), as canvases and Input use.
    Vector2 ScreenToPixels(Vector2 screen) const {
        return {screen.x, static_cast<float>(frameHeight()) - screen.y};
    }

    // Corners in the order bottom-left, top-left, top-right, bottom-right of the picture.
    // `src` is in texels of `tex`.
    void DrawQuadPixels(const Vector2 corners[4], const Texture& tex, const Rect& src, const Paint& paint);
    void DrawWorldQuad(const Vector3 corners[4], const Texture& tex, const Rect& src, const Paint& paint);
    // Plain-colour or textured world triangles (u, v over the whole texture, v down).
    void DrawWorldTriangles(const Vector3* positions, const Color* colors, const Vector2* uvs,
                            size_t vertexCount, const uint32_t* indices, size_t indexCount,
                            const Texture* tex, const Paint& paint);
    // The size in pixels a world quad covers (the longer of opposite sides); zero when behind.
    Vector2 ProjectedSize(const Vector3 corners[4]) const;

private:
    SoftwareRasterizer* raster_;
    const Camera* camera_ = nullptr;
    Matrix4x4 viewProj_;
    IntRect viewport_;
};

// Remembers the size a renderer last asked a picture for: while it keeps changing (a tween),
// textures come from coarse steps; once it settles the exact size is rasterised.
struct TextureSizeTracker {
    int width = -1, height = -1;
    // `look` only looks: the gathering pass before a frame must not count as a frame.
    bool Settled(float w, float h, bool look = false) {
        int iw = static_cast<int>(w + 0.5f), ih = static_cast<int>(h + 0.5f);
        bool settled = (iw == width && ih == height) || width < 0;
        if (look) return settled;
        width = iw;
        height = ih;
        return settled;
    }
};

// The picture a renderer draws, asked for at the size it is drawn. While the size animates
// (or through a perspective camera, where pictures are filtered anyway) the last picture is
// kept as long as it is near the drawn size, so a moving sprite is not rasterised again every
// few frames; a flat picture that has settled gets its exact size (texels copied 1:1).
class HeldPicture {
public:
    TexturePtr For(const Sprite& sprite, float width, float height, bool flat);

private:
    TextureSizeTracker sizes_;
    const Sprite* sprite_ = nullptr;
    // Not owned: the picture cache decides what stays in memory (its budget), and keeps what a
    // frame draws until the next frame begins.
    std::weak_ptr<const Texture> texture_;
    int width_ = -1, height_ = -1; // the size it was asked for
    bool exact_ = false;
};

} // namespace Engine
