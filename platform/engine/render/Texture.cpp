/*
 * Builds textures from pixel data and answers reads of single texels. Colour input arrives with
 * straight alpha and is stored premultiplied as ARGB, while alpha-only input is copied as it is.
 * The three From functions fill in size, format and pixels and then call MeasureRows, which
 * records where rows are visible or solid; Solid goes through FromArgb.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace Engine {

namespace {
// Multiplies each channel by alpha / 255, rounded, without dividing: 255 at alpha 128 gives t =
// 32768, and (32768 + 128) >> 8 is 128.
inline uint32_t Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    auto mul = [](uint32_t c, uint32_t k) {
        uint32_t t = c * k + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (mul(r, a) << 16) | (mul(g, a) << 8) | mul(b, a);
}
} // namespace

// The pitch counts bytes and may exceed width * 4 for padded rows. Negative sizes become 0, which
// leaves an empty texture and reads no source.
std::shared_ptr<Texture> Texture::FromRgba(const uint8_t* rgba, int width, int height, int pitch) {
    auto t = std::make_shared<Texture>();
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->argb_.resize(static_cast<size_t>(t->width_) * t->height_);
    bool opaque = true;
    for (int y = 0; y < t->height_; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * pitch;
        uint32_t* out = t->argb_.data() + static_cast<size_t>(y) * t->width_;
        for (int x = 0; x < t->width_; ++x) {
            const uint8_t* p = row + x * 4;
            out[x] = Premultiply(p[0], p[1], p[2], p[3]);
            opaque &= p[3] == 255;
        }
    }
    // An empty texture does not count as opaque, although no texel cleared the flag.
    t->opaque_ = opaque && !t->argb_.empty();
    t->MeasureRows();
    return t;
}

// Unlike in FromRgba, the pitch counts pixels, not bytes.
std::shared_ptr<Texture> Texture::FromArgb(const uint32_t* argb, int width, int height, int pitchPixels) {
    auto t = std::make_shared<Texture>();
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->argb_.resize(static_cast<size_t>(t->width_) * t->height_);
    bool opaque = true;
    for (int y = 0; y < t->height_; ++y) {
        const uint32_t* row = argb + static_cast<size_t>(y) * pitchPixels;
        uint32_t* out = t->argb_.data() + static_cast<size_t>(y) * t->width_;
        for (int x = 0; x < t->width_; ++x) {
            uint32_t p = row[x];
            out[x] = Premultiply((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24);
            opaque &= (p >> 24) == 255;
        }
    }
    t->opaque_ = opaque && !t->argb_.empty();
    t->MeasureRows();
    return t;
}

// Fills alpha_ and leaves argb_ empty, so code reading texels must check format_ first, as Texel
// does.
std::shared_ptr<Texture> Texture::FromAlpha(const uint8_t* alpha, int width, int height, int pitch) {
    auto t = std::make_shared<Texture>();
    t->format_ = Format::Alpha;
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->alpha_.resize(static_cast<size_t>(t->width_) * t->height_);
    for (int y = 0; y < t->height_; ++y)
        std::copy_n(alpha + static_cast<size_t>(y) * pitch, t->width_,
                    t->alpha_.data() + static_cast<size_t>(y) * t->width_);
    t->MeasureRows();
    return t;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t straightArgb) {
    std::vector<uint32_t> px(static_cast<size_t>(std::max(0, width)) * std::max(0, height), straightArgb);
    return FromArgb(px.data(), width, height, width);
}

// Needs size, format and pixels in place. It trims clear texels from both ends of a row, then
// looks for the longest solid stretch between: alphas 0, 255, 90, 255, 255, 0 give visible 1 to 5
// and opaque 3 to 5, ends excluded.
void Texture::MeasureRows() {
    // Done once when the texture is made, so draws can skip clear texels and stop blending
    // where the picture is solid.
    rows_.assign(static_cast<size_t>(height_), RowExtent{});
    const bool argb = format_ == Format::Argb;
    uniform_ = argb && !argb_.empty();
    const uint32_t first = uniform_ ? argb_[0] : 0;
    for (int y = 0; y < height_; ++y) {
        const size_t row = static_cast<size_t>(y) * width_;
        auto alphaAt = [&](int x) { return argb ? argb_[row + x] >> 24 : uint32_t{alpha_[row + x]}; };
        RowExtent& e = rows_[static_cast<size_t>(y)];
        int x0 = 0, x1 = width_;
        while (x0 < x1 && alphaAt(x0) == 0)
            ++x0;
        while (x1 > x0 && alphaAt(x1 - 1) == 0)
            --x1;
        // In a wholly clear row x0 has reached x1, so both ranges come out empty.
        e.visibleBegin = e.opaqueBegin = e.opaqueEnd = x0;
        e.visibleEnd = x1;
        for (int x = x0; x < x1;) {
            if (alphaAt(x) != 255) {
                ++x;
                continue;
            }
            int end = x;
            while (end < x1 && alphaAt(end) == 255)
                ++end;
            // Of equally long stretches the leftmost is kept.
            if (end - x > e.opaqueEnd - e.opaqueBegin) {
                e.opaqueBegin = x;
                e.opaqueEnd = end;
            }
            x = end;
        }
        // Once one texel differs from the first, later rows skip this comparison.
        if (uniform_)
            for (int x = 0; x < width_ && uniform_; ++x)
                uniform_ = argb_[row + x] == first;
    }
}

// Coordinates outside the picture read its nearest edge texel; the texture must have at least one
// texel. Alpha textures read as premultiplied white, so both formats can be blended alike.
uint32_t Texture::Texel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    if (format_ == Format::Alpha) {
        uint32_t a = alpha_[static_cast<size_t>(y) * width_ + x];
        return (a << 24) | (a << 16) | (a << 8) | a;
    }
    return argb_[static_cast<size_t>(y) * width_ + x];
}

} // namespace Engine
