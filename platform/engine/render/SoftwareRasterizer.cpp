#include "engine/render/SoftwareRasterizer.h"

#include "engine/core/WorkerThreads.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

IntRect IntRect::Intersect(const IntRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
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

namespace {

// Queued draws are drawn a band of rows at a time (8 rows of a 1080-pixel frame are 34 KB, so
// a band stays in the nearest cache while every draw over it runs), and what opaque draws cover
// is tracked per band in cells of 16 columns: the finer the cells, the more hidden pixels are
// skipped, at the cost of more bookkeeping per draw. Cells are a multiple of the 16-pixel span
// chunks, so a span cut at a cell edge samples exactly as the whole span does.
constexpr int kBandRows = 8;
constexpr int kCellColumns = 16;
constexpr int kChunk = 16;

// Multipliers 0..256 per channel of a premultiplied texel.
struct Mult {
    uint32_t r = 256, g = 256, b = 256, a = 256;
    bool identity = true;
};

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

inline uint32_t Lerp2(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t iw = 256 - w;
    uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

#if defined(__SSE2__)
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

inline __m128i MultSse(__m128i s, __m128i m) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), m), 8);
    __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), m), 8);
    return _mm_packus_epi16(lo, hi);
}

inline __m128i MultVector(const Mult& m) {
    return _mm_set_epi16(static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g),
                         static_cast<short>(m.b), static_cast<short>(m.a), static_cast<short>(m.r),
                         static_cast<short>(m.g), static_cast<short>(m.b));
}

inline __m128i Load4(const uint32_t* s, int step) {
    if (step > 0) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - 3));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
}

inline bool AllClear(__m128i s) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), _mm_setzero_si128())) == 0xFFFF;
}
inline bool AllOpaque(__m128i s) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha)) == 0xFFFF;
}

// Filter weights w (0..255) as 2 w in every 16-bit lane (see Lerp16), so the filters load them
// instead of building them.
struct WeightTable {
    alignas(16) int16_t w[256][8];
};
constexpr WeightTable MakeWeights() {
    WeightTable t{};
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 8; ++j)
            t.w[i][j] = static_cast<int16_t>(2 * i);
    return t;
}
constexpr WeightTable kWeights = MakeWeights();
inline __m128i Weight2(uint32_t w) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.w[w]));
}

// (a (256 - w) + b w) >> 8 per 16-bit lane (channels 0..255, w2 = 2 w with w in 0..255) with one
// multiply instead of two: it equals a + floor((b - a) w / 256), and the high half of
// ((b - a) << 7) * 2w is exactly that floor. Every filter rounds this way, so they agree.
inline __m128i Lerp16(__m128i a, __m128i b, __m128i w2) {
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, a), 7), w2));
}
#endif

// Row kernels: `n` pixels of `d` from texels s[0], s[step], s[2 * step]... (step is 1 or -1).

// Premultiplied texels over the frame; blocks of clear texels are skipped, opaque ones stored.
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

// Opaque texels: the frame underneath does not matter.
void RowCopy(uint32_t* d, const uint32_t* s, int n, int step) {
    if (step > 0) {
        std::memcpy(d, s, static_cast<size_t>(n) * 4);
        return;
    }
    for (int i = 0; i < n; ++i)
        d[i] = s[-i];
}

// Tinted texels over the frame. With an opaque tint, opaque blocks are stored unblended.
void RowOverMult(uint32_t* d, const uint32_t* s, int n, int step, const Mult& m) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i mv = MultVector(m);
    const bool solidTint = m.a == 256;
    for (; i + 4 <= n; i += 4) {
        __m128i sv = Load4(s + i * step, step);
        if (AllClear(sv)) continue;
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        if (solidTint && AllOpaque(sv))
            _mm_storeu_si128(dp, MultSse(sv, mv));
        else
            _mm_storeu_si128(dp, OverSse(MultSse(sv, mv), _mm_loadu_si128(dp)));
    }
#endif
    for (; i < n; ++i)
        d[i] = Over(ApplyMult(s[i * step], m), d[i]);
}

// Opaque texels under an opaque tint: tinted and stored.
void RowStoreMult(uint32_t* d, const uint32_t* s, int n, int step, const Mult& m) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i mv = MultVector(m);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), MultSse(Load4(s + i * step, step), mv));
#endif
    for (; i < n; ++i)
        d[i] = ApplyMult(s[i * step], m);
}

// Light added to the frame, saturating.
void RowAddMult(uint32_t* d, const uint32_t* s, int n, int step, const Mult& m) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i mv = MultVector(m);
    for (; i + 4 <= n; i += 4) {
        __m128i sv = Load4(s + i * step, step);
        if (AllClear(sv)) continue;
        if (!m.identity) sv = MultSse(sv, mv);
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), sv));
    }
#endif
    for (; i < n; ++i) {
        uint32_t t = s[i * step];
        d[i] = AddSat(m.identity ? t : ApplyMult(t, m), d[i]);
    }
}

void RowMask(uint32_t* d, const uint8_t* a, int n, int step, uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    if (step > 0) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i k128 = _mm_set1_epi16(128);
        const __m128i cv = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
        const __m128i solid = _mm_set1_epi32(static_cast<int>(colour));
        const bool opaque = (colour >> 24) == 255;
        for (; i + 4 <= n; i += 4) {
            uint32_t cov;
            std::memcpy(&cov, a + i, 4);
            if (cov == 0) continue;
            if (opaque && cov == 0xFFFFFFFFu) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), solid);
                continue;
            }
            __m128i c = _mm_cvtsi32_si128(static_cast<int>(cov));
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

void RowSolidAdd(uint32_t* d, int n, uint32_t colour) {
    if (colour == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i sv = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), sv));
    }
#endif
    for (; i < n; ++i)
        d[i] = AddSat(colour, d[i]);
}

// The two texel rows of a filter blended with weight `wy` (0..256) into `line`, texels [t0, t1).
void LerpRows(uint32_t* line, const uint32_t* r0, const uint32_t* r1, int t0, int t1, uint32_t wy) {
    int t = t0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i w2 = Weight2(wy);
    for (; t + 4 <= t1; t += 4) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + t));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + t));
        __m128i l = Lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), w2);
        __m128i h = Lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), w2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + (t - t0)), _mm_packus_epi16(l, h));
    }
#endif
    for (; t < t1; ++t)
        line[t - t0] = Lerp2(r0[t], r1[t], wy);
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

    PixelShader() = default;
    explicit PixelShader(const Paint& p) : mult(MakeMult(p.tint)) {
        greyK = static_cast<uint32_t>(std::lround(Mathf::Clamp01(p.grey) * 256));
        silhouette = p.silhouette;
        silR = static_cast<uint32_t>(std::lround(Mathf::Clamp01(p.silhouetteColor.r) * 255));
        silG = static_cast<uint32_t>(std::lround(Mathf::Clamp01(p.silhouetteColor.g) * 255));
        silB = static_cast<uint32_t>(std::lround(Mathf::Clamp01(p.silhouetteColor.b) * 255));
        shine = p.shineWidth > 0 && p.shineColor.a > 0;
        shinePos = p.shinePosition;
        shineInvWidth = shine ? 1.0f / p.shineWidth : 0;
        shineR = Mathf::Clamp01(p.shineColor.r);
        shineG = Mathf::Clamp01(p.shineColor.g);
        shineB = Mathf::Clamp01(p.shineColor.b);
        shineA = Mathf::Clamp01(p.shineColor.a);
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
            int y = static_cast<int>((77 * r + 150 * g + 29 * b) >> 8);
            int k = static_cast<int>(greyK);
            r = static_cast<uint32_t>(static_cast<int>(r) + (((y - static_cast<int>(r)) * k) >> 8));
            g = static_cast<uint32_t>(static_cast<int>(g) + (((y - static_cast<int>(g)) * k) >> 8));
            b = static_cast<uint32_t>(static_cast<int>(b) + (((y - static_cast<int>(b)) * k) >> 8));
        }
        if (silhouette) {
            r = (silR * a + 127) / 255;
            g = (silG * a + 127) / 255;
            b = (silB * a + 127) / 255;
        }
        if (shine && a) {
            // A band slanting up to the right, sweeping left to right as the position grows.
            float s = (u + (1.0f - v) * 0.5f) * (1.0f / 1.5f);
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

// Bilinear filter of four premultiplied texels: down first, then across (every filter path
// rounds in this order, so they agree to the bit).
inline uint32_t Filter(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t wx, uint32_t wy) {
    return Lerp2(Lerp2(t00, t01, wy), Lerp2(t10, t11, wy), wx);
}

// A 2 x 2 filter inside the texture, 16.16 coordinates with texel centres at integers.
inline uint32_t FilterInside(const uint32_t* argb, int pitch, int32_t fx, int32_t fy) {
    const uint32_t* p = argb + static_cast<size_t>(fy >> 16) * pitch + (fx >> 16);
    const uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 255, wy = (static_cast<uint32_t>(fy) >> 8) & 255;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    __m128i bot = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), zero);
    __m128i v = Lerp16(top, bot, Weight2(wy));
    __m128i h = Lerp16(v, _mm_srli_si128(v, 8), Weight2(wx));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(h, zero)));
#else
    return Filter(p[0], p[1], p[pitch], p[pitch + 1], wx, wy);
#endif
}

struct Sampler {
    const Texture& tex;
    int x0, y0, x1, y1; // inclusive texel range reads are clamped to
    const uint32_t* argb = tex.format() == Texture::Format::Argb ? tex.argb() : nullptr;
    const uint8_t* alpha = tex.format() == Texture::Format::Alpha ? tex.alpha() : nullptr;
    int pitch = tex.width();

    uint32_t At(size_t i) const { return argb ? argb[i] : alpha[i] * 0x01010101u; }
    uint32_t Fetch(int x, int y) const {
        x = std::clamp(x, x0, x1);
        y = std::clamp(y, y0, y1);
        return At(static_cast<size_t>(y) * pitch + x);
    }
    // 16.16 fixed-point texel coordinates, texel centres at integers.
    uint32_t Bilinear(int32_t fx, int32_t fy) const {
        int ix = fx >> 16, iy = fy >> 16;
        if (argb && ix >= x0 && ix < x1 && iy >= y0 && iy < y1) return FilterInside(argb, pitch, fx, fy);
        uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 255, wy = (static_cast<uint32_t>(fy) >> 8) & 255;
        uint32_t t00, t10, t01, t11;
        if (ix >= x0 && ix < x1 && iy >= y0 && iy < y1) {
            size_t i = static_cast<size_t>(iy) * pitch + ix;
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
        return Filter(t00, t10, t01, t11, wx, wy);
    }
};

// 16.16 fixed point, rounded to nearest; far-off values are held in range.
inline int32_t ToFixed(float v) {
    if (!(v > -30000.0f)) v = -30000.0f;
    if (!(v < 30000.0f)) v = 30000.0f;
    float x = v * 65536.0f + 0.5f;
    auto t = static_cast<int32_t>(x);
    return t - (x < static_cast<float>(t));
}

// floor() of a value in int range, without a library call per row.
inline int FloorInt(float v) {
    if (!(v > -1e9f)) return -1000000000;
    if (!(v < 1e9f)) return 1000000000;
    const int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i));
}

// Pixel index of a coordinate by the centre rule (ceil(v - 0.5)), held to a sane range.
inline int PixelEdge(float v) {
    if (!(v > -1e8f)) v = -1e8f;
    if (!(v < 1e8f)) v = 1e8f;
    const float e = v - 0.5f;
    const int i = static_cast<int>(e);
    return i + (e > static_cast<float>(i));
}

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// The steps k in [0, n) with lo <= f0 + df * k < hi: [a, b) (empty: a == b).
void StepsBetween(int64_t f0, int64_t df, int64_t lo, int64_t hi, int n, int& a, int& b) {
    int64_t s = 0, e = n;
    if (df == 0) {
        if (f0 < lo || f0 >= hi) e = 0;
    } else if (df > 0) {
        s = std::max(s, CeilDiv(lo - f0, df));
        e = std::min(e, CeilDiv(hi - f0, df));
    } else {
        e = std::min(e, FloorDiv(lo - f0, df) + 1);
        s = std::max(s, FloorDiv(hi - f0, df) + 1);
    }
    if (s >= e) s = e = 0;
    a = static_cast<int>(s);
    b = static_cast<int>(e);
}

// The same with open bounds allowed, widened by one step each side: callers only use it to
// skip work that draws nothing.
void StepsWithin(int64_t f0, int64_t df, bool hasLo, int64_t lo, bool hasHi, int64_t hi, int n, int& i0,
                 int& i1) {
    StepsBetween(f0, df, hasLo ? lo : INT64_MIN / 4, hasHi ? hi : INT64_MAX / 4, n, i0, i1);
    if (i0 >= i1) return;
    i0 = std::max(0, i0 - 1);
    i1 = std::min(n, i1 + 1);
}

// Scratch rows of the filtering paths, kept between draws.
std::vector<uint32_t>& LineScratch() {
    thread_local std::vector<uint32_t> v;
    return v;
}

// Columns [x0, x1) of a row drawn by a queued draw: the runs of cells that are not hidden.
struct Span {
    int x0, x1;
};

struct Target {
    uint32_t* pixels;
    int width, height;
    SoftwareRasterizer::Stats* stats;
    uint32_t* Row(int y) const { return pixels + static_cast<size_t>(y) * width; }
};

// ---- Prepared draws: everything a draw needs per row, worked out once ----

struct FillDraw {
    IntRect rect;
    uint32_t colour = 0;
    bool counts = true; // a clear is not counted as drawing
};

struct ImageDraw {
    TexturePtr hold; // keeps a queued draw's texture alive
    const Texture* tex = nullptr;
    IntRect rect; // pixels drawn: the picture inside the clip
    int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    float dstX = 0, dstY = 0, srcX = 0, srcY = 0, srcW = 0, srcH = 0, kx = 1, ky = 1;
    bool flipX = false, flipY = false, unit = false, additive = false;
    int col0 = 0;             // the first pixel column drawn
    int tex0 = 0;             // 1:1: texel column of col0
    int32_t fx0 = 0, dfx = 0; // scaled: 16.16 texel x of col0's centre (minus a half) and its step
    PixelShader shader;
    uint32_t colour = 0; // premultiplied tint, for coverage textures
    bool plain = false;  // uniform picture: one colour everywhere
    uint32_t plainColour = 0;
    bool opaque = false; // the tint keeps opaque texels opaque and nothing else changes them

    float TexX(int px) const {
        float t = (static_cast<float>(px) + 0.5f - dstX) * kx;
        return flipX ? srcX + srcW - t : srcX + t;
    }
    float TexY(int py) const {
        float t = (static_cast<float>(py) + 0.5f - dstY) * ky;
        return flipY ? srcY + srcH - t : srcY + t;
    }
};

enum { kU, kV, kQ, kR, kG, kB, kA, kN };

struct TriDraw {
    float ax = 0, ay = 0;
    float va[kN] = {}, gx[kN] = {}, gy[kN] = {};
    float px[3] = {}, py[3] = {};                // corners by y
    float slope02 = 0, slope01 = 0, slope12 = 0; // x per y of the edges
    int y0 = 0, y1 = 0;                          // rows, before clipping
    bool perspective = false, vertexColour = false;
    uint32_t solid = 0; // plain colour of an untextured triangle
    PixelShader shader; // the paint times the first corner's colour
};

struct TriGroup {
    TexturePtr hold;
    const Texture* tex = nullptr;
    Paint paint;
    PixelShader shader;
    IntRect clip;
    size_t first = 0, count = 0;
    float tw = 1, th = 1;
    bool plain = false; // uniform texture
    uint32_t plainTexel = 0;
    // Opaque convex outline (a fan of triangles over a picture or a plain quad) for occlusion.
    // A picture with clear parts hides what is under its opaque texel runs; `mapped` says every
    // triangle maps the texture the same way (a flat quad seen through a camera).
    bool opaque = false;
    bool partial = false;
    int corners = 0;
    float cx[8] = {}, cy[8] = {};
};

bool PrepareImage(ImageDraw& d, const Texture& tex, const Rect& src, const Rect& dst, const Paint& paint,
                  bool flipX, bool flipY, const IntRect& clip) {
    if (tex.width() <= 0 || tex.height() <= 0 || !(dst.width > 0) || !(dst.height > 0) || !(src.width > 0) ||
        !(src.height > 0) || !(paint.tint.a > 0))
        return false;
    if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.width) ||
        !std::isfinite(dst.height) || !std::isfinite(src.x) || !std::isfinite(src.y) ||
        !std::isfinite(src.width) || !std::isfinite(src.height))
        return false;
    const int c0 = PixelEdge(dst.x), c1 = PixelEdge(dst.x + dst.width);
    const int r0 = PixelEdge(dst.y), r1 = PixelEdge(dst.y + dst.height);
    const int x0 = std::max(clip.x, c0), x1 = std::min(clip.x + clip.w, c1);
    const int y0 = std::max(clip.y, r0), y1 = std::min(clip.y + clip.h, r1);
    if (x1 <= x0 || y1 <= y0) return false;
    d.tex = &tex;
    d.rect = {x0, y0, x1 - x0, y1 - y0};
    // The texels this draw may read, so slices of a picture never bleed into each other.
    d.sx0 = std::clamp(static_cast<int>(std::floor(src.x + 1e-3f)), 0, tex.width() - 1);
    d.sy0 = std::clamp(static_cast<int>(std::floor(src.y + 1e-3f)), 0, tex.height() - 1);
    d.sx1 = std::clamp(static_cast<int>(std::ceil(src.x + src.width - 1e-3f)) - 1, d.sx0, tex.width() - 1);
    d.sy1 = std::clamp(static_cast<int>(std::ceil(src.y + src.height - 1e-3f)) - 1, d.sy0, tex.height() - 1);
    d.dstX = dst.x;
    d.dstY = dst.y;
    d.srcX = src.x;
    d.srcY = src.y;
    d.srcW = src.width;
    d.srcH = src.height;
    d.kx = src.width / dst.width;
    d.ky = src.height / dst.height;
    d.flipX = flipX;
    d.flipY = flipY;
    d.additive = paint.additive;
    d.shader = PixelShader(paint);
    d.colour = PremulColour(paint.tint);
    d.unit = std::fabs(src.width - dst.width) <= 1.0f && std::fabs(src.height - dst.height) <= 1.0f;
    // Texels are placed from the first column inside the clip; columns hidden later (under
    // opaque draws) do not move them.
    d.col0 = x0;
    if (d.unit)
        d.tex0 = FloorInt(d.TexX(x0));
    else {
        d.fx0 = ToFixed(d.TexX(x0) - 0.5f);
        d.dfx = ToFixed(flipX ? -d.kx : d.kx);
    }
    const bool argb = tex.format() == Texture::Format::Argb;
    // A plain picture filters to its own colour everywhere: the draw is a fill.
    d.plain = argb && tex.uniform() && !d.shader.effects;
    if (d.plain) {
        uint32_t t = tex.argb()[0];
        d.plainColour = d.shader.mult.identity ? t : ApplyMult(t, d.shader.mult);
    }
    d.opaque = argb && !d.shader.effects && !d.additive && d.shader.mult.a == 256;
    return true;
}

// The columns of an image draw that stay opaque on every row of [y0, y1) (empty when none).
bool ImageOpaqueSpan(const ImageDraw& d, int y0, int y1, int& ox0, int& ox1) {
    if (!d.opaque) return false;
    const Texture& tex = *d.tex;
    const int x0 = d.rect.x, x1 = d.rect.x + d.rect.w;
    if (tex.opaque()) {
        ox0 = x0;
        ox1 = x1;
        return true;
    }
    if (!d.unit) return false;
    const int step = d.flipX ? -1 : 1;
    int lo = x0, hi = x1;
    for (int y = y0; y < y1 && lo < hi; ++y) {
        const int iy = std::clamp(FloorInt(d.TexY(y)), d.sy0, d.sy1);
        const Texture::RowExtent& e = tex.rowExtent(iy);
        const int ob = std::max(e.opaqueBegin, d.sx0), oe = std::min(e.opaqueEnd, d.sx1 + 1);
        if (ob >= oe) return false;
        int p0, p1;
        if (step > 0) {
            p0 = d.col0 + (ob - d.tex0);
            p1 = d.col0 + (oe - d.tex0);
        } else {
            p0 = d.col0 + (d.tex0 - oe) + 1;
            p1 = d.col0 + (d.tex0 - ob) + 1;
        }
        lo = std::max(lo, p0);
        hi = std::min(hi, p1);
    }
    ox0 = lo;
    ox1 = hi;
    return lo < hi;
}

bool PrepareTriangle(TriDraw& t, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                     const Paint& paint, bool perspective, bool vertexColour) {
    for (const RasterVertex* v : {&a, &b, &c})
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) return false;
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 1e-9f)) return false;

    // Attributes as planes over the screen: f(x, y) = f0 + fx * (x - a.x) + fy * (y - a.y).
    float va[kN], vb[kN], vc[kN];
    auto load = [&](float* out, const RasterVertex& p) {
        float q = perspective ? 1.0f / p.w : 1.0f;
        out[kU] = p.u * q;
        out[kV] = p.v * q;
        out[kQ] = q;
        out[kR] = p.color.r;
        out[kG] = p.color.g;
        out[kB] = p.color.b;
        out[kA] = p.color.a;
    };
    load(va, a);
    load(vb, b);
    load(vc, c);
    const float inv = 1.0f / area;
    for (int k = 0; k < kN; ++k) {
        float db = vb[k] - va[k], dc = vc[k] - va[k];
        t.va[k] = va[k];
        t.gx[k] = (db * (c.y - a.y) - dc * (b.y - a.y)) * inv;
        t.gy[k] = (dc * (b.x - a.x) - db * (c.x - a.x)) * inv;
    }
    const RasterVertex* p[3] = {&a, &b, &c};
    std::sort(p, p + 3, [](const RasterVertex* l, const RasterVertex* r) { return l->y < r->y; });
    for (int i = 0; i < 3; ++i) {
        t.px[i] = p[i]->x;
        t.py[i] = p[i]->y;
    }
    auto slope = [&](int i, int j) {
        return t.py[j] != t.py[i] ? (t.px[j] - t.px[i]) / (t.py[j] - t.py[i]) : 0.0f;
    };
    t.slope02 = slope(0, 2);
    t.slope01 = slope(0, 1);
    t.slope12 = slope(1, 2);
    t.y0 = PixelEdge(t.py[0]);
    t.y1 = PixelEdge(t.py[2]);
    if (t.y1 <= t.y0) return false;
    t.ax = a.x;
    t.ay = a.y;
    t.perspective = perspective;
    t.vertexColour = vertexColour;
    const Color tint = paint.tint;
    t.solid =
        PremulColour(Color(a.color.r * tint.r, a.color.g * tint.g, a.color.b * tint.b, a.color.a * tint.a));
    t.shader = PixelShader(Paint{paint.tint * a.color, paint.grey, paint.silhouette, paint.silhouetteColor,
                                 paint.shinePosition, paint.shineWidth, paint.shineColor});
    return true;
}

// The same formula for an edge in every triangle that shares it (from its upper end, with
// the slope worked out the same way) keeps seams closed.
inline float EdgeX(float tx, float ty, float slope, float yc) {
    return tx + (yc - ty) * slope;
}

// Whether any texel of rows [ry0, ry1] and columns [cx0, cx1] is not clear.
bool AnyVisible(const Texture& tex, int cx0, int cx1, int ry0, int ry1) {
    for (int r = ry0; r <= ry1; ++r) {
        const Texture::RowExtent& e = tex.rowExtent(r);
        if (e.visibleBegin <= cx1 && e.visibleEnd > cx0) return true;
    }
    return false;
}

// How filtered pixels go onto the frame: laid over (as they are or tinted), added as light, or
// as a silhouette (the picture's coverage in one colour).
enum BlendMode { kOverPlain, kOverTint, kAdd, kSilhouette };

inline BlendMode ModeOf(bool additive, const PixelShader& sh) {
    if (sh.effects) return kSilhouette; // callers only pick the vector loops for plain silhouettes
    return additive ? kAdd : (sh.mult.identity ? kOverPlain : kOverTint);
}

// Whether the vector loops can draw this paint.
inline bool VectorPaint(bool additive, const PixelShader& sh) {
    return !sh.effects || (sh.silhouette && !sh.shine && !additive);
}

inline void PutPixel(uint32_t* d, uint32_t s, const PixelShader& sh, BlendMode mode) {
    if (mode == kSilhouette)
        s = sh.Shade(s, 0, 0);
    else if (mode != kOverPlain && !sh.mult.identity)
        s = ApplyMult(s, sh.mult);
    *d = mode == kAdd ? AddSat(s, *d) : Over(s, *d);
}

#if defined(__SSE2__)
// What Put2 multiplies by: the tint, or for a silhouette its colour with the tint's alpha last.
inline __m128i PaintVector(const PixelShader& sh, BlendMode mode) {
    if (mode != kSilhouette) return MultVector(sh.mult);
    return _mm_set_epi16(static_cast<short>(sh.mult.a), static_cast<short>(sh.silR),
                         static_cast<short>(sh.silG), static_cast<short>(sh.silB),
                         static_cast<short>(sh.mult.a), static_cast<short>(sh.silR),
                         static_cast<short>(sh.silG), static_cast<short>(sh.silB));
}

// Two premultiplied pixels in 16-bit lanes, painted and put onto two frame pixels. The blend
// has no tests on the alpha: opaque and clear pixels come out right from it, and a branch here
// mispredicts along every edge of a picture.
template <BlendMode Mode> inline void Put2(uint32_t* d, __m128i s, __m128i paint) {
    const __m128i zero = _mm_setzero_si128();
    __m128i* p = reinterpret_cast<__m128i*>(d);
    if constexpr (Mode == kOverTint || Mode == kAdd) s = _mm_srli_epi16(_mm_mullo_epi16(s, paint), 8);
    if constexpr (Mode == kSilhouette) {
        // Alpha tinted, then the colour times it divided by 255 (rounded as Shade does):
        // floor(y / 255) is (y + 1 + (y >> 8)) >> 8 for these y.
        const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
        const __m128i ta = _mm_shufflehi_epi16(_mm_shufflelo_epi16(paint, 0xFF), 0xFF);
        const __m128i a =
            _mm_srli_epi16(_mm_mullo_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF), ta), 8);
        __m128i c =
            _mm_add_epi16(_mm_andnot_si128(alphaLanes, _mm_mullo_epi16(a, paint)), _mm_set1_epi16(127));
        c = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(c, _mm_set1_epi16(1)), _mm_srli_epi16(c, 8)), 8);
        s = _mm_or_si128(_mm_andnot_si128(alphaLanes, c), _mm_and_si128(alphaLanes, a));
    }
    if constexpr (Mode == kAdd) {
        _mm_storel_epi64(p, _mm_adds_epu8(_mm_loadl_epi64(p), _mm_packus_epi16(s, zero)));
    } else {
        const __m128i k255 = _mm_set1_epi16(255);
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi16(a, k255));
        if (opaque == 0xFFFF) {
            _mm_storel_epi64(p, _mm_packus_epi16(s, zero));
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(a, zero)) == 0xFFFF) return;
        __m128i dv = _mm_unpacklo_epi8(_mm_loadl_epi64(p), zero);
        dv = _mm_add_epi16(_mm_mullo_epi16(dv, _mm_sub_epi16(k255, a)), _mm_set1_epi16(128));
        dv = _mm_srli_epi16(_mm_add_epi16(dv, _mm_srli_epi16(dv, 8)), 8);
        _mm_storel_epi64(p, _mm_packus_epi16(_mm_add_epi16(dv, s), zero));
    }
}
#endif

// `n` pixels filtered at (fu + k du, fv + k dv), every 2 x 2 tap inside the texture.
template <BlendMode Mode>
void FilterRun(uint32_t* d, int n, const uint32_t* argb, int pitch, int32_t fu, int32_t fv, int32_t du,
               int32_t dv, const PixelShader& sh) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i paint = PaintVector(sh, Mode);
    for (; k + 2 <= n; k += 2) {
        const int32_t ua = fu, va = fv, ub = fu + du, vb = fv + dv;
        fu = ub + du;
        fv = vb + dv;
        const uint32_t* pa = argb + static_cast<size_t>(va >> 16) * pitch + (ua >> 16);
        const uint32_t* pb = argb + static_cast<size_t>(vb >> 16) * pitch + (ub >> 16);
        const __m128i ta = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa)), zero);
        const __m128i ba =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa + pitch)), zero);
        const __m128i tb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb)), zero);
        const __m128i bb =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb + pitch)), zero);
        const __m128i la = Lerp16(ta, ba, Weight2((static_cast<uint32_t>(va) >> 8) & 255));
        const __m128i lb = Lerp16(tb, bb, Weight2((static_cast<uint32_t>(vb) >> 8) & 255));
        const __m128i wx = _mm_unpacklo_epi64(Weight2((static_cast<uint32_t>(ua) >> 8) & 255),
                                              Weight2((static_cast<uint32_t>(ub) >> 8) & 255));
        Put2<Mode>(d + k, Lerp16(_mm_unpacklo_epi64(la, lb), _mm_unpackhi_epi64(la, lb), wx), paint);
    }
#endif
    for (; k < n; ++k, fu += du, fv += dv)
        PutPixel(d + k, FilterInside(argb, pitch, fu, fv), sh, Mode);
}

// `n` pixels tapped from a line of texels (two rows already blended) at su + k du.
template <BlendMode Mode>
void TapRun(uint32_t* d, int n, const uint32_t* line, int32_t su, int32_t du, const PixelShader& sh) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i paint = PaintVector(sh, Mode);
    for (; k + 2 <= n; k += 2) {
        const int32_t ua = su, ub = su + du;
        su = ub + du;
        const __m128i a =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + (ua >> 16))), zero);
        const __m128i b =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + (ub >> 16))), zero);
        const __m128i wx = _mm_unpacklo_epi64(Weight2((static_cast<uint32_t>(ua) >> 8) & 255),
                                              Weight2((static_cast<uint32_t>(ub) >> 8) & 255));
        Put2<Mode>(d + k, Lerp16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b), wx), paint);
    }
#endif
    for (; k < n; ++k, su += du) {
        const uint32_t* p2 = line + (su >> 16);
        PutPixel(d + k, Lerp2(p2[0], p2[1], (static_cast<uint32_t>(su) >> 8) & 255), sh, Mode);
    }
}

template <class F> void WithMode(BlendMode mode, F&& f) {
    switch (mode) {
    case kOverPlain:
        f(std::integral_constant<BlendMode, kOverPlain>{});
        break;
    case kOverTint:
        f(std::integral_constant<BlendMode, kOverTint>{});
        break;
    case kAdd:
        f(std::integral_constant<BlendMode, kAdd>{});
        break;
    case kSilhouette:
        f(std::integral_constant<BlendMode, kSilhouette>{});
        break;
    }
}

// A texel line for taps over texels [lo, hi]: rows r0 and r1 blended with weight wy inside the
// readable columns [c0, c1], edge texels repeated past them.
const uint32_t* BlendedLine(const uint32_t* r0, const uint32_t* r1, int lo, int hi, int c0, int c1,
                            uint32_t wy) {
    std::vector<uint32_t>& buf = LineScratch();
    if (buf.size() < static_cast<size_t>(hi - lo + 2)) buf.resize(static_cast<size_t>(hi - lo + 2));
    uint32_t* line = buf.data();
    const int in0 = std::clamp(lo, c0, c1), in1 = std::clamp(hi, c0, c1);
    LerpRows(line + (in0 - lo), r0, r1, in0, in1 + 1, wy);
    for (int e = lo; e < in0; ++e)
        line[e - lo] = line[in0 - lo];
    for (int e = in1 + 1; e <= hi; ++e)
        line[e - lo] = line[in1 - lo];
    return line;
}

// `n` pixels of a triangle span from 16.16 texel coordinates (fu, fv) stepping (du, dv).
void SampledRun(const TriGroup& g, const TriDraw& tri, uint32_t* d, int n, int32_t fu, int32_t fv, int32_t du,
                int32_t dv) {
    const Texture& tex = *g.tex;
    const Sampler sampler{tex, 0, 0, tex.width() - 1, tex.height() - 1};
    const int tw = tex.width(), th = tex.height();
    const PixelShader& shader = tri.shader;
    const bool add = g.paint.additive;
    if (!VectorPaint(add, shader)) {
        for (int k = 0; k < n; ++k, fu += du, fv += dv) {
            uint32_t texel = sampler.Bilinear(fu, fv);
            if ((texel >> 24) == 0) continue;
            float pu = (static_cast<float>(fu) / 65536.0f + 0.5f) / static_cast<float>(tw);
            float pv = (static_cast<float>(fv) / 65536.0f + 0.5f) / static_cast<float>(th);
            d[k] = Blend(shader.Shade(texel, pu, pv), d[k], add);
        }
        return;
    }
    const BlendMode mode = ModeOf(add, shader);
    // Pixels whose 2 x 2 taps are all inside the texture take the vector loops; the few at
    // the edges clamp one by one.
    int i0 = 0, i1 = 0;
    if (sampler.argb) {
        const int64_t lu = fu + static_cast<int64_t>(du) * (n - 1),
                      lv = fv + static_cast<int64_t>(dv) * (n - 1);
        const int64_t umax = static_cast<int64_t>(tw - 1) << 16, vmax = static_cast<int64_t>(th - 1) << 16;
        if (fu >= 0 && lu >= 0 && fu < umax && lu < umax && fv >= 0 && lv >= 0 && fv < vmax && lv < vmax) {
            i1 = n; // both ends inside, so is everything between
        } else {
            int a0, a1, b0, b1;
            StepsBetween(fu, du, 0, umax, n, a0, a1);
            StepsBetween(fv, dv, 0, vmax, n, b0, b1);
            i0 = std::max(a0, b0);
            i1 = std::min(a1, b1);
            if (i1 <= i0) i0 = i1 = 0;
        }
    }
    auto edge = [&](int k0, int k1) {
        for (int k = k0; k < k1; ++k) {
            const uint32_t texel = sampler.Bilinear(static_cast<int32_t>(fu + static_cast<int64_t>(du) * k),
                                                    static_cast<int32_t>(fv + static_cast<int64_t>(dv) * k));
            if (texel) PutPixel(d + k, texel, shader, mode);
        }
    };
    edge(0, i0);
    edge(i1, n);
    if (i1 <= i0) return;
    const int32_t u0 = static_cast<int32_t>(fu + static_cast<int64_t>(du) * i0);
    const int32_t v0 = static_cast<int32_t>(fv + static_cast<int64_t>(dv) * i0);
    const int m = i1 - i0;
    uint32_t* dp = d + i0;
    if (dv == 0 && std::abs(du) <= 2 * 65536) {
        // Along a texel row (a camera turned only up or down sees the rows level): the two
        // rows blended once, then two taps a pixel; pixels over clear texels are skipped.
        const int iy = v0 >> 16;
        const uint32_t wy = (static_cast<uint32_t>(v0) >> 8) & 255;
        const Texture::RowExtent &e0 = tex.rowExtent(iy), &e1 = tex.rowExtent(iy + 1);
        int vb = INT_MAX, ve = INT_MIN;
        if (e0.visibleBegin < e0.visibleEnd) {
            vb = e0.visibleBegin;
            ve = e0.visibleEnd;
        }
        if (e1.visibleBegin < e1.visibleEnd) {
            vb = std::min(vb, e1.visibleBegin);
            ve = std::max(ve, e1.visibleEnd);
        }
        if (vb >= ve) return;
        int k0, k1;
        StepsWithin(u0, du, true, (static_cast<int64_t>(vb) - 1) * 65536, true,
                    static_cast<int64_t>(ve) * 65536, m, k0, k1);
        if (k0 >= k1) return;
        const int32_t ua = static_cast<int32_t>(u0 + static_cast<int64_t>(du) * k0);
        const int32_t ub = static_cast<int32_t>(u0 + static_cast<int64_t>(du) * (k1 - 1));
        const int lo = std::min(ua, ub) >> 16, hi = (std::max(ua, ub) >> 16) + 1;
        const uint32_t* r0 = sampler.argb + static_cast<size_t>(iy) * tw;
        const uint32_t* line = BlendedLine(r0, r0 + tw, lo, hi, 0, tw - 1, wy);
        WithMode(mode, [&](auto md) {
            TapRun<decltype(md)::value>(dp + k0, k1 - k0, line, ua - (lo << 16), du, shader);
        });
        return;
    }
    // Pieces over clear parts of the picture draw nothing.
    constexpr int kPiece = 32;
    for (int k = 0; k < m; k += kPiece) {
        const int p = std::min(kPiece, m - k);
        const int32_t ua = static_cast<int32_t>(u0 + static_cast<int64_t>(du) * k);
        const int32_t va = static_cast<int32_t>(v0 + static_cast<int64_t>(dv) * k);
        const int32_t ub = static_cast<int32_t>(ua + static_cast<int64_t>(du) * (p - 1));
        const int32_t vb = static_cast<int32_t>(va + static_cast<int64_t>(dv) * (p - 1));
        const int ry0 = std::min(va, vb) >> 16, ry1 = (std::max(va, vb) >> 16) + 1;
        if (ry1 - ry0 <= 8 &&
            !AnyVisible(tex, std::min(ua, ub) >> 16, (std::max(ua, ub) >> 16) + 1, ry0, ry1))
            continue;
        WithMode(mode, [&](auto md) {
            FilterRun<decltype(md)::value>(dp + k, p, sampler.argb, tw, ua, va, du, dv, shader);
        });
    }
}

// One span of a textured triangle without vertex colours. [xs, xe) is the whole span and
// [x0, x1) the part drawn. Texture coordinates are exact at the ends of chunks and stepped
// linearly in between (one division per chunk instead of per pixel); chunks lie on a grid
// aligned to the frame and are cut only by the span's own ends, so where a clip cuts the span
// never moves a coordinate. Chunks are as long as the row's perspective allows (a quad seen
// square on is one chunk), and at least 16 pixels.
void TexturedSpan(const TriGroup& g, const TriDraw& tri, uint32_t* row, float yc, int xs, int xe,
                  const Span* spans, int count) {
    const float dy = yc - tri.ay;
    const float bu = tri.va[kU] + tri.gy[kU] * dy, bv = tri.va[kV] + tri.gy[kV] * dy,
                bq = tri.va[kQ] + tri.gy[kQ] * dy;
    auto coords = [&](float x, float& u, float& v) {
        const float dx = x + 0.5f - tri.ax;
        u = (bu + tri.gx[kU] * dx) * g.tw;
        v = (bv + tri.gx[kV] * dx) * g.th;
        if (tri.perspective) {
            const float iq = 1.0f / (bq + tri.gx[kQ] * dx);
            u *= iq;
            v *= iq;
        }
    };
    struct Point {
        float u, v;
        int32_t fu, fv;
    };
    auto eval = [&](int x) {
        Point p;
        coords(static_cast<float>(x), p.u, p.v);
        p.fu = ToFixed(p.u - 0.5f);
        p.fv = ToFixed(p.v - 0.5f);
        return p;
    };
    const int width = xe - xs;
    int chunk = 1 << 30;
    if (tri.perspective) {
        // The middle of the span against the middle of its ends (in texels): the error of a
        // linear step grows with the square of its length.
        float ua, va, ub, vb, um, vm;
        coords(static_cast<float>(xs), ua, va);
        coords(static_cast<float>(xe), ub, vb);
        coords(0.5f * static_cast<float>(xs + xe), um, vm);
        const float err = std::max(std::fabs((ua + ub) * 0.5f - um), std::fabs((va + vb) * 0.5f - vm));
        const float limit = 1.0f / 64;
        if (!(err < limit)) {
            chunk = kChunk;
            const float w = static_cast<float>(width);
            while (chunk < 1024 && err * (2.0f * chunk / w) * (2.0f * chunk / w) < limit)
                chunk *= 2;
        }
    }
    auto chunkStart = [&](int x) { return chunk >= (1 << 30) ? xs : std::max(xs, x & ~(chunk - 1)); };
    auto chunkEnd = [&](int x) { return chunk >= (1 << 30) ? xe : std::min(xe, (x & ~(chunk - 1)) + chunk); };
    // The chunk last worked out is kept: consecutive spans usually share it.
    int c0 = INT_MIN, c1 = INT_MIN;
    Point p0{}, p1{};
    int32_t du = 0, dv = 0;
    for (int sp = 0; sp < count; ++sp) {
        const int x0 = std::max(xs, spans[sp].x0), x1 = std::min(xe, spans[sp].x1);
        for (int x = x0; x < x1;) {
            if (x >= c1 || x < c0) {
                const int n0 = chunkStart(x), n1 = chunkEnd(x);
                if (n0 == c1) {
                    p0 = p1;
                } else {
                    p0 = eval(n0);
                }
                p1 = eval(n1);
                c0 = n0;
                c1 = n1;
                const float inv = 1.0f / static_cast<float>(c1 - c0);
                du = static_cast<int32_t>((static_cast<float>(p1.fu) - static_cast<float>(p0.fu)) * inv);
                dv = static_cast<int32_t>((static_cast<float>(p1.fv) - static_cast<float>(p0.fv)) * inv);
            }
            const int end = std::min(c1, x1);
            SampledRun(g, tri, row + x, end - x,
                       static_cast<int32_t>(p0.fu + static_cast<int64_t>(du) * (x - c0)),
                       static_cast<int32_t>(p0.fv + static_cast<int64_t>(dv) * (x - c0)), du, dv);
            x = end;
        }
    }
}

void RunFill(const Target& t, const FillDraw& f, int y0, int y1, const Span* spans, int count) {
    for (int s = 0; s < count; ++s) {
        const int x0 = spans[s].x0, n = spans[s].x1 - x0;
        if (f.counts) t.stats->pixels += static_cast<uint64_t>(n) * static_cast<uint64_t>(y1 - y0);
        for (int y = y0; y < y1; ++y)
            RowSolid(t.Row(y) + x0, n, f.colour);
    }
}

// 1:1 rows without effects: texel runs copied or blended whole, clear ends of texel rows skipped.
void ImageUnitRows(const Target& t, const ImageDraw& d, int ya, int yb, const Span* spans, int count) {
    const Texture& tex = *d.tex;
    const bool alphaTex = tex.format() == Texture::Format::Alpha;
    const int step = d.flipX ? -1 : 1;
    const int pitch = tex.width();
    auto texelOf = [&](int x) { return d.tex0 + (x - d.col0) * step; };
    // Pixels of texels [a, b).
    auto pixelsOf = [&](int a, int b, int& p0, int& p1) {
        if (step > 0) {
            p0 = d.col0 + (a - d.tex0);
            p1 = d.col0 + (b - d.tex0);
        } else {
            p0 = d.col0 + (d.tex0 - b) + 1;
            p1 = d.col0 + (d.tex0 - a) + 1;
        }
    };
    // Pixels whose texel lies in the readable window; the rest repeat its edge texels.
    int w0, w1;
    pixelsOf(d.sx0, d.sx1 + 1, w0, w1);
    const int leadTexel = step > 0 ? d.sx0 : d.sx1, tailTexel = step > 0 ? d.sx1 : d.sx0;
    const Mult& m = d.shader.mult;
    const Sampler edge{tex, d.sx0, d.sy0, d.sx1, d.sy1};
    auto single = [&](uint32_t* px, int ix, int iy) {
        uint32_t s = edge.Fetch(ix, iy);
        if (alphaTex)
            s = Scale255(d.colour, s >> 24);
        else if (!m.identity)
            s = ApplyMult(s, m);
        *px = d.additive ? AddSat(s, *px) : Over(s, *px);
    };
    // Opaque texels need no blending when the tint keeps them opaque.
    const bool storeOpaque = !alphaTex && !d.additive && m.a == 256;
    for (int y = ya; y < yb; ++y) {
        const int iy = std::clamp(FloorInt(d.TexY(y)), d.sy0, d.sy1);
        const Texture::RowExtent& e = tex.rowExtent(iy);
        if (e.visibleBegin >= e.visibleEnd) continue; // a clear texel row (its edges too)
        uint32_t* row = t.Row(y);
        // The row's texels that are not clear, and its opaque run.
        const int vb = std::max(e.visibleBegin, d.sx0), ve = std::min(e.visibleEnd, d.sx1 + 1);
        int v0 = 0, v1 = 0, o0 = 0, o1 = 0;
        if (vb < ve) {
            pixelsOf(vb, ve, v0, v1);
            v0 = std::max(v0, w0);
            v1 = std::min(v1, w1);
            o0 = o1 = v1;
            if (storeOpaque) {
                const int ob = std::max(e.opaqueBegin, vb), oe = std::min(e.opaqueEnd, ve);
                if (ob < oe) {
                    pixelsOf(ob, oe, o0, o1);
                    o0 = std::clamp(o0, v0, v1);
                    o1 = std::clamp(o1, o0, v1);
                }
            }
        }
        const size_t base = static_cast<size_t>(iy) * pitch;
        for (int sp = 0; sp < count; ++sp) {
            const int xa = spans[sp].x0, xb = spans[sp].x1;
            for (int x = xa; x < std::min(xb, w0); ++x)
                single(row + x, leadTexel, iy);
            for (int x = std::max(xa, w1); x < xb; ++x)
                single(row + x, tailTexel, iy);
            auto segment = [&](int p, int q, bool solid) {
                p = std::max(p, xa);
                q = std::min(q, xb);
                if (q <= p) return;
                const size_t s = base + static_cast<size_t>(texelOf(p));
                uint32_t* dp = row + p;
                const int n = q - p;
                if (alphaTex)
                    RowMask(dp, tex.alpha() + s, n, step, d.colour);
                else if (d.additive)
                    RowAddMult(dp, tex.argb() + s, n, step, m);
                else if (m.identity)
                    solid ? RowCopy(dp, tex.argb() + s, n, step) : RowOver(dp, tex.argb() + s, n, step);
                else
                    solid ? RowStoreMult(dp, tex.argb() + s, n, step, m)
                          : RowOverMult(dp, tex.argb() + s, n, step, m);
            };
            if (v0 < v1) {
                segment(v0, o0, false);
                segment(o0, o1, true);
                segment(o1, v1, false);
            }
        }
    }
}

void RunImage(const Target& t, const ImageDraw& d, int ya, int yb, const Span* spans, int count) {
    if (yb <= ya) return;
    const Texture& tex = *d.tex;
    uint64_t area = 0;
    for (int s = 0; s < count; ++s)
        area += static_cast<uint64_t>(spans[s].x1 - spans[s].x0) * static_cast<uint64_t>(yb - ya);
    t.stats->pixels += area;
    if (d.plain) {
        for (int y = ya; y < yb; ++y)
            for (int s = 0; s < count; ++s) {
                uint32_t* p = t.Row(y) + spans[s].x0;
                const int n = spans[s].x1 - spans[s].x0;
                d.additive ? RowSolidAdd(p, n, d.plainColour) : RowSolid(p, n, d.plainColour);
            }
        return;
    }
    const bool alphaTex = tex.format() == Texture::Format::Alpha;
    if (d.unit && !d.shader.effects && !(alphaTex && d.additive)) {
        ImageUnitRows(t, d, ya, yb, spans, count);
        return;
    }
    t.stats->filteredPixels += area;
    const Sampler sampler{tex, d.sx0, d.sy0, d.sx1, d.sy1};
    const float invW = 1.0f / static_cast<float>(tex.width()), invH = 1.0f / static_cast<float>(tex.height());
    const PixelShader& shader = d.shader;
    const bool add = d.additive;
    if (d.unit) {
        // Effects, or light from a coverage texture: one texel a pixel, shaded one by one.
        const int step = d.flipX ? -1 : 1;
        for (int y = ya; y < yb; ++y) {
            const float ty = d.TexY(y);
            const int iy = FloorInt(ty);
            const float v = ty * invH;
            uint32_t* row = t.Row(y);
            for (int s = 0; s < count; ++s)
                for (int x = spans[s].x0; x < spans[s].x1; ++x) {
                    uint32_t texel = sampler.Fetch(d.tex0 + (x - d.col0) * step, iy);
                    if (alphaTex) texel = (texel >> 24) * 0x01010101u;
                    row[x] = Blend(shader.Shade(texel, d.TexX(x) * invW, v), row[x], add);
                }
        }
        return;
    }
    const int64_t df = d.dfx;
    auto fixedX = [&](int x) { return static_cast<int32_t>(d.fx0 + df * (x - d.col0)); };
    const BlendMode mode = ModeOf(add, shader);
    for (int y = ya; y < yb; ++y) {
        const float ty = d.TexY(y);
        const int32_t fy = ToFixed(ty - 0.5f);
        uint32_t* row = t.Row(y);
        if (!VectorPaint(add, shader) || alphaTex) {
            const float v = ty * invH;
            for (int s = 0; s < count; ++s)
                for (int x = spans[s].x0; x < spans[s].x1; ++x) {
                    const int32_t fx = fixedX(x);
                    uint32_t texel = sampler.Bilinear(fx, fy);
                    if ((texel >> 24) == 0) continue;
                    uint32_t c =
                        shader.effects
                            ? shader.Shade(texel, (static_cast<float>(fx) / 65536.0f + 0.5f) * invW, v)
                            : (shader.mult.identity ? texel : ApplyMult(texel, shader.mult));
                    row[x] = Blend(c, row[x], add);
                }
            continue;
        }
        // Separable filter: the row's two texel lines blended once, then two taps a pixel.
        const int iy = fy >> 16;
        const uint32_t wy = (static_cast<uint32_t>(fy) >> 8) & 255;
        const int ry0 = std::clamp(iy, d.sy0, d.sy1), ry1 = std::clamp(iy + 1, d.sy0, d.sy1);
        const Texture::RowExtent &e0 = tex.rowExtent(ry0), &e1 = tex.rowExtent(ry1);
        // Texels of either line that are not clear; pixels whose taps miss them draw nothing.
        int vb = INT_MAX, ve = INT_MIN;
        if (e0.visibleBegin < e0.visibleEnd) {
            vb = e0.visibleBegin;
            ve = e0.visibleEnd;
        }
        if (e1.visibleBegin < e1.visibleEnd) {
            vb = std::min(vb, e1.visibleBegin);
            ve = std::max(ve, e1.visibleEnd);
        }
        vb = std::max(vb, d.sx0);
        ve = std::min(ve, d.sx1 + 1);
        if (vb >= ve) continue;
        const uint32_t* r0 = tex.argb() + static_cast<size_t>(ry0) * tex.width();
        const uint32_t* r1 = tex.argb() + static_cast<size_t>(ry1) * tex.width();
        for (int s = 0; s < count; ++s) {
            const int xa = spans[s].x0, n = spans[s].x1 - xa;
            int i0, i1;
            StepsWithin(fixedX(xa), df, vb > d.sx0, (static_cast<int64_t>(vb) - 1) * 65536, ve <= d.sx1,
                        static_cast<int64_t>(ve) * 65536, n, i0, i1);
            if (i0 >= i1) continue;
            const int32_t fa = fixedX(xa + i0), fb = fixedX(xa + i1 - 1);
            // The line covers every texel the taps read, edge texels repeated past the
            // readable range, so the per-pixel loop needs no clamping.
            const int lo = std::min(fa, fb) >> 16, hi = (std::max(fa, fb) >> 16) + 1;
            const uint32_t* line = BlendedLine(r0, r1, lo, hi, d.sx0, d.sx1, wy);
            WithMode(mode, [&](auto md) {
                TapRun<decltype(md)::value>(row + xa + i0, i1 - i0, line, fa - (lo << 16), d.dfx, shader);
            });
        }
    }
}

void RunTriangles(const Target& t, const TriGroup& g, const TriDraw* tris, int ya, int yb, const Span* spans,
                  int count) {
    const Texture* tex = g.tex;
    for (size_t i = 0; i < g.count; ++i) {
        const TriDraw& tri = tris[g.first + i];
        const int r0 = std::max(ya, tri.y0), r1 = std::min(yb, tri.y1);
        for (int y = r0; y < r1; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            float xl = EdgeX(tri.px[0], tri.py[0], tri.slope02, yc);
            float xs = yc < tri.py[1] ? EdgeX(tri.px[0], tri.py[0], tri.slope01, yc)
                                      : EdgeX(tri.px[1], tri.py[1], tri.slope12, yc);
            if (xs < xl) std::swap(xs, xl);
            const int s0 = PixelEdge(xl), s1 = PixelEdge(xs);
            if (s1 <= s0 || s1 <= spans[0].x0 || s0 >= spans[count - 1].x1) continue;
            uint32_t* row = t.Row(y);
            int drawn = 0;
            for (int sp = 0; sp < count; ++sp)
                drawn += std::max(0, std::min(s1, spans[sp].x1) - std::max(s0, spans[sp].x0));
            t.stats->pixels += drawn;
            if (tex) t.stats->filteredPixels += drawn;
            const PixelShader& shader = tri.shader;
            if (!tex && !tri.vertexColour && !shader.effects && !g.paint.additive) {
                for (int sp = 0; sp < count; ++sp) {
                    const int x0 = std::max(s0, spans[sp].x0), x1 = std::min(s1, spans[sp].x1);
                    if (x0 < x1) RowSolid(row + x0, x1 - x0, tri.solid);
                }
                continue;
            }
            if (tex && !tri.vertexColour) {
                if (g.plain && !shader.effects) {
                    // A plain picture filters to its own colour: a fill.
                    const uint32_t c =
                        shader.mult.identity ? g.plainTexel : ApplyMult(g.plainTexel, shader.mult);
                    for (int sp = 0; sp < count; ++sp) {
                        const int x0 = std::max(s0, spans[sp].x0), x1 = std::min(s1, spans[sp].x1);
                        if (x0 >= x1) continue;
                        g.paint.additive ? RowSolidAdd(row + x0, x1 - x0, c) : RowSolid(row + x0, x1 - x0, c);
                    }
                    continue;
                }
                TexturedSpan(g, tri, row, yc, s0, s1, spans, count);
                continue;
            }
            // Such draws are never cut into several spans.
            const int x0 = std::max(s0, spans[0].x0), x1 = std::min(s1, spans[0].x1);
            if (x1 <= x0) continue;
            // Vertex colours (or light): every attribute stepped per pixel.
            const float dx0 = static_cast<float>(x0) + 0.5f - tri.ax, dy = yc - tri.ay;
            auto at = [&](int k) { return tri.va[k] + tri.gx[k] * dx0 + tri.gy[k] * dy; };
            float u = at(kU), v = at(kV), q = at(kQ), r = at(kR), gg = at(kG), bl = at(kB), al = at(kA);
            std::optional<Sampler> sampler;
            if (tex) sampler.emplace(Sampler{*tex, 0, 0, tex->width() - 1, tex->height() - 1});
            const Color tint = g.paint.tint;
            for (int x = x0; x < x1; ++x) {
                uint32_t texel;
                float uu = u, vv = v;
                if (tri.perspective) {
                    float iq = 1.0f / q;
                    uu *= iq;
                    vv *= iq;
                }
                if (sampler)
                    texel = sampler->Bilinear(ToFixed(uu * g.tw - 0.5f), ToFixed(vv * g.th - 0.5f));
                else
                    texel = 0xFFFFFFFFu;
                if (texel >> 24) {
                    uint32_t s;
                    if (tri.vertexColour) {
                        PixelShader px = shader;
                        px.mult = MakeMult(Color(r * tint.r, gg * tint.g, bl * tint.b, al * tint.a));
                        s = px.Shade(texel, uu, vv);
                    } else {
                        s = shader.Shade(texel, uu, vv);
                    }
                    row[x] = Blend(s, row[x], g.paint.additive);
                }
                u += tri.gx[kU];
                v += tri.gx[kV];
                q += tri.gx[kQ];
                r += tri.gx[kR];
                gg += tri.gx[kG];
                bl += tri.gx[kB];
                al += tri.gx[kA];
            }
        }
    }
}

// The x range of a convex outline at height yc.
bool OutlineSpan(const TriGroup& g, float yc, float& l, float& r) {
    l = INFINITY;
    r = -INFINITY;
    for (int i = 0; i < g.corners; ++i) {
        const int j = (i + 1) % g.corners;
        float y0 = g.cy[i], y1 = g.cy[j];
        if ((y0 <= yc && yc < y1) || (y1 <= yc && yc < y0)) {
            float x = g.cx[i] + (yc - y0) * (g.cx[j] - g.cx[i]) / (y1 - y0);
            l = std::min(l, x);
            r = std::max(r, x);
        }
    }
    return l < r;
}

// The columns an opaque triangle group surely covers on every row of [y0, y1), a pixel in
// from its outline.
// Texture coordinates (texels) of a screen point through a triangle's planes.
inline void MapPoint(const TriDraw& t, float tw, float th, float x, float y, float& u, float& v) {
    const float dx = x - t.ax, dy = y - t.ay;
    const float uq = t.va[kU] + t.gx[kU] * dx + t.gy[kU] * dy, vq = t.va[kV] + t.gx[kV] * dx + t.gy[kV] * dy;
    const float iq = t.perspective ? 1.0f / (t.va[kQ] + t.gx[kQ] * dx + t.gy[kQ] * dy) : 1.0f;
    u = uq * iq * tw;
    v = vq * iq * th;
}

// Narrows [ox0, ox1) (inside the outline on every row of [y0, y1)) to the columns whose filter
// taps all land on opaque texels: the texel rows the band can read share an opaque run, and
// the lines where the texture's u crosses that run's ends bound the columns.
bool TextureOpaqueSpan(const TriGroup& g, const TriDraw& t, int y0, int y1, int& ox0, int& ox1) {
    const Texture& tex = *g.tex;
    const int tw = tex.width(), th = tex.height();
    const float yt = static_cast<float>(y0) + 0.5f, yb = static_cast<float>(y1) - 0.5f;
    const float xl = static_cast<float>(ox0) + 0.5f, xr = static_cast<float>(ox1) - 0.5f;
    float vmin = INFINITY, vmax = -INFINITY;
    for (float x : {xl, xr})
        for (float y : {yt, yb}) {
            float u, v;
            MapPoint(t, g.tw, g.th, x, y, u, v);
            if (!std::isfinite(v)) return false;
            vmin = std::min(vmin, v);
            vmax = std::max(vmax, v);
        }
    const int r0 = std::clamp(FloorInt(vmin - 0.5f) - 1, 0, th - 1),
              r1 = std::clamp(FloorInt(vmax - 0.5f) + 2, 0, th - 1);
    if (r1 - r0 > 96) return false;
    int ob = 0, oe = tw;
    for (int r = r0; r <= r1; ++r) {
        const Texture::RowExtent& e = tex.rowExtent(r);
        ob = std::max(ob, e.opaqueBegin);
        oe = std::min(oe, e.opaqueEnd);
        if (ob >= oe) return false;
    }
    // Taps floor(u - 0.5) and the next inside [ob, oe); clamped taps past an edge read the edge.
    const float margin = 0.25f;
    const bool hasLo = ob > 0, hasHi = oe < tw;
    const float ua = static_cast<float>(ob) + 0.5f + margin, ub = static_cast<float>(oe) - 0.5f - margin;
    if (hasLo && hasHi && !(ua < ub)) return false;
    float lo = xl, hi = xr;
    for (float yc : {yt, yb}) {
        // u(x) = tw (a + b x) / (c + d x) along the row.
        const float dy = yc - t.ay;
        const float a = t.va[kU] + t.gy[kU] * dy - t.gx[kU] * t.ax, b = t.gx[kU];
        const float c = t.perspective ? t.va[kQ] + t.gy[kQ] * dy - t.gx[kQ] * t.ax : 1.0f;
        const float d = t.perspective ? t.gx[kQ] : 0.0f;
        const float slope = b * c - a * d;
        auto solve = [&](float target) { return (target * c - g.tw * a) / (g.tw * b - target * d); };
        if (!(std::fabs(slope) > 1e-12f)) {
            float u, v;
            MapPoint(t, g.tw, g.th, xl, yc, u, v);
            if ((hasLo && !(u >= ua)) || (hasHi && !(u <= ub))) return false;
            continue;
        }
        float xa = -INFINITY, xb = INFINITY; // the columns with u in range
        if (slope > 0) {
            if (hasLo) xa = solve(ua);
            if (hasHi) xb = solve(ub);
        } else {
            if (hasHi) xa = solve(ub);
            if (hasLo) xb = solve(ua);
        }
        if (std::isnan(xa) || std::isnan(xb)) return false;
        lo = std::max(lo, xa);
        hi = std::min(hi, xb);
    }
    if (!(lo < hi)) return false;
    ox0 = std::max(ox0, PixelEdge(lo) + 1);
    ox1 = std::min(ox1, PixelEdge(hi) - 1);
    return ox0 < ox1;
}

bool GroupOpaqueSpan(const TriGroup& g, const TriDraw* tris, int y0, int y1, int& ox0, int& ox1) {
    if (!g.opaque || g.corners < 3) return false;
    float ymin = g.cy[0], ymax = g.cy[0];
    for (int i = 1; i < g.corners; ++i) {
        ymin = std::min(ymin, g.cy[i]);
        ymax = std::max(ymax, g.cy[i]);
    }
    if (y0 < PixelEdge(ymin) + 1 || y1 > PixelEdge(ymax) - 1) return false;
    // The outline is convex: its narrowest rows over a range are the range's ends.
    float l0, r0, l1, r1;
    if (!OutlineSpan(g, static_cast<float>(y0) + 0.5f, l0, r0) ||
        !OutlineSpan(g, static_cast<float>(y1) - 0.5f, l1, r1))
        return false;
    ox0 = std::max(PixelEdge(std::max(l0, l1)) + 1, g.clip.x);
    ox1 = std::min(PixelEdge(std::min(r0, r1)) - 1, g.clip.x + g.clip.w);
    if (ox0 >= ox1) return false;
    return !g.partial || TextureOpaqueSpan(g, tris[g.first], y0, y1, ox0, ox1);
}

} // namespace

// ---- The queue ----

struct SoftwareRasterizer::Queue {
    enum Kind : uint8_t { Fill, Image, Triangles };
    struct Command {
        Kind kind;
        bool occludes;    // may hide what is under it
        bool clipColumns; // draws exactly the same when cut at cell edges
        uint32_t index;
        IntRect bounds; // inside its clip
    };
    std::vector<FillDraw> fills;
    std::vector<ImageDraw> images;
    std::vector<TriGroup> groups;
    std::vector<TriDraw> tris;
    std::vector<Command> commands;
    std::vector<std::vector<uint32_t>> bands;
    std::vector<uint32_t> cellStart;
    std::vector<Span> spans;

    void Reset() {
        fills.clear();
        images.clear();
        groups.clear();
        tris.clear();
        commands.clear();
        for (auto& b : bands)
            b.clear();
    }

    void Run(const Target& t, const Command& c, int y0, int y1, const Span* spans, int count) const {
        switch (c.kind) {
        case Fill:
            RunFill(t, fills[c.index], y0, y1, spans, count);
            break;
        case Image:
            RunImage(t, images[c.index], y0, y1, spans, count);
            break;
        case Triangles:
            RunTriangles(t, groups[c.index], tris.data(), y0, y1, spans, count);
            break;
        }
    }

    bool OpaqueSpan(const Command& c, int y0, int y1, int& ox0, int& ox1) const {
        if (c.bounds.y > y0 || c.bounds.y + c.bounds.h < y1) return false;
        switch (c.kind) {
        case Fill:
            ox0 = c.bounds.x;
            ox1 = c.bounds.x + c.bounds.w;
            return true;
        case Image:
            return ImageOpaqueSpan(images[c.index], y0, y1, ox0, ox1);
        case Triangles:
            return GroupOpaqueSpan(groups[c.index], tris.data(), y0, y1, ox0, ox1);
        }
        return false;
    }

    // Scratch of one drawing thread.
    struct Lane {
        std::vector<uint32_t> cellStart;
        std::vector<Span> spans;
        SoftwareRasterizer::Stats stats;
    };
    std::vector<Lane> lanes;

    // Bands draw only their own rows, so they may go on several threads: the pixels are the
    // same whichever thread draws a band.
    void Draw(const Target& t, int threads) {
        const int cells = (t.width + kCellColumns - 1) / kCellColumns;
        // Groups of bands big enough that handing them out costs little.
        constexpr int BandsPerTask = 4;
        const int tasks = static_cast<int>((bands.size() + BandsPerTask - 1) / BandsPerTask);
        threads = std::clamp(threads, 1, WorkerThreads::MaxLanes);
        if (lanes.size() < static_cast<size_t>(threads)) lanes.resize(static_cast<size_t>(threads));
        for (int l = 0; l < threads; ++l) {
            lanes[static_cast<size_t>(l)].cellStart.resize(static_cast<size_t>(cells));
            lanes[static_cast<size_t>(l)].stats = {};
        }
        auto task = [&](int index, int lane) {
            Lane& own = lanes[static_cast<size_t>(lane)];
            const Target lt{t.pixels, t.width, t.height, &own.stats};
            const size_t b1 = std::min(bands.size(), static_cast<size_t>(index + 1) * BandsPerTask);
            for (size_t b = static_cast<size_t>(index) * BandsPerTask; b < b1; ++b)
                DrawBand(lt, b, own.cellStart, own.spans);
        };
        if (threads == 1)
            for (int i = 0; i < tasks; ++i)
                task(i, 0);
        else
            WorkerThreads::ParallelFor(tasks, threads, task);
        for (int l = 0; l < threads; ++l) {
            const SoftwareRasterizer::Stats& st = lanes[static_cast<size_t>(l)].stats;
            t.stats->pixels += st.pixels;
            t.stats->filteredPixels += st.filteredPixels;
            t.stats->hiddenPixels += st.hiddenPixels;
        }
    }

    void DrawBand(const Target& t, size_t b, std::vector<uint32_t>& cellStart,
                  std::vector<Span>& spans) const {
        const int width = t.width;
        const int cells = (width + kCellColumns - 1) / kCellColumns;
        const std::vector<uint32_t>& list = bands[b];
        if (list.empty()) return;
        {
            const int y0 = static_cast<int>(b) * kBandRows, y1 = std::min(t.height, y0 + kBandRows);
            // Each cell starts at the last draw that covers it with opaque pixels: nothing
            // before it there can show.
            std::fill(cellStart.begin(), cellStart.end(), 0u);
            for (uint32_t k = 0; k < list.size(); ++k) {
                const Command& c = commands[list[k]];
                int ox0, ox1;
                if (!c.occludes || !OpaqueSpan(c, y0, y1, ox0, ox1)) continue;
                const int c0 = (ox0 + kCellColumns - 1) / kCellColumns;
                const int c1 = ox1 >= width ? cells : ox1 / kCellColumns;
                for (int cell = c0; cell < c1; ++cell)
                    cellStart[static_cast<size_t>(cell)] = k;
            }
            for (uint32_t k = 0; k < list.size(); ++k) {
                const Command& c = commands[list[k]];
                const int ry0 = std::max(y0, c.bounds.y), ry1 = std::min(y1, c.bounds.y + c.bounds.h);
                const int bx0 = c.bounds.x, bx1 = c.bounds.x + c.bounds.w;
                const int first = bx0 / kCellColumns, last = (bx1 - 1) / kCellColumns;
                bool any = false, all = true;
                for (int cell = first; cell <= last; ++cell) {
                    const bool shown = cellStart[static_cast<size_t>(cell)] <= k;
                    any |= shown;
                    all &= shown;
                }
                if (!any) {
                    t.stats->hiddenPixels +=
                        static_cast<uint64_t>(bx1 - bx0) * static_cast<uint64_t>(ry1 - ry0);
                    continue;
                }
                if (all || !c.clipColumns) {
                    const Span whole{bx0, bx1};
                    Run(t, c, ry0, ry1, &whole, 1);
                    continue;
                }
                // Only the runs of cells that show.
                spans.clear();
                for (int cell = first; cell <= last;) {
                    if (cellStart[static_cast<size_t>(cell)] > k) {
                        const int h0 = std::max(bx0, cell * kCellColumns);
                        const int h1 = std::min(bx1, (cell + 1) * kCellColumns);
                        t.stats->hiddenPixels +=
                            static_cast<uint64_t>(h1 - h0) * static_cast<uint64_t>(ry1 - ry0);
                        ++cell;
                        continue;
                    }
                    int end = cell + 1;
                    while (end <= last && cellStart[static_cast<size_t>(end)] <= k)
                        ++end;
                    spans.push_back({std::max(bx0, cell * kCellColumns), std::min(bx1, end * kCellColumns)});
                    cell = end;
                }
                Run(t, c, ry0, ry1, spans.data(), static_cast<int>(spans.size()));
            }
        }
    }
};

namespace {
int g_threads = 1;
// One queue kept between frames, so a frame's draws reuse the last one's storage.
std::unique_ptr<SoftwareRasterizer::Queue>& SpareQueue() {
    thread_local std::unique_ptr<SoftwareRasterizer::Queue> q;
    return q;
}
// Storage for a draw made at once.
SoftwareRasterizer::Queue& Immediate() {
    thread_local SoftwareRasterizer::Queue q;
    return q;
}
} // namespace

void SoftwareRasterizer::SetThreads(int threads) {
    g_threads = std::clamp(threads, 1, WorkerThreads::MaxLanes);
}
int SoftwareRasterizer::threads() {
    return g_threads;
}

SoftwareRasterizer::SoftwareRasterizer(Framebuffer& target) : fb_(&target) {
    ResetClip();
}

SoftwareRasterizer::~SoftwareRasterizer() {
    Flush();
}

void SoftwareRasterizer::SetClip(const IntRect& clip) {
    clip_ = clip.Intersect({0, 0, fb_->width(), fb_->height()});
}
void SoftwareRasterizer::ResetClip() {
    clip_ = {0, 0, fb_->width(), fb_->height()};
}

void SoftwareRasterizer::BeginBatch() {
    if (queue_) return;
    queue_ = std::move(SpareQueue());
    if (!queue_) queue_ = std::make_unique<Queue>();
    queue_->Reset();
    queue_->bands.resize(static_cast<size_t>((fb_->height() + kBandRows - 1) / kBandRows));
}

void SoftwareRasterizer::Flush() {
    if (!queue_) return;
    std::unique_ptr<Queue> q = std::move(queue_);
    q->Draw({fb_->data(), fb_->width(), fb_->height(), &stats}, g_threads);
    q->Reset();
    SpareQueue() = std::move(q);
}

void SoftwareRasterizer::DiscardBatch() {
    if (!queue_) return;
    queue_->Reset();
    SpareQueue() = std::move(queue_);
}

// Runs the draw at `index` of the current storage now, or queues it band by band.
void SoftwareRasterizer::Submit(int kind, size_t index) {
    Queue& q = queue_ ? *queue_ : Immediate();
    Queue::Command c{static_cast<Queue::Kind>(kind), false, true, static_cast<uint32_t>(index), {}};
    switch (c.kind) {
    case Queue::Fill:
        c.bounds = q.fills[index].rect;
        c.occludes = (q.fills[index].colour >> 24) == 255;
        break;
    case Queue::Image: {
        const ImageDraw& d = q.images[index];
        c.bounds = d.rect;
        c.occludes = d.opaque;
        c.clipColumns = true;
        break;
    }
    case Queue::Triangles: {
        const TriGroup& g = q.groups[index];
        float x0 = INFINITY, x1 = -INFINITY;
        int y0 = INT_MAX, y1 = INT_MIN;
        for (size_t i = 0; i < g.count; ++i) {
            const TriDraw& t = q.tris[g.first + i];
            for (float x : t.px) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
            y0 = std::min(y0, t.y0);
            y1 = std::max(y1, t.y1);
        }
        const int cx0 = PixelEdge(x0) - 1, cx1 = PixelEdge(x1) + 1;
        c.bounds = IntRect{cx0, y0, cx1 - cx0, y1 - y0}.Intersect(g.clip);
        c.occludes = g.opaque;
        // Per-pixel stepping (vertex colours, untextured effects and light) starts where the
        // span starts: such draws are kept whole.
        for (size_t i = 0; i < g.count && c.clipColumns; ++i) {
            const TriDraw& t = q.tris[g.first + i];
            c.clipColumns = !t.vertexColour && (g.tex || (!t.shader.effects && !g.paint.additive));
        }
        break;
    }
    }
    if (c.bounds.Empty()) {
        if (!queue_) Immediate().Reset();
        return;
    }
    const Target t{fb_->data(), fb_->width(), fb_->height(), &stats};
    if (!queue_) {
        const Span whole{c.bounds.x, c.bounds.x + c.bounds.w};
        q.Run(t, c, c.bounds.y, c.bounds.y + c.bounds.h, &whole, 1);
        q.Reset();
        return;
    }
    const uint32_t ci = static_cast<uint32_t>(q.commands.size());
    q.commands.push_back(c);
    const int b0 = c.bounds.y / kBandRows, b1 = (c.bounds.y + c.bounds.h - 1) / kBandRows;
    for (int b = b0; b <= b1; ++b)
        q.bands[static_cast<size_t>(b)].push_back(ci);
}

void SoftwareRasterizer::Clear(Color c) {
    if (clip_.Empty()) return;
    Queue& q = queue_ ? *queue_ : Immediate();
    q.fills.push_back({clip_, PremulColour(c.WithAlpha(1)), false});
    Submit(Queue::Fill, q.fills.size() - 1);
}

void SoftwareRasterizer::FillRect(const Rect& r, Color c) {
    uint32_t colour = PremulColour(c);
    if ((colour >> 24) == 0) return;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return;
    int x0 = std::max(clip_.x, PixelEdge(r.x));
    int x1 = std::min(clip_.x + clip_.w, PixelEdge(r.x + r.width));
    int y0 = std::max(clip_.y, PixelEdge(r.y));
    int y1 = std::min(clip_.y + clip_.h, PixelEdge(r.y + r.height));
    if (x1 <= x0 || y1 <= y0) return;
    ++stats.draws;
    Queue& q = queue_ ? *queue_ : Immediate();
    q.fills.push_back({{x0, y0, x1 - x0, y1 - y0}, colour, true});
    Submit(Queue::Fill, q.fills.size() - 1);
}

void SoftwareRasterizer::DrawImage(const Texture& tex, const Rect& src, const Rect& dst, const Paint& paint,
                                   bool flipX, bool flipY) {
    Queue& q = queue_ ? *queue_ : Immediate();
    q.images.emplace_back();
    if (!PrepareImage(q.images.back(), tex, src, dst, paint, flipX, flipY, clip_)) {
        q.images.pop_back();
        return;
    }
    ++stats.draws;
    if (queue_) {
        q.images.back().hold = tex.weak_from_this().lock();
        if (!q.images.back().hold) {
            // A texture nobody shares may be gone by the flush: draw what is queued, then this.
            ImageDraw d = std::move(q.images.back());
            q.images.pop_back();
            Flush();
            const Target t{fb_->data(), fb_->width(), fb_->height(), &stats};
            const Span whole{d.rect.x, d.rect.x + d.rect.w};
            RunImage(t, d, d.rect.y, d.rect.y + d.rect.h, &whole, 1);
            BeginBatch();
            return;
        }
    }
    Submit(Queue::Image, q.images.size() - 1);
}

void SoftwareRasterizer::DrawTriangles(const Texture* tex, const RasterVertex* vertices,
                                       const uint32_t* indices, size_t indexCount, const Paint& paint) {
    if (!(paint.tint.a > 0) || !vertices || !indices) return;
    if (tex && (tex->width() <= 0 || tex->height() <= 0)) return;
    ++stats.draws;
    TexturePtr hold;
    if (tex && queue_) {
        hold = tex->weak_from_this().lock();
        if (!hold) {
            // Not shared: it may be gone by the flush, so this draw goes straight to the frame.
            Flush();
            DrawTriangles(tex, vertices, indices, indexCount, paint);
            --stats.draws;
            BeginBatch();
            return;
        }
    }
    Queue& q = queue_ ? *queue_ : Immediate();
    TriGroup g;
    g.hold = std::move(hold);
    g.tex = tex;
    g.paint = paint;
    g.shader = PixelShader(paint);
    g.clip = clip_;
    g.first = q.tris.size();
    g.tw = tex ? static_cast<float>(tex->width()) : 1.0f;
    g.th = tex ? static_cast<float>(tex->height()) : 1.0f;
    g.plain = tex && tex->format() == Texture::Format::Argb && tex->uniform();
    if (g.plain) g.plainTexel = tex->argb()[0];
    bool anyVertexColour = false, allOpaque = true;
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const RasterVertex& a = vertices[indices[i]];
        const RasterVertex& b = vertices[indices[i + 1]];
        const RasterVertex& c = vertices[indices[i + 2]];
        float wmax = std::max({std::fabs(a.w), std::fabs(b.w), std::fabs(c.w)});
        bool perspective =
            tex && (std::fabs(a.w - b.w) > 1e-5f * wmax || std::fabs(a.w - c.w) > 1e-5f * wmax);
        bool vertexColour = !(a.color == b.color && a.color == c.color);
        q.tris.emplace_back();
        if (!PrepareTriangle(q.tris.back(), a, b, c, paint, perspective, vertexColour)) {
            q.tris.pop_back();
            continue;
        }
        const TriDraw& t = q.tris.back();
        anyVertexColour |= vertexColour;
        allOpaque &= tex ? t.shader.mult.a == 256 : (t.solid >> 24) == 255;
    }
    g.count = q.tris.size() - g.first;
    if (g.count == 0) {
        if (!queue_) q.Reset();
        return;
    }
    // A fan over a convex outline (quads and clipped quads are drawn so) may hide what is under it.
    const bool opaqueTexture = !tex || (tex->format() == Texture::Format::Argb && tex->opaque());
    // A picture with clear parts hides only where its opaque texels land, which needs one
    // mapping for the whole fan: each corner checked against the first triangle's planes.
    bool mapped = false;
    if (tex && !opaqueTexture && tex->format() == Texture::Format::Argb &&
        g.count * 3 == indexCount / 3 * 3) {
        mapped = true;
        const TriDraw& t0 = q.tris[g.first];
        for (size_t i = 0; i < indexCount && mapped; ++i) {
            const RasterVertex& v = vertices[indices[i]];
            float u, w;
            MapPoint(t0, g.tw, g.th, v.x, v.y, u, w);
            mapped = std::fabs(u - v.u * g.tw) < 0.05f && std::fabs(w - v.v * g.th) < 0.05f;
        }
    }
    if (allOpaque && !anyVertexColour && (opaqueTexture || mapped) && !g.shader.effects && !paint.additive &&
        indexCount >= 3 && indexCount / 3 + 2 <= 8 && indexCount % 3 == 0) {
        bool fan = true;
        for (size_t k = 3; k < indexCount && fan; k += 3)
            fan = indices[k] == indices[0] && indices[k + 1] == indices[k - 1];
        if (fan) {
            g.corners = 0;
            auto add = [&](uint32_t i) {
                g.cx[g.corners] = vertices[i].x;
                g.cy[g.corners] = vertices[i].y;
                ++g.corners;
            };
            add(indices[0]);
            add(indices[1]);
            for (size_t k = 2; k < indexCount; k += 3)
                add(indices[k]);
            // Convex: every turn the same way.
            float sign = 0;
            bool convex = true;
            for (int i = 0; i < g.corners && convex; ++i) {
                const int j = (i + 1) % g.corners, k = (i + 2) % g.corners;
                float cross =
                    (g.cx[j] - g.cx[i]) * (g.cy[k] - g.cy[j]) - (g.cy[j] - g.cy[i]) * (g.cx[k] - g.cx[j]);
                if (!std::isfinite(cross) || cross == 0) {
                    convex = false;
                    break;
                }
                if (sign == 0) sign = cross;
                convex = (cross > 0) == (sign > 0);
            }
            g.opaque = convex && g.corners >= 3;
            g.partial = !opaqueTexture;
        }
    }
    q.groups.push_back(std::move(g));
    Submit(Queue::Triangles, q.groups.size() - 1);
}

} // namespace Engine
