#pragma once
// What a UI graphic draws with: the render context of a canvas pass (screen space: canvas
// world units are screen pixels, origin bottom-left) plus helpers for rects of a RectTransform.
#include "engine/render/RenderContext.h"

namespace Engine {

class Canvas;
class Transform;

class UIDrawContext : public RenderContext {
public:
    UIDrawContext(SoftwareRasterizer& raster, const Canvas* canvas)
        : RenderContext(raster), canvas_(canvas) {}
    const Canvas* canvas() const { return canvas_; }

    // Frame pixels of a point in `t`'s local space.
    Vector2 LocalToPixels(const Transform& t, Vector2 local) const;
    // Screen pixels per local unit of `t` (its vertical scale on screen).
    static float PixelsPerUnit(const Transform& t);
    // A picture (or part of it) over a rect in `t`'s local space, following its rotation.
    void DrawLocalRect(const Transform& t, const Rect& local, const Texture& tex, const Rect& src,
                       const Paint& paint);
    // A plain colour over a rect in `t`'s local space.
    void FillLocalRect(const Transform& t, const Rect& local, const Paint& paint);

private:
    const Canvas* canvas_;
};

} // namespace Engine
