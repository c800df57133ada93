#pragma once
// Pixels ready for the software rasteriser: premultiplied 0xAARRGGBB, or 8-bit coverage
// (glyphs). Textures are immutable once built and shared between draws.
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Texture {
public:
    enum class Format { Argb, Alpha };

    // Straight-alpha RGBA bytes (r, g, b, a per pixel) with a row pitch in bytes.
    static std::shared_ptr<Texture> FromRgba(const uint8_t* rgba, int width, int height, int pitch);
    // Straight-alpha 0xAARRGGBB words.
    static std::shared_ptr<Texture> FromArgb(const uint32_t* argb, int width, int height, int pitchPixels);
    static std::shared_ptr<Texture> FromAlpha(const uint8_t* alpha, int width, int height, int pitch);
    // A single colour, for plain quads.
    static std::shared_ptr<Texture> Solid(int width, int height, uint32_t straightArgb);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    // Every texel fully opaque: draws may copy instead of blending.
    bool opaque() const { return opaque_; }
    const uint32_t* argb() const { return argb_.data(); }
    const uint8_t* alpha() const { return alpha_.data(); }
    // Premultiplied texel (Alpha textures return white times coverage).
    uint32_t Texel(int x, int y) const;
    size_t ByteSize() const { return argb_.size() * 4 + alpha_.size(); }

private:
    int width_ = 0, height_ = 0;
    Format format_ = Format::Argb;
    bool opaque_ = false;
    std::vector<uint32_t> argb_;
    std::vector<uint8_t> alpha_;
};

using TexturePtr = std::shared_ptr<const Texture>;

} // namespace Engine
