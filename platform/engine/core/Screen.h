#pragma once
// The size of the drawing surface in pixels. Headless runs keep the portrait default
// (1080 x 1920); the window back end sets the real size and density.
#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The part of the screen not covered by notches and rounded corners; the whole
    // screen on the desktop.
    static Rect safeArea();

    // Called by the window back end (and tests). The resize hooks run at once.
    static void SetResolution(int width, int height);
    // Runs after every change of size; the UI lays its canvases out again here.
    static void AddResizeHook(void (*fn)());
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area); // an empty rect means the whole screen
    // Changes every time the size changes, so layouts can tell when to redo themselves.
    static uint64_t version();
    // Back to 1080 x 1920 at the default density (tests).
    static void Reset();
};

} // namespace Engine
