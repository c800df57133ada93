/*
 * Keeps one frame buffer and ties its drawing to the main loop. Starting up opens a window if
 * asked and hooks a render pass into the loop; each pass draws into the shared frame, which the
 * window callback presents and screenshots read. Shutting down saves any requested screenshot
 * before it drops that state.
 */
#include "engine/frame/Graphics.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/frame/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlWindow.h"

namespace Engine {

namespace {
struct GraphicsState {
    bool initialized = false;
    GraphicsOptions options;
    Framebuffer frame;
    int hook = 0;
    int passes = 0;     // render passes since Init
    bool drawn = false; // at least one frame drawn
};
GraphicsState& G() {
    static GraphicsState g;
    return g;
}

void RenderPass() {
    GraphicsState& g = G();
    ++g.passes;
    // A headless run of a known length only needs the frame its screenshot shows.
    const LoopOptions& lo = Loop::Options();
    // With frames at 10, passes 1 to 9 return here and the tenth draws.
    if (g.options.backend == GraphicsBackend::Offscreen && !g.options.screenshotPath.empty() && lo.headless &&
        lo.frames > 0 && g.passes < lo.frames)
        return;
    Graphics::Render();
}
} // namespace

bool Graphics::Init(const GraphicsOptions& options) {
    GraphicsState& g = G();
    if (g.initialized) Shutdown();
    g.options = options;
    g.passes = 0;
    g.drawn = false;
    if (options.backend == GraphicsBackend::Window) {
        const std::string& title = options.title.empty() ? Application::productName() : options.title;
        // Opening comes before the callbacks and the hook, so a failure leaves nothing registered
        // with the loop.
        if (!SdlWindow::Open(title, options.width, options.height, options.vsync)) return false;
        Loop::SetPlatform({[] { return SdlWindow::PumpEvents(); }, [] { SdlWindow::Present(G().frame); },
                           [] { return SdlWindow::Now(); }, [](double t) { SdlWindow::WaitUntil(t); }});
    }
    if (options.backend != GraphicsBackend::Null) g.hook = Loop::AddHook(FramePhase::Render, RenderPass);
    g.initialized = true;
    return true;
}

bool Graphics::Shutdown() {
    GraphicsState& g = G();
    if (!g.initialized) return true;
    bool ok = true;
    // A window keeps the last frame it showed, so a window run can leave a screenshot too.
    if (g.options.backend != GraphicsBackend::Null && !g.options.screenshotPath.empty()) {
        // Covers a run that ended before any pass drew, such as a headless one cut short.
        if (!g.drawn) Render();
        ok = SaveScreenshot(g.options.screenshotPath);
    }
    if (g.hook) Loop::RemoveHook(g.hook);
    if (g.options.backend == GraphicsBackend::Window) {
        // The loop lets go of the window callbacks before the window they use is closed.
        Loop::SetPlatform({});
        SdlWindow::Close();
    }
    // Resetting everything, the frame included, makes a second shutdown return true at once and
    // lets Init start afresh.
    g = GraphicsState{};
    return ok;
}

bool Graphics::initialized() {
    return G().initialized;
}
GraphicsBackend Graphics::backend() {
    return G().options.backend;
}

void Graphics::Render() {
    GraphicsState& g = G();
    RenderPipeline::Render(g.frame);
    g.drawn = true;
}

const Framebuffer& Graphics::frame() {
    return G().frame;
}

bool Graphics::SaveScreenshot(const std::filesystem::path& file) {
    return Screenshot::WritePng(G().frame, file);
}

} // namespace Engine
