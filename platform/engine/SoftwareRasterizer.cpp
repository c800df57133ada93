/*
 * Draws rectangles, images and triangles into a 32-bit framebuffer on the CPU. Pixels are
 * 0xAARRGGBB with colour already multiplied by alpha, and the blending relies on that. Each draw
 * is cut to the clip, the paint becomes integer multipliers or a PixelShader, and the cheapest
 * fitting path is taken: whole-row kernels where possible, a per-pixel loop otherwise. With SSE2
 * the kernels work on four pixels at once and a plain loop finishes the row. Scratch buffers and
 * counters belong to the rasterizer, so its draws must not overlap in time.
 */
#include "engine/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

// Rectangles include their left and top edges but not the right and bottom. {0, 0, 10, 10} and {6,
// 4, 10, 10} give {6, 4, 4, 6}. Without overlap the size is clamped to zero, so loops over the
// result do nothing.
IntRect IntRect::Intersect(const IntRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Framebuffer::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The old picture is lost and the new one is opaque black. A rasterizer's clip was worked out
    // from the size at that time, so set or reset it after a resize before drawing again.
    pixels_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
}

uint32_t Framebuffer::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Framebuffer::PixelColor(int x, int y) const {
    uint32_t p = Pixel(x, y);
    // The channels are returned as stored, still multiplied by alpha.
    return Color::FromBytes((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24);
}

namespace {

// Multipliers 0..256 per channel of a premultiplied texel.
struct Mult {
    // 256 stands for one because the product is shifted right by 8: 200 * 256 >> 8 is 200 again,
    // while a full value of 255 would turn it into 199.
    uint32_t r = 256, g = 256, b = 256, a = 256;
    bool identity = true;
};

// Alpha goes into the colour multipliers too, since the texels they scale are premultiplied. A
// tint of (1, 0.5, 0) at alpha 0.5 gives r 128, g 64, b 0 and a 128.
Mult MakeMult(Color c) {
    float a = Mathf::Clamp01(c.a);
    Mult m;
    m.a = static_cast<uint32_t>(std::lround(a * 256));
    m.r = static_cast<uint32_t>(std::lround(Mathf::Clamp01(c.r) * a * 256));
    m.g = static_cast<uint32_t>(std::lround(Mathf::Clamp01(c.g) * a * 256));
    m.b = static_cast<uint32_t>(std::lround(Mathf::Clamp01(c.b) * a * 256));
    m.identity = m.a == 256 && m.r == 256 && m.g == 256 && m.b == 256;
    return m;
}

uint32_t PremulColour(Color c) {
    float a = Mathf::Clamp01(c.a);
    auto ch = [&](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * a * 255)); };
    return (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Computes s + d * (255 - alpha of s) / 255, two channels to a word with 16 bits for each. Adding
// 128 and folding the high byte back in gives the rounded division by 255. No channel of s may
// exceed its alpha, or the final sum carries into the next channel. Half red 0x80800000 over
// opaque blue 0xFF0000FF gives 0xFF80007F.
inline uint32_t Over(uint32_t s, uint32_t d) {
    uint32_t sa = s >> 24;
    if (sa == 255) return s;
    if (sa == 0) return d;
    uint32_t ia = 255 - sa;
    uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return s + rb + ag;
}

inline uint32_t AddSat(uint32_t s, uint32_t d) {
    uint32_t rb = (d & 0x00FF00FFu) + (s & 0x00FF00FFu);
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) + ((s >> 8) & 0x00FF00FFu);
    // A sum above 255 sets bit 8 of its lane; 0x100 minus that bit is then 0xFF, which fills the
    // channel. 200 + 100 is 0x12C and ends as 255. Without overflow the 0x100 is masked away and
    // the sum stays.
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00010001u))) & 0x00FF00FFu;
    ag = (ag | (0x01000100u - ((ag >> 8) & 0x00010001u))) & 0x00FF00FFu;
    return rb | (ag << 8);
}

inline uint32_t Blend(uint32_t s, uint32_t d, bool additive) {
    return additive ? AddSat(s, d) : Over(s, d);
}

inline uint32_t ApplyMult(uint32_t p, const Mult& m) {
    return (((p >> 24) * m.a >> 8) << 24) | ((((p >> 16) & 255) * m.r >> 8) << 16) |
           ((((p >> 8) & 255) * m.g >> 8) << 8) | ((p & 255) * m.b >> 8);
}

// Premultiplied colour times a coverage 0..255.
inline uint32_t Scale255(uint32_t p, uint32_t k) {
    uint32_t rb = (p & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// The weight runs from 0 (just a) to 256 (just b). The two weights add up to 256, so a lane
// reaches at most 255 * 256 and stays within its 16 bits.
inline uint32_t Lerp2(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t iw = 256 - w;
    uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

#if defined(__SSE2__)
// The same rounding as Over on four pixels. The channels are widened to 16 bits, and the two
// shuffles copy a pixel's alpha over its four lanes, so one multiply serves them together. The
// last addition saturates per byte instead of carrying.
inline __m128i OverSse(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i k128 = _mm_set1_epi16(128);
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    __m128i iLo = _mm_sub_epi16(k255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF));
    __m128i iHi = _mm_sub_epi16(k255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF));
    __m128i dLo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), iLo), k128);
    __m128i dHi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), iHi), k128);
    dLo = _mm_srli_epi16(_mm_add_epi16(dLo, _mm_srli_epi16(dLo, 8)), 8);
    dHi = _mm_srli_epi16(_mm_add_epi16(dHi, _mm_srli_epi16(dHi, 8)), 8);
    return _mm_adds_epu8(_mm_packus_epi16(dLo, dHi), s);
}

// m holds multipliers 0..256 in 16-bit lanes. 255 * 256 still fits an unsigned lane, which is why
// the shift must be the logical one.
inline __m128i MultSse(__m128i s, __m128i m) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), m), 8);
    __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), m), 8);
    return _mm_packus_epi16(lo, hi);
}

// Reads four texels in drawing order. For a mirrored row it loads s[-3] to s[0] and reverses them,
// so those three texels before s must belong to the row.
inline __m128i Load4(const uint32_t* s, int step) {
    if (step > 0) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - 3));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
}

const __m128i kAlphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
// The byte mask is 0xFFFF when the comparison held in each of the four pixels.
inline bool AllClear(__m128i s) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, kAlphaMask), _mm_setzero_si128())) == 0xFFFF;
}
inline bool AllOpaque(__m128i s) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, kAlphaMask), kAlphaMask)) == 0xFFFF;
}
#endif

// s points at the texel of the first pixel, and step is 1, or -1 for a mirrored row. Groups of
// four clear texels leave the target alone, and four opaque ones are stored without reading it,
// which saves work on sprites with large empty or solid areas.
void RowOver(uint32_t* d, const uint32_t* s, int n, int step) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        __m128i sv = Load4(s + i * step, step);
        if (AllClear(sv)) continue;
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        if (AllOpaque(sv))
            _mm_storeu_si128(dp, sv);
        else
            _mm_storeu_si128(dp, OverSse(sv, _mm_loadu_si128(dp)));
    }
#endif
    for (; i < n; ++i)
        d[i] = Over(s[i * step], d[i]);
}

// Ignores alpha altogether, so it is right for opaque textures without a tint. A mirrored row
// cannot be copied as a block and goes texel by texel.
void RowCopy(uint32_t* d, const uint32_t* s, int n, int step) {
    if (step > 0) {
        std::memcpy(d, s, static_cast<size_t>(n) * 4);
        return;
    }
    for (int i = 0; i < n; ++i)
        d[i] = s[-i];
}

void RowOverMult(uint32_t* d, const uint32_t* s, int n, int step, const Mult& m) {
    int i = 0;
#if defined(__SSE2__)
    // The arguments run from the highest lane to the lowest, so b comes first in memory, matching
    // the byte order of a 0xAARRGGBB pixel on this processor.
    const __m128i mv = _mm_set_epi16(
        static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g), static_cast<short>(m.b),
        static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g), static_cast<short>(m.b));
    for (; i + 4 <= n; i += 4) {
        __m128i sv = Load4(s + i * step, step);
        if (AllClear(sv)) continue;
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dp, OverSse(MultSse(sv, mv), _mm_loadu_si128(dp)));
    }
#endif
    for (; i < n; ++i)
        d[i] = Over(ApplyMult(s[i * step], m), d[i]);
}

// Paints one premultiplied colour through a row of coverage bytes. Mirrored rows skip the vector
// part, which reads forwards, and are drawn by the plain loop.
void RowMask(uint32_t* d, const uint8_t* a, int n, int step, uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    if (step > 0) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i k128 = _mm_set1_epi16(128);
        const __m128i cv = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
        for (; i + 4 <= n; i += 4) {
            uint32_t cov;
            std::memcpy(&cov, a + i, 4);
            if (cov == 0) continue;
            __m128i c = _mm_cvtsi32_si128(static_cast<int>(cov));
            // The two unpacks repeat a coverage byte over the four bytes of its pixel, so one
            // multiply scales the four channels of the colour.
            c = _mm_unpacklo_epi8(c, c);
            c = _mm_unpacklo_epi16(c, c);
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), cv), k128);
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), cv), k128);
            lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
            hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
            __m128i* dp = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(dp, OverSse(_mm_packus_epi16(lo, hi), _mm_loadu_si128(dp)));
        }
    }
#endif
    for (; i < n; ++i) {
        uint32_t k = a[i * step];
        if (k) d[i] = Over(k == 255 ? colour : Scale255(colour, k), d[i]);
    }
}

// An opaque colour can overwrite the row and a clear one changes nothing, so blending is left for
// the alphas between.
void RowSolid(uint32_t* d, int n, uint32_t colour) {
    if ((colour >> 24) == 255) {
        std::fill_n(d, n, colour);
        return;
    }
    if ((colour >> 24) == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i sv = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dp, OverSse(sv, _mm_loadu_si128(dp)));
    }
#endif
    for (; i < n; ++i)
        d[i] = Over(colour, d[i]);
}

// The paint turned into integer steps for the per-pixel path.
struct PixelShader {
    Mult mult;
    uint32_t greyK = 0; // 0..256
    bool silhouette = false;
    uint32_t silR = 0, silG = 0, silB = 0;
    bool shine = false;
    float shinePos = 0, shineInvWidth = 0;
    float shineR = 0, shineG = 0, shineB = 0, shineA = 0;
    bool effects = false;

    explicit PixelShader(const Paint& p) : mult(MakeMult(p.tint)) {
        greyK = static_cast<uint32_t>(std::lround(Mathf::Clamp01(p.grey) * 256));
        silhouette = p.silhouette;
        silR = static_cast<uint32_t>(std::lround(Mathf::Clamp01(p.silhouetteColor.r) * 255));
        silG = static_cast<uint32_t>(std::lround(Mathf::Clamp01(p.silhouetteColor.g) * 255));
        silB = static_cast<uint32_t>(std::lround(Mathf::Clamp01(p.silhouetteColor.b) * 255));
        // A width of zero turns the shine off here, which also keeps the division below away from
        // zero.
        shine = p.shineWidth > 0 && p.shineColor.a > 0;
        shinePos = p.shinePosition;
        shineInvWidth = shine ? 1.0f / p.shineWidth : 0;
        shineR = Mathf::Clamp01(p.shineColor.r);
        shineG = Mathf::Clamp01(p.shineColor.g);
        shineB = Mathf::Clamp01(p.shineColor.b);
        shineA = Mathf::Clamp01(p.shineColor.a);
        // When this is false a draw may leave Shade out and use the row kernels with mult alone; a
        // new effect must be added to this test or those paths would ignore it.
        effects = greyK > 0 || silhouette || shine;
    }

    // u, v across the whole picture (0..1) place the shine band.
    uint32_t Shade(uint32_t p, float u, float v) const {
        if (!effects) return mult.identity ? p : ApplyMult(p, mult);
        uint32_t a = p >> 24;
        if (a == 0) return 0;
        uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // Tinted first: the grey and the silhouette are of the picture as coloured.
        a = a * mult.a >> 8;
        r = r * mult.r >> 8;
        g = g * mult.g >> 8;
        b = b * mult.b >> 8;
        if (greyK) {
            // The weights add up to 256, so the grey is no brighter than the brightest channel and
            // stays within alpha. greyK then moves the channels towards it: at 128 they go half
            // the way.
            int y = static_cast<int>((77 * r + 150 * g + 29 * b) >> 8);
            int k = static_cast<int>(greyK);
            r = static_cast<uint32_t>(static_cast<int>(r) + (((y - static_cast<int>(r)) * k) >> 8));
            g = static_cast<uint32_t>(static_cast<int>(g) + (((y - static_cast<int>(g)) * k) >> 8));
            b = static_cast<uint32_t>(static_cast<int>(b) + (((y - static_cast<int>(b)) * k) >> 8));
        }
        if (silhouette) {
            // The picture's colour is replaced and its alpha kept. The new colour is multiplied by
            // that alpha, and the 127 rounds the division: 255 at alpha 128 gives 128.
            r = (silR * a + 127) / 255;
            g = (silG * a + 127) / 255;
            b = (silB * a + 127) / 255;
        }
        if (shine && a) {
            // A band slanting up to the right, sweeping left to right as the position grows.
            float s = (u + (1.0f - v) * 0.5f) * (1.0f / 1.5f);
            // k is 1 in the middle of the band and falls to 0 at a distance of shineWidth. With
            // position 0.5 and width 0.2, a point at s = 0.6 gets half the shine. The results
            // below are capped at alpha to stay premultiplied.
            float k = 1.0f - std::fabs(s - shinePos) * shineInvWidth;
            if (k > 0) {
                float add = k * shineA * static_cast<float>(a);
                r = std::min<uint32_t>(a, r + static_cast<uint32_t>(add * shineR));
                g = std::min<uint32_t>(a, g + static_cast<uint32_t>(add * shineG));
                b = std::min<uint32_t>(a, b + static_cast<uint32_t>(add * shineB));
            }
        }
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
};

#if defined(__SSE2__)
// Filter weights 0..256 spread over every 16-bit lane, so the filter loads them instead of
// building them per pixel.
const __m128i* Weights() {
    alignas(16) static __m128i table[257];
    // Runs once, on the first call. The table has 257 entries because a weight of 0 pairs with one
    // of 256.
    static bool ready = [] {
        for (int i = 0; i <= 256; ++i)
            table[i] = _mm_set1_epi16(static_cast<short>(i));
        return true;
    }();
    (void)ready;
    return table;
}
#endif

// Reads texels of either format as premultiplied pixels, confined to the given range. One of the
// two data pointers is set, according to the texture's format, and At picks by that.
struct Sampler {
    const Texture& tex;
    int x0, y0, x1, y1; // inclusive texel range reads are clamped to
    const uint32_t* argb = tex.format() == Texture::Format::Argb ? tex.argb() : nullptr;
    const uint8_t* alpha = tex.format() == Texture::Format::Alpha ? tex.alpha() : nullptr;
    int pitch = tex.width();

    // An alpha texel becomes white at that coverage: 0x80 turns into 0x80808080.
    uint32_t At(size_t i) const { return argb ? argb[i] : alpha[i] * 0x01010101u; }
    uint32_t Fetch(int x, int y) const {
        x = std::clamp(x, x0, x1);
        y = std::clamp(y, y0, y1);
        return At(static_cast<size_t>(y) * pitch + x);
    }
    // 16.16 fixed-point texel coordinates, texel centres at integers.
    [[gnu::always_inline]] uint32_t Bilinear(int32_t fx, int32_t fy) const {
        // The shift rounds down for negative coordinates as well. A value of 2.5 is 0x28000,
        // giving texel 2 and weight 128, an even mix of texels 2 and 3; -0.5 gives texel -1, which
        // the clamped reads replace with the edge.
        int ix = fx >> 16, iy = fy >> 16;
        uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 255, wy = (static_cast<uint32_t>(fy) >> 8) & 255;
        uint32_t t00, t10, t01, t11;
        // The comparison with x1 and y1 is strict because the right and lower neighbours are read
        // too. Outside this range the clamped Fetch is needed.
        if (ix >= x0 && ix < x1 && iy >= y0 && iy < y1) {
            size_t i = static_cast<size_t>(iy) * pitch + ix;
#if defined(__SSE2__)
            if (argb) {
                // Both rows of the 2x2 block at once: vertical blend, then horizontal.
                const __m128i zero = _mm_setzero_si128();
                __m128i top =
                    _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(argb + i)), zero);
                __m128i bot = _mm_unpacklo_epi8(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(argb + i + pitch)), zero);
                const __m128i* w = Weights();
                __m128i v = _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(top, w[256 - wy]), _mm_mullo_epi16(bot, w[wy])), 8);
                __m128i h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, w[256 - wx]),
                                                         _mm_mullo_epi16(_mm_srli_si128(v, 8), w[wx])),
                                           8);
                return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(h, zero)));
            }
#endif
            t00 = At(i);
            t10 = At(i + 1);
            t01 = At(i + pitch);
            t11 = At(i + pitch + 1);
        } else {
            t00 = Fetch(ix, iy);
            t10 = Fetch(ix + 1, iy);
            t01 = Fetch(ix, iy + 1);
            t11 = Fetch(ix + 1, iy + 1);
        }
        if ((t00 | t10 | t01 | t11) == 0) return 0;
        return Lerp2(Lerp2(t00, t10, wx), Lerp2(t01, t11, wx), wy);
    }
};

inline int32_t ToFixed(float v) {
    float x = v * 65536.0f + 0.5f;
    auto t = static_cast<int32_t>(x);
    // The cast drops the fraction towards zero, so one is taken off where that rounded a negative
    // value up: -1.5 casts to -1 and becomes -2. Steps thus stay even across zero.
    return t - (x < static_cast<float>(t));
}

} // namespace

SoftwareRasterizer::SoftwareRasterizer(Framebuffer& target) : fb_(&target) {
    ResetClip();
}

void SoftwareRasterizer::SetClip(const IntRect& clip) {
    // The draws index rows directly from clip_ without further checks, so it must stay inside the
    // framebuffer.
    clip_ = clip.Intersect({0, 0, fb_->width(), fb_->height()});
}
void SoftwareRasterizer::ResetClip() {
    clip_ = {0, 0, fb_->width(), fb_->height()};
}

void SoftwareRasterizer::Clear(Color c) {
    // Alpha is forced to 1, so a clear replaces the pixels inside the clip without blending.
    uint32_t v = PremulColour(c.WithAlpha(1));
    for (int y = clip_.y; y < clip_.y + clip_.h; ++y)
        std::fill_n(fb_->data() + static_cast<size_t>(y) * fb_->width() + clip_.x, clip_.w, v);
}

void SoftwareRasterizer::FillRect(const Rect& r, Color c) {
    uint32_t colour = PremulColour(c);
    if ((colour >> 24) == 0) return;
    // A pixel belongs to the rectangle when its centre does. From x = 2.5 with width 3 the pixels
    // are 2, 3 and 4. Rectangles that share an edge therefore neither overlap nor leave a gap.
    int x0 = std::max(clip_.x, static_cast<int>(std::ceil(r.x - 0.5f)));
    int x1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(r.x + r.width - 0.5f)));
    int y0 = std::max(clip_.y, static_cast<int>(std::ceil(r.y - 0.5f)));
    int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(r.y + r.height - 0.5f)));
    if (x1 <= x0 || y1 <= y0) return;
    ++stats.draws;
    stats.pixels += static_cast<uint64_t>(x1 - x0) * (y1 - y0);
    for (int y = y0; y < y1; ++y)
        RowSolid(fb_->data() + static_cast<size_t>(y) * fb_->width() + x0, x1 - x0, colour);
}

void SoftwareRasterizer::DrawImage(const Texture& tex, const Rect& src, const Rect& dst, const Paint& paint,
                                   bool flipX, bool flipY) {
    if (tex.width() <= 0 || tex.height() <= 0 || dst.width <= 0 || dst.height <= 0 || src.width <= 0 ||
        src.height <= 0 || paint.tint.a <= 0)
        return;
    int x0 = std::max(clip_.x, static_cast<int>(std::ceil(dst.x - 0.5f)));
    int x1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(dst.x + dst.width - 0.5f)));
    int y0 = std::max(clip_.y, static_cast<int>(std::ceil(dst.y - 0.5f)));
    int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(dst.y + dst.height - 0.5f)));
    if (x1 <= x0 || y1 <= y0) return;

    // The texels this draw may read, so slices of a picture never bleed into each other.
    const int sx0 = std::clamp(static_cast<int>(std::floor(src.x + 1e-3f)), 0, tex.width() - 1);
    const int sy0 = std::clamp(static_cast<int>(std::floor(src.y + 1e-3f)), 0, tex.height() - 1);
    // The small margin keeps rounding errors from letting in a neighbour's texel: a slice from 16
    // of width 16 ends at texel 31, even if the sum comes out slightly above 32.
    const int sx1 =
        std::clamp(static_cast<int>(std::ceil(src.x + src.width - 1e-3f)) - 1, sx0, tex.width() - 1);
    const int sy1 =
        std::clamp(static_cast<int>(std::ceil(src.y + src.height - 1e-3f)) - 1, sy0, tex.height() - 1);

    const float kx = src.width / dst.width, ky = src.height / dst.height;
    // Texel coordinate of a pixel centre.
    auto texX = [&](float px) {
        // Uses the pixel's centre. When flipped, the distance is measured back from the far edge
        // of the source.
        float t = (px + 0.5f - dst.x) * kx;
        return flipX ? src.x + src.width - t : src.x + t;
    };
    auto texY = [&](float py) {
        float t = (py + 0.5f - dst.y) * ky;
        return flipY ? src.y + src.height - t : src.y + t;
    };

    PixelShader shader(paint);
    // A difference of up to one texel still counts as 1:1, which avoids the blur and cost of
    // filtering.
    const bool unit = std::fabs(src.width - dst.width) <= 1.0f && std::fabs(src.height - dst.height) <= 1.0f;
    const int width = fb_->width();
    ++stats.draws;

    const bool add = paint.additive;
    if (unit && !shader.effects && !add) {
        // About 1:1: each pixel takes one texel, rows are copied or blended whole. A texel of
        // difference over the whole picture repeats an edge texel rather than filtering.
        const int step = flipX ? -1 : 1;
        const int ix0 = static_cast<int>(std::floor(texX(static_cast<float>(x0))));
        const int n = x1 - x0;
        // Splits the row into a lead, a run and a tail; lead and tail pixels fall outside the
        // readable texels and repeat the edge. With texels 0 to 3, a first texel of -1 and 6
        // pixels, the lead is 1, the run 4 and the tail 1.
        int lead = step > 0 ? std::max(0, sx0 - ix0) : std::max(0, ix0 - sx1);
        lead = std::min(lead, n);
        const int first = ix0 + lead * step; // first texel of the run
        int run = step > 0 ? sx1 - first + 1 : first - sx0 + 1;
        run = std::clamp(run, 0, n - lead);
        const int tail = n - lead - run;
        const uint32_t colour = PremulColour(paint.tint);
        Sampler edge{tex, sx0, sy0, sx1, sy1};
        auto single = [&](uint32_t* d, int ix, int iy) {
            uint32_t t = edge.Fetch(ix, iy);
            if (tex.format() == Texture::Format::Alpha)
                t = Scale255(colour, t >> 24);
            else if (!shader.mult.identity)
                t = ApplyMult(t, shader.mult);
            *d = Over(t, *d);
        };
        for (int y = y0; y < y1; ++y) {
            int iy = std::clamp(static_cast<int>(std::floor(texY(static_cast<float>(y)))), sy0, sy1);
            uint32_t* d = fb_->data() + static_cast<size_t>(y) * width + x0;
            for (int i = 0; i < lead; ++i)
                single(d + i, step > 0 ? sx0 : sx1, iy);
            // With an empty run the first texel may lie outside the readable range, so no row
            // pointer is built from it.
            if (run > 0) {
                size_t row = static_cast<size_t>(iy) * tex.width() + first;
                uint32_t* dr = d + lead;
                // For an alpha texture the tint is the colour being painted, so it goes to the
                // mask kernel instead of multiplying texels.
                if (tex.format() == Texture::Format::Alpha)
                    RowMask(dr, tex.alpha() + row, run, step, colour);
                else if (!shader.mult.identity)
                    RowOverMult(dr, tex.argb() + row, run, step, shader.mult);
                else if (tex.opaque())
                    RowCopy(dr, tex.argb() + row, run, step);
                else
                    RowOver(dr, tex.argb() + row, run, step);
            }
            for (int i = 0; i < tail; ++i)
                single(d + lead + run + i, step > 0 ? sx1 : sx0, iy);
            stats.pixels += n;
        }
        return;
    }

    Sampler sampler{tex, sx0, sy0, sx1, sy1};
    const float invW = 1.0f / tex.width(), invH = 1.0f / tex.height();
    const int32_t dfx = ToFixed(flipX ? -kx : kx);
    for (int y = y0; y < y1; ++y) {
        float ty = texY(static_cast<float>(y));
        float tx = texX(static_cast<float>(x0));
        uint32_t* d = fb_->data() + static_cast<size_t>(y) * width;
        stats.pixels += x1 - x0;
        stats.filteredPixels += x1 - x0;
        // A 1:1 draw that needs effects or additive blending still takes single texels, but has to
        // be shaded pixel by pixel.
        if (unit) {
            int iy = static_cast<int>(std::floor(ty));
            float u = tx * invW, du = (flipX ? -1.0f : 1.0f) * invW, v = ty * invH;
            int ix = static_cast<int>(std::floor(tx)), step = flipX ? -1 : 1;
            for (int x = x0; x < x1; ++x, ix += step, u += du) {
                uint32_t s = shader.Shade(sampler.Fetch(ix, iy), u, v);
                d[x] = Blend(s, d[x], add);
            }
            continue;
        }
        // The sampler puts texel centres at whole numbers while texture coordinates have them at
        // halves, hence the shift: coordinate 0.5 is exactly texel 0.
        int32_t fy = ToFixed(ty - 0.5f), fx = ToFixed(tx - 0.5f);
        if (!shader.effects && !add && tex.format() == Texture::Format::Argb) {
            // Separable filter: the row's two texel lines blended once, then two taps a pixel.
            const int last = x1 - x0 - 1;
            const int32_t fxLast = fx + dfx * last;
            // The line covers every texel the row's taps read, edge texels repeated past the
            // readable range, so the per-pixel loop needs no clamping.
            const int lo = std::min(fx, fxLast) >> 16, hi = (std::max(fx, fxLast) >> 16) + 1;
            const int iy = fy >> 16;
            const uint32_t wy = (static_cast<uint32_t>(fy) >> 8) & 255;
            const uint32_t* r0 = tex.argb() + static_cast<size_t>(std::clamp(iy, sy0, sy1)) * tex.width();
            const uint32_t* r1 = tex.argb() + static_cast<size_t>(std::clamp(iy + 1, sy0, sy1)) * tex.width();
            // The size includes hi, the right-hand tap of the last pixel. The buffer is reused
            // from row to row, so its old contents must be overwritten over the whole of lo..hi,
            // which the fills below do.
            lineBuffer_.resize(static_cast<size_t>(hi - lo + 1));
            uint32_t* line = lineBuffer_.data();
            const int in0 = std::clamp(lo, sx0, sx1), in1 = std::clamp(hi, sx0, sx1);
            int t = in0;
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            const __m128i w0 = Weights()[256 - wy], w1 = Weights()[wy];
            // The bound keeps the last group of four at or before in1, inside the readable texels;
            // the plain loop takes the rest.
            for (; t + 4 <= in1 + 1; t += 4) {
                __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + t));
                __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + t));
                __m128i l = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0),
                                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1)),
                                           8);
                __m128i h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0),
                                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1)),
                                           8);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(line + (t - lo)), _mm_packus_epi16(l, h));
            }
#endif
            for (; t <= in1; ++t)
                line[t - lo] = Lerp2(r0[t], r1[t], wy);
            // Taps to the left of the readable texels see the first blended texel again, and the
            // loop after this does the same on the right. The in0 entry must already be filled.
            for (int e = lo; e < in0; ++e)
                line[e - lo] = line[in0 - lo];
            for (int e = in1 + 1; e <= hi; ++e)
                line[e - lo] = line[in1 - lo];
            pixelBuffer_.resize(static_cast<size_t>(x1 - x0));
            uint32_t* out = pixelBuffer_.data();
            // Moves the coordinates so that whole part 0 is the line's first entry, the texel lo.
            const int32_t base = fx - (lo << 16);
            for (int i = 0; i <= last; ++i) {
                const int32_t f = base + dfx * i;
                const uint32_t* p2 = line + (f >> 16);
                out[i] = Lerp2(p2[0], p2[1], (static_cast<uint32_t>(f) >> 8) & 255);
            }
            if (shader.mult.identity)
                RowOver(d + x0, out, x1 - x0, 1);
            else
                RowOverMult(d + x0, out, x1 - x0, 1, shader.mult);
            continue;
        }
        float v = ty * invH;
        for (int x = x0; x < x1; ++x, fx += dfx) {
            uint32_t t = sampler.Bilinear(fx, fy);
            // A clear texel adds nothing, so shading and blending are skipped.
            if ((t >> 24) == 0) continue;
            uint32_t s = shader.effects
                             ? shader.Shade(t, (static_cast<float>(fx) / 65536.0f + 0.5f) * invW, v)
                             : (shader.mult.identity ? t : ApplyMult(t, shader.mult));
            d[x] = Blend(s, d[x], add);
        }
    }
}

void SoftwareRasterizer::DrawTriangles(const Texture* tex, const RasterVertex* vertices,
                                       const uint32_t* indices, size_t indexCount, const Paint& paint) {
    if (paint.tint.a <= 0 || !vertices || !indices) return;
    if (tex && (tex->width() <= 0 || tex->height() <= 0)) return;
    ++stats.draws;
    // Three indices make a triangle, and one or two left over are ignored. The indices are used as
    // given, so they must lie within the vertex array.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const RasterVertex& a = vertices[indices[i]];
        const RasterVertex& b = vertices[indices[i + 1]];
        const RasterVertex& c = vertices[indices[i + 2]];
        float wmax = std::max({std::fabs(a.w), std::fabs(b.w), std::fabs(c.w)});
        // With equal w, plain linear interpolation gives the same texture coordinates and saves
        // the divisions. The difference is judged against the largest w, so the scale of the
        // values does not matter.
        bool perspective =
            tex && (std::fabs(a.w - b.w) > 1e-5f * wmax || std::fabs(a.w - c.w) > 1e-5f * wmax);
        bool vertexColour = !(a.color == b.color && a.color == c.color);
        Triangle(tex, a, b, c, paint, perspective, vertexColour);
    }
}

void SoftwareRasterizer::Triangle(const Texture* tex, const RasterVertex& a, const RasterVertex& b,
                                  const RasterVertex& c, const Paint& paint, bool perspective,
                                  bool vertexColour) {
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // The area is twice the signed one, and its sign is not tested, so both windings are drawn.
    // Writing the test as a negation also turns away NaN coordinates, and the division below needs
    // an area that is not tiny.
    if (!(std::fabs(area) > 1e-9f)) return;

    // Attributes as planes over the screen: f(x, y) = f0 + fx * (x - a.x) + fy * (y - a.y).
    enum { U, V, Q, R, G, B, A, N };
    float va[N], vb[N], vc[N];
    auto load = [&](float* out, const RasterVertex& p) {
        // With perspective, u/w, v/w and 1/w are what change evenly over the screen; dividing by
        // 1/w later restores u and v. Between u 0 at w 1 and u 1 at w 2, the midpoint has 0.25 /
        // 0.75, so u is a third. w must not be zero.
        float q = perspective ? 1.0f / p.w : 1.0f;
        out[U] = p.u * q;
        out[V] = p.v * q;
        out[Q] = q;
        out[R] = p.color.r;
        out[G] = p.color.g;
        out[B] = p.color.b;
        out[A] = p.color.a;
    };
    load(va, a);
    load(vb, b);
    load(vc, c);
    float gx[N], gy[N];
    const float inv = 1.0f / area;
    for (int k = 0; k < N; ++k) {
        float db = vb[k] - va[k], dc = vc[k] - va[k];
        // Solves for the plane through the three corner values: the change per pixel to the right,
        // and in gy the change per pixel down.
        gx[k] = (db * (c.y - a.y) - dc * (b.y - a.y)) * inv;
        gy[k] = (dc * (b.x - a.x) - db * (c.x - a.x)) * inv;
    }

    const RasterVertex* p[3] = {&a, &b, &c};
    std::sort(p, p + 3, [](const RasterVertex* l, const RasterVertex* r) { return l->y < r->y; });
    // After the sort p[0] is the top corner and p[2] the bottom one. Rows count by their centres,
    // so triangles stacked on a shared edge do not draw a row twice.
    int y0 = std::max(clip_.y, static_cast<int>(std::ceil(p[0]->y - 0.5f)));
    int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(p[2]->y - 0.5f)));
    if (y1 <= y0) return;
    // The same formula for an edge in every triangle that shares it keeps seams closed.
    auto edgeX = [](const RasterVertex* t, const RasterVertex* u, float yc) {
        return t->x + (yc - t->y) * (u->x - t->x) / (u->y - t->y);
    };

    PixelShader shader(paint);
    const Color tint = paint.tint;
    const uint32_t solid =
        PremulColour(Color(a.color.r * tint.r, a.color.g * tint.g, a.color.b * tint.b, a.color.a * tint.a));
    // The first corner's colour is folded into the tint, which is right when the three corners
    // agree; otherwise the multipliers are replaced per pixel below. additive is not passed on,
    // because the loops hand it to Blend themselves.
    PixelShader constShader(Paint{paint.tint * a.color, paint.grey, paint.silhouette, paint.silhouetteColor,
                                  paint.shinePosition, paint.shineWidth, paint.shineColor});
    std::optional<Sampler> sampler;
    if (tex) sampler.emplace(Sampler{*tex, 0, 0, tex->width() - 1, tex->height() - 1});
    const float tw = tex ? static_cast<float>(tex->width()) : 1.0f;
    const float th = tex ? static_cast<float>(tex->height()) : 1.0f;
    const int width = fb_->width();

    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = edgeX(p[0], p[2], yc);
        // xl follows the long edge from top to bottom and xs the two shorter ones, changing over
        // at the middle corner. A row is matched to the edge that spans its centre, so a level
        // edge is not divided by its zero height. The swap then puts the left side first.
        float xs = yc < p[1]->y ? edgeX(p[0], p[1], yc) : edgeX(p[1], p[2], yc);
        if (xs < xl) std::swap(xs, xl);
        int x0 = std::max(clip_.x, static_cast<int>(std::ceil(xl - 0.5f)));
        int x1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(xs - 0.5f)));
        if (x1 <= x0) continue;
        uint32_t* d = fb_->data() + static_cast<size_t>(y) * width;
        stats.pixels += x1 - x0;
        if (tex) stats.filteredPixels += x1 - x0;
        const float dx0 = static_cast<float>(x0) + 0.5f - a.x, dy = yc - a.y;
        auto at = [&](int k) { return va[k] + gx[k] * dx0 + gy[k] * dy; };

        // One flat colour without a texture fills the row in a single call.
        if (!tex && !vertexColour && !shader.effects && !paint.additive) {
            RowSolid(d + x0, x1 - x0, solid);
            continue;
        }
        if (tex && !vertexColour) {
            // Texture coordinates exact every 16 pixels and stepped linearly in between: one
            // division per chunk instead of per pixel, invisible at these sizes.
            float uq = at(U), vq = at(V), q = at(Q);
            float iq = 1.0f / q;
            float u = uq * iq, v = vq * iq;
            const bool plain = !constShader.effects && !paint.additive;
            for (int x = x0; x < x1;) {
                const int n = std::min(16, x1 - x);
                // Values at the end of the chunk, which is shorter than 16 at the row's end. They
                // become the start of the next chunk, so neighbouring chunks meet without a jump.
                float uq2 = uq + gx[U] * static_cast<float>(n), vq2 = vq + gx[V] * static_cast<float>(n);
                float q2 = q + gx[Q] * static_cast<float>(n);
                float iq2 = 1.0f / q2, u2 = uq2 * iq2, v2 = vq2 * iq2;
                int32_t fu = ToFixed(u * tw - 0.5f), fv = ToFixed(v * th - 0.5f);
                const int32_t du = (ToFixed(u2 * tw - 0.5f) - fu) / n,
                              dv = (ToFixed(v2 * th - 0.5f) - fv) / n;
                if (plain) {
                    // Sampled into a run, then blended with the row kernels.
                    uint32_t buf[16];
                    for (int k = 0; k < n; ++k, fu += du, fv += dv)
                        buf[k] = sampler->Bilinear(fu, fv);
                    if (constShader.mult.identity)
                        RowOver(d + x, buf, n, 1);
                    else
                        RowOverMult(d + x, buf, n, 1, constShader.mult);
                }
                // Taken when effects or additive blending are needed. The fixed-point position is
                // turned back into 0..1 over the texture, because that is what places the shine.
                for (int k = 0; !plain && k < n; ++k, fu += du, fv += dv) {
                    uint32_t t = sampler->Bilinear(fu, fv);
                    if ((t >> 24) == 0) continue;
                    uint32_t* px = d + x + k;
                    {
                        float pu = (static_cast<float>(fu) / 65536.0f + 0.5f) / tw;
                        float pv = (static_cast<float>(fv) / 65536.0f + 0.5f) / th;
                        *px = Blend(constShader.Shade(t, pu, pv), *px, paint.additive);
                    }
                }
                x += n;
                uq = uq2;
                vq = vq2;
                q = q2;
                u = u2;
                v = v2;
            }
            continue;
        }
        // The general path: differing corner colours, or an untextured triangle with effects or
        // additive blending. Values start at the first pixel's centre and grow by the gradients.
        float u = at(U), v = at(V), q = at(Q), r = at(R), g = at(G), bl = at(B), al = at(A);
        for (int x = x0; x < x1; ++x) {
            uint32_t t;
            float uu = u, vv = v;
            if (perspective) {
                float iq = 1.0f / q;
                uu *= iq;
                vv *= iq;
            }
            if (sampler)
                t = sampler->Bilinear(ToFixed(uu * tw - 0.5f), ToFixed(vv * th - 0.5f));
            else
                t = 0xFFFFFFFFu;
            // Without a texture t is opaque white, so the colour comes from the multipliers alone.
            if (t >> 24) {
                uint32_t s;
                if (vertexColour) {
                    // A copy keeps the effects and swaps the tint for the colour interpolated at
                    // this pixel. Colours run linearly over the screen and are not corrected for
                    // perspective.
                    PixelShader px = constShader;
                    px.mult = MakeMult(Color(r * tint.r, g * tint.g, bl * tint.b, al * tint.a));
                    s = px.Shade(t, uu, vv);
                } else {
                    s = constShader.Shade(t, uu, vv);
                }
                d[x] = Blend(s, d[x], paint.additive);
            }
            u += gx[U];
            v += gx[V];
            q += gx[Q];
            r += gx[R];
            g += gx[G];
            bl += gx[B];
            al += gx[A];
        }
    }
}

} // namespace Engine
