/*
 * Clips integer rectangles and stores the frame's pixels, with bounds checks on single-pixel
 * reads.
 */
#include "engine/render/Framebuffer.h"

#include <algorithm>

namespace Engine {

IntRect IntRect::Intersect(const IntRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that do not overlap give zero width or height, never negative: 0..10 and 8..18
    // leave 2, while 0..10 and 20..30 leave 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Framebuffer::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
}

uint32_t Framebuffer::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Framebuffer::PixelColor(int x, int y) const {
    uint32_t p = Pixel(x, y);
    return Color::FromBytes((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24);
}

} // namespace Engine
