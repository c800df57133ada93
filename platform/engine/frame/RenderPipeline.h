#pragma once
// One frame of drawing: every enabled camera by depth into its viewport (clear, then its
// renderers and particles sorted by sorting layer, order in layer and distance, clipped by the
// sprite masks they interact with), then every screen-space canvas by sorting order, its
// graphics in hierarchy order (later siblings on top), clipped by rect masks.
#include "engine/render/SoftwareRasterizer.h"

namespace Engine {

class GameObject;

class RenderPipeline {
public:
    // Resizes `frame` to the screen and draws the world and the UI into it.
    static void Render(Framebuffer& frame);
    // The pictures of `root`'s renderers (its object and the children it would show when
    // activated, even while inactive) are rasterised on the worker threads from the next frame
    // on, at the sizes the cameras would draw them now, so showing it later waits for nothing:
    // a level's next environment while the cover slides over the screen. Without worker
    // threads (no level delay), and with the null renderer, it does nothing.
    static void Prefetch(GameObject* root);

    struct Stats {
        int cameras = 0;
        int renderers = 0; // renderers and particle systems drawn
        int graphics = 0;
        uint64_t draws = 0;
        uint64_t pixels = 0;
        uint64_t filteredPixels = 0;
    };
    static const Stats& lastStats();
};

} // namespace Engine
