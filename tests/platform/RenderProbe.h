#pragma once
// Pixel probes for offscreen renders: a frame drawn by the render pipeline and colour checks
// with a tolerance, so tests state what must be where rather than hashing whole images.
#include "engine/core/Resources.h"
#include "engine/frame/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace RenderProbe {

inline void UseProjectContent() {
    Engine::Resources::SetContentRoot(std::string(SB_SOURCE_DIR) + "/content");
}

inline Engine::Framebuffer Draw() {
    Engine::Framebuffer f;
    Engine::RenderPipeline::Render(f);
    // SB_RENDER_DUMP=folder keeps every probed frame for a look.
    if (const char* dump = std::getenv("SB_RENDER_DUMP")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        static int n = 0;
        std::string name = std::string(info ? info->name() : "frame") + "-" + std::to_string(n++) + ".png";
        Engine::Screenshot::WritePng(f, std::string(dump) + "/" + name);
    }
    return f;
}

struct Rgb {
    int r, g, b;
};
inline Rgb At(const Engine::Framebuffer& f, int x, int y) {
    uint32_t p = f.Pixel(x, y);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}
inline ::testing::AssertionResult Is(const Engine::Framebuffer& f, int x, int y, Rgb want, int tol = 6) {
    Rgb got = At(f, x, y);
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", " << got.b
           << "), expected (" << want.r << ", " << want.g << ", " << want.b << ")";
}
// Pixels in a rect (x, y, w, h; frame pixels, y down) that differ from `background`.
inline int CountNot(const Engine::Framebuffer& f, Engine::IntRect r, Rgb background, int tol = 6) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            Rgb c = At(f, x, y);
            if (std::abs(c.r - background.r) > tol || std::abs(c.g - background.g) > tol ||
                std::abs(c.b - background.b) > tol)
                ++n;
        }
    return n;
}
// Bounds of the pixels of one colour (empty when none).
inline Engine::IntRect BoundsOf(const Engine::Framebuffer& f, Rgb colour, int tol = 6) {
    int x0 = f.width(), y0 = f.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) {
            Rgb c = At(f, x, y);
            if (std::abs(c.r - colour.r) <= tol && std::abs(c.g - colour.g) <= tol &&
                std::abs(c.b - colour.b) <= tol) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kYellow{255, 255, 0};

} // namespace RenderProbe
