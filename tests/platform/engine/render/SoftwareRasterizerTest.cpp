// The software rasteriser: exact 1:1 copies, blending, clipping, seams between triangles,
// scaled filtering, additive light and coverage textures; the fast paths against the general
// ones and against a plain reference.
#include "engine/render/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using namespace Engine;

namespace {

uint32_t Rgb(uint32_t p) {
    return p & 0x00FFFFFFu;
}

TEST(SoftwareRasterizerTest, OneToOneDrawCopiesTexelsAndBlendsTranslucentOnes) {
    Framebuffer fb(8, 8);
    SoftwareRasterizer r(fb);
    r.Clear(Color::black());
    // Straight-alpha texels: opaque red, half-transparent white, fully clear.
    std::vector<uint32_t> px = {0xFFFF0000u, 0x80FFFFFFu, 0x00FFFFFFu, 0xFF00FF00u};
    auto tex = Texture::FromArgb(px.data(), 2, 2, 2);
    r.DrawImage(*tex, {0, 0, 2, 2}, {3, 3, 2, 2}, Paint{});
    EXPECT_EQ(Rgb(fb.Pixel(3, 3)), 0xFF0000u);
    EXPECT_EQ(Rgb(fb.Pixel(4, 3)), 0x808080u);
    EXPECT_EQ(Rgb(fb.Pixel(3, 4)), 0x000000u);
    EXPECT_EQ(Rgb(fb.Pixel(4, 4)), 0x00FF00u);
    EXPECT_EQ(Rgb(fb.Pixel(5, 3)), 0u);
    EXPECT_EQ(fb.Pixel(4, 3) >> 24, 255u) << "the frame stays opaque";
}

TEST(SoftwareRasterizerTest, WideRowsTakeTheSameResultAsNarrowOnes) {
    // Rows of 4+ pixels take the vector path; their results must match pixel by pixel.
    const int n = 37;
    std::vector<uint32_t> px(n);
    for (int i = 0; i < n; ++i)
        px[i] = (static_cast<uint32_t>(i * 7 % 256) << 24) | (0x00FF8040u + i);
    auto tex = Texture::FromArgb(px.data(), n, 1, n);
    Framebuffer wide(n, 1), narrow(n, 1);
    SoftwareRasterizer rw(wide), rn(narrow);
    rw.Clear(Color(0.2f, 0.4f, 0.6f));
    rn.Clear(Color(0.2f, 0.4f, 0.6f));
    Paint tinted;
    tinted.tint = Color(0.5f, 1, 0.25f, 0.8f);
    // Greyed pictures (tinted or not, laid over or added) take their own vector path.
    Paint greyed;
    greyed.grey = 0.6f;
    Paint greyedTinted = tinted;
    greyedTinted.grey = 1;
    Paint greyedLight = greyed;
    greyedLight.additive = true;
    greyedLight.tint = Color(1, 0.7f, 0.9f, 0.5f);
    for (const Paint& p : {Paint{}, tinted, greyed, greyedTinted, greyedLight}) {
        for (bool flip : {false, true}) {
            rw.DrawImage(*tex, {0, 0, static_cast<float>(n), 1}, {0, 0, static_cast<float>(n), 1}, p, flip);
            for (int i = 0; i < n; ++i) {
                float x = static_cast<float>(flip ? n - 1 - i : i);
                rn.DrawImage(*tex, {x, 0, 1, 1}, {static_cast<float>(i), 0, 1, 1}, p);
            }
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(wide.Pixel(i, 0), narrow.Pixel(i, 0)) << i << " flip " << flip;
        }
    }
}

TEST(SoftwareRasterizerTest, ClipLimitsEveryDraw) {
    Framebuffer fb(10, 10);
    SoftwareRasterizer r(fb);
    r.Clear(Color::black());
    r.SetClip({2, 2, 3, 3});
    r.FillRect({0, 0, 10, 10}, Color::white());
    RasterVertex v[3] = {{0, 0}, {10, 0}, {0, 10}};
    uint32_t idx[3] = {0, 1, 2};
    r.DrawTriangles(nullptr, v, idx, 3, Paint{});
    int lit = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            lit += Rgb(fb.Pixel(x, y)) != 0;
    EXPECT_EQ(lit, 9);
    EXPECT_NE(Rgb(fb.Pixel(2, 2)), 0u);
    EXPECT_EQ(Rgb(fb.Pixel(5, 5)), 0u);
}

TEST(SoftwareRasterizerTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    Framebuffer fb(32, 32);
    SoftwareRasterizer r(fb);
    r.Clear(Color::black());
    // A quad with a slanted diagonal, drawn half transparent: a pixel drawn twice would be brighter.
    RasterVertex v[4] = {{3.3f, 2.7f}, {29.1f, 4.2f}, {27.6f, 30.4f}, {1.9f, 26.8f}};
    uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    Paint p;
    p.tint = Color(1, 1, 1, 0.5f);
    r.DrawTriangles(nullptr, v, idx, 6, p);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t c = Rgb(fb.Pixel(x, y));
            EXPECT_TRUE(c == 0 || c == 0x808080u) << x << "," << y;
        }
    EXPECT_EQ(Rgb(fb.Pixel(15, 15)), 0x808080u);
}

TEST(SoftwareRasterizerTest, ScaledDrawFiltersBetweenTexels) {
    std::vector<uint32_t> px = {0xFF000000u, 0xFFFFFFFFu};
    auto tex = Texture::FromArgb(px.data(), 2, 1, 2);
    Framebuffer fb(8, 1);
    SoftwareRasterizer r(fb);
    r.DrawImage(*tex, {0, 0, 2, 1}, {0, 0, 8, 1}, Paint{});
    // Black on the left, white on the right, rising in between.
    EXPECT_EQ(Rgb(fb.Pixel(0, 0)), 0u);
    EXPECT_EQ(Rgb(fb.Pixel(7, 0)), 0xFFFFFFu);
    for (int x = 1; x < 8; ++x)
        EXPECT_GE(fb.Pixel(x, 0) & 255, fb.Pixel(x - 1, 0) & 255);
    EXPECT_GT(fb.Pixel(4, 0) & 255, 60u);
    EXPECT_LT(fb.Pixel(3, 0) & 255, 200u);
}

TEST(SoftwareRasterizerTest, AdditiveLightSaturates) {
    Framebuffer fb(2, 1);
    SoftwareRasterizer r(fb);
    r.Clear(Color(0.8f, 0.2f, 0));
    auto tex = Texture::Solid(1, 1, 0xFF808080u);
    Paint p;
    p.additive = true;
    r.DrawImage(*tex, {0, 0, 1, 1}, {0, 0, 1, 1}, p);
    EXPECT_EQ(Rgb(fb.Pixel(0, 0)), 0xFFB380u);
    EXPECT_EQ(Rgb(fb.Pixel(1, 0)), 0xCC3300u) << "untouched";
}

TEST(SoftwareRasterizerTest, CoverageTexturesDrawInTheTintColour) {
    std::vector<uint8_t> a = {255, 128, 0, 255, 255, 255};
    auto tex = Texture::FromAlpha(a.data(), 6, 1, 6);
    Framebuffer fb(6, 1);
    SoftwareRasterizer r(fb);
    r.Clear(Color::black());
    Paint p;
    p.tint = Color::red();
    r.DrawImage(*tex, {0, 0, 6, 1}, {0, 0, 6, 1}, p);
    EXPECT_EQ(Rgb(fb.Pixel(0, 0)), 0xFF0000u);
    EXPECT_EQ(Rgb(fb.Pixel(1, 0)), 0x800000u);
    EXPECT_EQ(Rgb(fb.Pixel(2, 0)), 0u);
    EXPECT_EQ(Rgb(fb.Pixel(5, 0)), 0xFF0000u);
}

// Random straight-alpha texels, some clear, some opaque, the rest in between.
std::vector<uint32_t> Speckled(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(static_cast<size_t>(n));
    for (auto& p : px) {
        uint32_t c = rng() & 0xFFFFFFu, k = rng() % 4;
        p = (k == 0 ? 0u : k == 1 ? 255u : rng() % 256) << 24 | c;
    }
    return px;
}

int MaxChannelDifference(uint32_t a, uint32_t b) {
    int m = 0;
    for (int s = 0; s < 32; s += 8)
        m = std::max(m, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
    return m;
}

TEST(SoftwareRasterizerTest, AlignedQuadDrawsTheSameThroughTheCopyAndTheFilter) {
    // A quad whose texel centres sit on pixel centres: the span copy of DrawImage and the 2 x 2
    // filter of DrawTriangles must agree, for every kind of paint.
    const int w = 45, h = 23;
    std::vector<uint32_t> px = Speckled(w * h, 5);
    auto tex = Texture::FromArgb(px.data(), w, h, w);
    struct Case {
        const char* what;
        Paint paint;
    };
    std::vector<Case> cases(5);
    cases[0] = {"plain", Paint{}};
    cases[1].what = "opaque tint";
    cases[1].paint.tint = Color(0.5f, 0.8f, 0.3f);
    cases[2].what = "translucent tint";
    cases[2].paint.tint = Color(1, 0.6f, 0.9f, 0.55f);
    cases[3].what = "light";
    cases[3].paint.additive = true;
    cases[4].what = "silhouette";
    cases[4].paint.silhouette = true;
    cases[4].paint.silhouetteColor = Color(0.9f, 0.4f, 0.1f);
    cases[4].paint.tint = Color(1, 1, 1, 0.8f);
    for (const Case& c : cases) {
        Framebuffer copy(64, 40), filtered(64, 40);
        SoftwareRasterizer rc(copy), rf(filtered);
        rc.Clear(Color(0.2f, 0.5f, 0.7f));
        rf.Clear(Color(0.2f, 0.5f, 0.7f));
        rc.DrawImage(*tex, {0, 0, w, h}, {7, 9, w, h}, c.paint);
        RasterVertex v[4] = {
            {7, 9 + h, 1, 0, 1}, {7, 9, 1, 0, 0}, {7 + w, 9, 1, 1, 0}, {7 + w, 9 + h, 1, 1, 1}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        rf.DrawTriangles(tex.get(), v, idx, 6, c.paint);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_LE(MaxChannelDifference(copy.Pixel(x, y), filtered.Pixel(x, y)), 1)
                    << c.what << " at " << x << "," << y;
    }
}

TEST(SoftwareRasterizerTest, ClearTexelsAreSkippedWithoutLosingVisibleOnes) {
    // Mostly clear rows with a few texels near their ends and in the middle: row runs cut to the
    // visible texels must draw what one draw per texel draws.
    const int w = 61, h = 9;
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0x00FFFFFFu);
    std::vector<uint32_t> speck = Speckled(w * h, 9);
    for (int y = 0; y < h; ++y)
        for (int x : {0, 1, 2, 29, 30, 31, 32, 33, 34, 35, w - 2, w - 1})
            if (y % 3 != 1)
                px[static_cast<size_t>(y) * w + x] = speck[static_cast<size_t>(y) * w + x] | 0x01000000u;
    for (int x = 8; x < 20; ++x)
        px[static_cast<size_t>(4) * w + x] = 0xFF20C040u; // an opaque run
    auto tex = Texture::FromArgb(px.data(), w, h, w);
    Paint tinted;
    tinted.tint = Color(0.7f, 1, 0.5f, 0.9f);
    Paint solid;
    solid.tint = Color(0.7f, 1, 0.5f);
    for (const Paint& p : {Paint{}, tinted, solid})
        for (bool flip : {false, true}) {
            Framebuffer wide(w, h), narrow(w, h);
            SoftwareRasterizer rw(wide), rn(narrow);
            rw.Clear(Color(0.3f, 0.3f, 0.6f));
            rn.Clear(Color(0.3f, 0.3f, 0.6f));
            rw.DrawImage(*tex, {0, 0, w, h}, {0, 0, w, h}, p, flip);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float tx = static_cast<float>(flip ? w - 1 - x : x);
                    rn.DrawImage(*tex, {tx, static_cast<float>(y), 1, 1},
                                 {static_cast<float>(x), static_cast<float>(y), 1, 1}, p);
                }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(wide.Pixel(x, y), narrow.Pixel(x, y)) << x << "," << y << " flip " << flip;
        }
}

TEST(SoftwareRasterizerTest, PerspectiveQuadsFollowTheTrueMapping) {
    // A rectangle in 3D seen by a pinhole camera (x right, y down, depth z), against a ray cast
    // per pixel and a float filter. Level rows (tipped about x only) take the row-wise filter,
    // the others the 2 x 2 one; both must land on the true texel.
    const int tw = 64, th = 48;
    std::vector<uint32_t> px(static_cast<size_t>(tw) * th);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            px[static_cast<size_t>(y) * tw + x] =
                0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x80u;
    auto tex = Texture::FromArgb(px.data(), tw, th, tw);
    struct Case {
        const char* what;
        float tiltX, tiltY; // how far the rectangle's far side recedes, per unit across
    };
    const Case cases[] = {{"level rows", 0.6f, 0}, {"turned both ways", 0.5f, 0.35f}, {"square on", 0, 0}};
    const float f = 120, cx = 80, cy = 60;
    for (const Case& c : cases) {
        // Corner (s, t) of the rectangle, s and t in 0..1.
        auto world = [&](float s, float t, float& X, float& Y, float& Z) {
            X = -1.0f + 2.0f * s;
            Y = -0.8f + 1.6f * t;
            Z = 3.0f + c.tiltX * (1.0f - t) * 2 + c.tiltY * s * 2;
        };
        auto corner = [&](float s, float t) {
            float X, Y, Z;
            world(s, t, X, Y, Z);
            return RasterVertex{cx + f * X / Z, cy + f * Y / Z, Z, s, t};
        };
        RasterVertex v[4] = {corner(0, 1), corner(0, 0), corner(1, 0), corner(1, 1)};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        Framebuffer fb(160, 120);
        SoftwareRasterizer r(fb);
        r.Clear(Color::black());
        r.DrawTriangles(tex.get(), v, idx, 6, Paint{});
        int checked = 0, worst = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                // The ray through the pixel centre meets the plane of the rectangle.
                const float dx = (x + 0.5f - cx) / f, dy = (y + 0.5f - cy) / f;
                float X0, Y0, Z0, Xs, Ys, Zs, Xt, Yt, Zt;
                world(0, 0, X0, Y0, Z0);
                world(1, 0, Xs, Ys, Zs);
                world(0, 1, Xt, Yt, Zt);
                // Solve k (dx, dy, 1) = P0 + s (Ps - P0) + t (Pt - P0) by Cramer's rule.
                const float a[3][3] = {
                    {dx, -(Xs - X0), -(Xt - X0)}, {dy, -(Ys - Y0), -(Yt - Y0)}, {1, -(Zs - Z0), -(Zt - Z0)}};
                const float b[3] = {X0, Y0, Z0};
                auto det = [](const float m[3][3]) {
                    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
                };
                float ms[3][3], mt[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) {
                        ms[i][j] = j == 1 ? b[i] : a[i][j];
                        mt[i][j] = j == 2 ? b[i] : a[i][j];
                    }
                const float s = det(ms) / det(a), t = det(mt) / det(a);
                if (s < 0.03f || s > 0.97f || t < 0.03f || t > 0.97f) continue;
                // Float filter, texel centres at half texels.
                const float u = s * tw - 0.5f, w = t * th - 0.5f;
                const int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(w));
                const float fx = u - ix, fy = w - iy;
                auto ch = [&](int xx, int yy, int shift) {
                    xx = std::clamp(xx, 0, tw - 1);
                    yy = std::clamp(yy, 0, th - 1);
                    return static_cast<float>((px[static_cast<size_t>(yy) * tw + xx] >> shift) & 255);
                };
                for (int shift : {16, 8}) {
                    const float want =
                        (ch(ix, iy, shift) * (1 - fx) + ch(ix + 1, iy, shift) * fx) * (1 - fy) +
                        (ch(ix, iy + 1, shift) * (1 - fx) + ch(ix + 1, iy + 1, shift) * fx) * fy;
                    const int got = static_cast<int>((fb.Pixel(x, y) >> shift) & 255);
                    worst = std::max(worst, static_cast<int>(std::fabs(got - want) + 0.5f));
                }
                ++checked;
            }
        EXPECT_GT(checked, 2000) << c.what;
        EXPECT_LE(worst, 3) << c.what;
    }
}

} // namespace
