#pragma once
// Pixels ready for the software rasteriser: premultiplied 0xAARRGGBB, or 8-bit coverage
// (glyphs). Textures are immutable once built and shared between draws.
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Texture : public std::enable_shared_from_this<Texture> {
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
    // Every texel the same (a plain colour): draws may fill instead of sampling.
    bool uniform() const { return uniform_; }
    const uint32_t* argb() const { return argb_.data(); }
    const uint8_t* alpha() const { return alpha_.data(); }
    // Premultiplied texel (Alpha textures return white times coverage).
    uint32_t Texel(int x, int y) const;
    size_t ByteSize() const { return argb_.size() * 4 + alpha_.size() + rows_.size() * sizeof(RowExtent); }

    // Where a texel row has anything to draw: texels outside [visibleBegin, visibleEnd) are
    // fully transparent, and [opaqueBegin, opaqueEnd) is the row's longest run of fully
    // opaque texels (empty ranges have begin == end).
    struct RowExtent {
        int32_t visibleBegin = 0, visibleEnd = 0;
        int32_t opaqueBegin = 0, opaqueEnd = 0;
    };
    const RowExtent& rowExtent(int y) const { return rows_[static_cast<size_t>(y)]; }

private:
    void MeasureRows();
    int width_ = 0, height_ = 0;
    Format format_ = Format::Argb;
    bool opaque_ = false;
    bool uniform_ = false;
    std::vector<uint32_t> argb_;
    std::vector<uint8_t> alpha_;
    std::vector<RowExtent> rows_;
};

using TexturePtr = std::shared_ptr<const Texture>;

} // namespace Engine
