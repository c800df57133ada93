#pragma once
// One frame of drawing: every enabled camera by depth into its viewport (clear, then its
// renderers and particles sorted by sorting layer, order in layer and distance, clipped by the
// sprite masks they interact with), then every screen-space canvas by sorting order, its
// graphics in hierarchy order (later siblings on top), clipped by rect masks.
#include "engine/render/SoftwareRasterizer.h"

namespace Engine {

class RenderPipeline {
public:
    // Resizes `frame` to the screen and draws the world and the UI into it.
    static void Render(Framebuffer& frame);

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
