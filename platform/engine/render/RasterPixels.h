#pragma once
// The software rasteriser's pixel kernels, shared by its fill, picture and triangle paths and
// inlined into their loops. Internal to render/ (SoftwareRasterizer.cpp and the Raster*.cpp
// files). Texels and pixels are premultiplied 0xAARRGGBB.
//
// Sections, in order:
//   Blending       Mult, PremulColour, Over, AddSat, Blend, ApplyMult, Scale255, Lerp2
//   SSE2           OverSse, MultSse, Load4, the filter weights and Lerp16
//   Row kernels    RowOver, RowCopy, RowOverMult, RowStoreMult, RowAddMult, RowMask, RowSolid,
//                  RowSolidAdd, LerpRows
//   Paint          PixelShader: tint, grey, silhouette and shine per pixel
//   Filtering      Filter, FilterInside, Sampler
//   Fixed point    ToFixed, FloorInt, PixelEdge, StepsBetween, StepsWithin; LineScratch
//   Filtered runs  BlendMode, Put2, FilterRun, TapRun, WithMode, BlendedLine
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::Raster {

// Multipliers 0..256 per channel of a premultiplied texel.
struct Mult {
    uint32_t r = 256, g = 256, b = 256, a = 256;
    bool identity = true;
};

inline Mult MakeMult(Color c) {
    float a = Mathf::Clamp01(c.a);
    Mult m;
    m.a = static_cast<uint32_t>(std::lround(a * 256));
    m.r = static_cast<uint32_t>(std::lround(Mathf::Clamp01(c.r) * a * 256));
    m.g = static_cast<uint32_t>(std::lround(Mathf::Clamp01(c.g) * a * 256));
    m.b = static_cast<uint32_t>(std::lround(Mathf::Clamp01(c.b) * a * 256));
    m.identity = m.a == 256 && m.r == 256 && m.g == 256 && m.b == 256;
    return m;
}

inline uint32_t PremulColour(Color c) {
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
inline constexpr WeightTable kWeights = MakeWeights();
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
inline void RowOver(uint32_t* d, const uint32_t* s, int n, int step) {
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
inline void RowCopy(uint32_t* d, const uint32_t* s, int n, int step) {
    if (step > 0) {
        std::memcpy(d, s, static_cast<size_t>(n) * 4);
        return;
    }
    for (int i = 0; i < n; ++i)
        d[i] = s[-i];
}

// Tinted texels over the frame. With an opaque tint, opaque blocks are stored unblended.
inline void RowOverMult(uint32_t* d, const uint32_t* s, int n, int step, const Mult& m) {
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
inline void RowStoreMult(uint32_t* d, const uint32_t* s, int n, int step, const Mult& m) {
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
inline void RowAddMult(uint32_t* d, const uint32_t* s, int n, int step, const Mult& m) {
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

inline void RowMask(uint32_t* d, const uint8_t* a, int n, int step, uint32_t colour) {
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

inline void RowSolid(uint32_t* d, int n, uint32_t colour) {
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

inline void RowSolidAdd(uint32_t* d, int n, uint32_t colour) {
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
inline void LerpRows(uint32_t* line, const uint32_t* r0, const uint32_t* r1, int t0, int t1, uint32_t wy) {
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

inline int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
inline int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// The steps k in [0, n) with lo <= f0 + df * k < hi: [a, b) (empty: a == b).
inline void StepsBetween(int64_t f0, int64_t df, int64_t lo, int64_t hi, int n, int& a, int& b) {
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
inline void StepsWithin(int64_t f0, int64_t df, bool hasLo, int64_t lo, bool hasHi, int64_t hi, int n,
                        int& i0, int& i1) {
    StepsBetween(f0, df, hasLo ? lo : INT64_MIN / 4, hasHi ? hi : INT64_MAX / 4, n, i0, i1);
    if (i0 >= i1) return;
    i0 = std::max(0, i0 - 1);
    i1 = std::min(n, i1 + 1);
}

// Scratch rows of the filtering paths, kept between draws.
inline std::vector<uint32_t>& LineScratch() {
    thread_local std::vector<uint32_t> v;
    return v;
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

// Shade of two texels in 16-bit lanes for a paint that only tints and greys (the usual effect
// of a picture that cannot be used now), to the bit: tinted, then each colour moved towards the
// luma by greyK / 256 (floor, as the shifts of Shade round); clear texels come out clear.
inline __m128i Grey2(__m128i s, __m128i mult, __m128i grey2) {
    const __m128i zero = _mm_setzero_si128();
    s = _mm_srli_epi16(_mm_mullo_epi16(s, mult), 8);
    // 77 r + 150 g + 29 b in every lane of its pixel (at most 256 * 255, so no lane overflows).
    __m128i y = _mm_mullo_epi16(s, _mm_set_epi16(0, 77, 150, 29, 0, 77, 150, 29));
    y = _mm_add_epi16(y, _mm_shufflehi_epi16(_mm_shufflelo_epi16(y, 0xB1), 0xB1));
    y = _mm_add_epi16(y, _mm_shufflehi_epi16(_mm_shufflelo_epi16(y, 0x4E), 0x4E));
    y = _mm_srli_epi16(y, 8);
    // c + floor((y - c) k / 256): the high half of ((y - c) << 7) * 2k; alpha has k = 0.
    s = _mm_add_epi16(s, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(y, s), 7), grey2));
    return _mm_andnot_si128(_mm_cmpeq_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF), zero),
                            s);
}

inline __m128i GreyVector(const PixelShader& sh) {
    const auto k = static_cast<short>(2 * sh.greyK);
    return _mm_set_epi16(0, k, k, k, 0, k, k, k);
}

// `n` pixels of a 1:1 texel run (step 1 or -1) tinted and greyed, laid over or added.
inline void RowGrey(uint32_t* d, const uint32_t* s, int n, int step, const PixelShader& sh, bool additive) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mult = MultVector(sh.mult), grey2 = GreyVector(sh);
    const __m128i identity = _mm_set1_epi16(256);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        __m128i t;
        if (step > 0) {
            t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + k));
        } else {
            t = _mm_shuffle_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s - k - 1)),
                                  _MM_SHUFFLE(3, 2, 0, 1));
        }
        if ((_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(t, alpha), zero)) & 0xFF) == 0xFF) continue;
        const __m128i g = Grey2(_mm_unpacklo_epi8(t, zero), mult, grey2);
        additive ? Put2<kAdd>(d + k, g, identity) : Put2<kOverPlain>(d + k, g, identity);
    }
    for (; k < n; ++k)
        d[k] = Blend(sh.Shade(s[k * step], 0, 0), d[k], additive);
}
#endif

// `n` pixels filtered at (fu + k du, fv + k dv), every 2 x 2 tap inside the texture.
template <BlendMode Mode>
inline void FilterRun(uint32_t* d, int n, const uint32_t* argb, int pitch, int32_t fu, int32_t fv, int32_t du,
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
inline void TapRun(uint32_t* d, int n, const uint32_t* line, int32_t su, int32_t du, const PixelShader& sh) {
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
// `next` (may be null) is the texel row the next frame row will most likely need: asked for
// now, so it is not waited for then (a texel row is read from memory once a frame, and short
// magnified lines end before the hardware prefetch gets going).
inline const uint32_t* BlendedLine(const uint32_t* r0, const uint32_t* r1, int lo, int hi, int c0, int c1,
                                   uint32_t wy, [[maybe_unused]] const uint32_t* next = nullptr) {
    std::vector<uint32_t>& buf = LineScratch();
    if (buf.size() < static_cast<size_t>(hi - lo + 2)) buf.resize(static_cast<size_t>(hi - lo + 2));
    uint32_t* line = buf.data();
    const int in0 = std::clamp(lo, c0, c1), in1 = std::clamp(hi, c0, c1);
#if defined(__SSE2__)
    if (next)
        for (int t = in0; t <= in1 + 15; t += 16)
            _mm_prefetch(reinterpret_cast<const char*>(next + std::min(t, in1)), _MM_HINT_T0);
#endif
    LerpRows(line + (in0 - lo), r0, r1, in0, in1 + 1, wy);
    for (int e = lo; e < in0; ++e)
        line[e - lo] = line[in0 - lo];
    for (int e = in1 + 1; e <= hi; ++e)
        line[e - lo] = line[in1 - lo];
    return line;
}

} // namespace Engine::Raster
