#pragma once
// The frame the software rasteriser draws into, and the integer rectangles of its clips.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    IntRect Intersect(const IntRect& o) const;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const IntRect&) const = default;
};

// The frame: opaque 0xAARRGGBB pixels, rows top to bottom.
class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height) { Resize(width, height); }
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    // Out-of-frame probes read 0.
    uint32_t Pixel(int x, int y) const;
    Color PixelColor(int x, int y) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

} // namespace Engine
