#pragma once
// The desktop window: an SDL window whose frames come from the software renderer, uploaded
// to a streaming texture. Its events feed Input, the screen size, application focus and quit.
#include "engine/render/SoftwareRasterizer.h"

#include <string>

namespace Engine {

class SdlWindow {
public:
    // Opens the window; false (with an error) when there is no display.
    static bool Open(const std::string& title, int width, int height, bool vsync);
    static void Close();
    static bool isOpen();

    // Handles pending events; false once the user closed the window.
    static bool PumpEvents();
    static void Present(const Framebuffer& frame);
    static double Now();
    // Sleeps until `seconds` (Now's clock), unless vsync already paces frames at that rate.
    static void WaitUntil(double seconds);
};

} // namespace Engine
