#pragma once
// Sets drawing up for the process: a window (SDL), an offscreen frame (headless screenshots)
// or nothing at all (pure simulation). Init adds the render pass to the frame
// (FramePhase::Render) and, for a window, the platform back end of the main loop (events,
// presenting, frame pacing). Every back end that draws renders the same pixels.
#include "engine/render/SoftwareRasterizer.h"

#include <filesystem>
#include <string>

namespace Engine {

enum class GraphicsBackend { Window, Offscreen, Null };

struct GraphicsOptions {
    GraphicsBackend backend = GraphicsBackend::Window;
    // Window: its size in pixels (a phone-like portrait window by default).
    int width = 540;
    int height = 960;
    // Offscreen: written with the last frame drawn when the run ends (Shutdown). In a headless
    // run of a known number of frames only that last frame is drawn.
    std::filesystem::path screenshotPath;
    std::string title; // empty: the product name (Application::productName)
    bool vsync = true;
};

namespace Graphics {
// False when a window was asked for and none could be opened (no display): nothing is set up.
bool Init(const GraphicsOptions& options);
// Writes the screenshot (if asked), removes the render pass and closes the window. False when the
// screenshot asked for could not be written.
bool Shutdown();
bool initialized();
GraphicsBackend backend();

// Draws a frame now into the current frame (the render pass does this every frame).
void Render();
const Framebuffer& frame();
bool SaveScreenshot(const std::filesystem::path& file);
} // namespace Graphics

} // namespace Engine
