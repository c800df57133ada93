// The software rasteriser: exact 1:1 copies, blending, clipping, seams between triangles,
// scaled filtering, additive light and coverage textures.
#include "engine/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// Drops the alpha byte so that colours compare on their own; a test that cares about alpha reads
// the top byte itself.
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
    // The 2 by 2 texture lands at (3, 3) without scaling, so texel (1, 0) is pixel (4, 3).
    r.DrawImage(*tex, {0, 0, 2, 2}, {3, 3, 2, 2}, Paint{});
    EXPECT_EQ(Rgb(fb.Pixel(3, 3)), 0xFF0000u);
    // White at alpha 0x80 over black gives 255 * 128 / 255 = 128, or 0x80, in each channel.
    EXPECT_EQ(Rgb(fb.Pixel(4, 3)), 0x808080u);
    EXPECT_EQ(Rgb(fb.Pixel(3, 4)), 0x000000u);
    EXPECT_EQ(Rgb(fb.Pixel(4, 4)), 0x00FF00u);
    // The first pixel right of the destination must stay black.
    EXPECT_EQ(Rgb(fb.Pixel(5, 3)), 0u);
    EXPECT_EQ(fb.Pixel(4, 3) >> 24, 255u) << "the frame stays opaque";
}

TEST(SoftwareRasterizerTest, WideRowsTakeTheSameResultAsNarrowOnes) {
    // Rows of 4+ pixels take the vector path; their results must match pixel by pixel.
    const int n = 37;
    std::vector<uint32_t> px(n);
    // Alpha runs from 0 to 252 in steps of 7 and blue changes with i, so a texel taken from the
    // wrong column shows up. The width of 37 is no multiple of four, which leaves a remainder at
    // the end of the row.
    for (int i = 0; i < n; ++i)
        px[i] = (static_cast<uint32_t>(i * 7 % 256) << 24) | (0x00FF8040u + i);
    auto tex = Texture::FromArgb(px.data(), n, 1, n);
    Framebuffer wide(n, 1), narrow(n, 1);
    SoftwareRasterizer rw(wide), rn(narrow);
    rw.Clear(Color(0.2f, 0.4f, 0.6f));
    rn.Clear(Color(0.2f, 0.4f, 0.6f));
    Paint tinted;
    tinted.tint = Color(0.5f, 1, 0.25f, 0.8f);
    // The frames are not cleared between the four passes. Each pass blends over the result of the
    // last one, so the background also varies from pixel to pixel.
    for (const Paint& p : {Paint{}, tinted}) {
        for (bool flip : {false, true}) {
            rw.DrawImage(*tex, {0, 0, static_cast<float>(n), 1}, {0, 0, static_cast<float>(n), 1}, p, flip);
            for (int i = 0; i < n; ++i) {
                // The narrow side mirrors by choosing the source texel instead of passing `flip`:
                // with flip on, pixel 0 takes texel 36.
                float x = static_cast<float>(flip ? n - 1 - i : i);
                rn.DrawImage(*tex, {x, 0, 1, 1}, {static_cast<float>(i), 0, 1, 1}, p);
            }
            // A mismatch ends the test here, since later passes blend over these pixels and would
            // repeat the same difference.
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(wide.Pixel(i, 0), narrow.Pixel(i, 0)) << i << " flip " << flip;
        }
    }
}

TEST(SoftwareRasterizerTest, ClipLimitsEveryDraw) {
    Framebuffer fb(10, 10);
    SoftwareRasterizer r(fb);
    r.Clear(Color::black());
    // The clip covers x and y from 2 to 4, which is 9 pixels.
    r.SetClip({2, 2, 3, 3});
    r.FillRect({0, 0, 10, 10}, Color::white());
    RasterVertex v[3] = {{0, 0}, {10, 0}, {0, 10}};
    uint32_t idx[3] = {0, 1, 2};
    // The rectangle has already lit the clipped area, so the triangle can change the count only by
    // drawing outside the clip.
    r.DrawTriangles(nullptr, v, idx, 3, Paint{});
    int lit = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            lit += Rgb(fb.Pixel(x, y)) != 0;
    EXPECT_EQ(lit, 9);
    EXPECT_NE(Rgb(fb.Pixel(2, 2)), 0u);
    // The right and bottom edges are exclusive: 2 + 3 = 5 is the first pixel outside.
    EXPECT_EQ(Rgb(fb.Pixel(5, 5)), 0u);
}

TEST(SoftwareRasterizerTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    Framebuffer fb(32, 32);
    SoftwareRasterizer r(fb);
    r.Clear(Color::black());
    // A quad with a slanted diagonal, drawn half transparent: a pixel drawn twice would be brighter.
    RasterVertex v[4] = {{3.3f, 2.7f}, {29.1f, 4.2f}, {27.6f, 30.4f}, {1.9f, 26.8f}};
    // Both triangles use the edge from vertex 0 to vertex 2, where a wrong fill rule would draw
    // pixels twice.
    uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    Paint p;
    p.tint = Color(1, 1, 1, 0.5f);
    r.DrawTriangles(nullptr, v, idx, 6, p);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // One layer of half-transparent white over black gives 0x80, and a second would give
            // about 0xC0. Accepting just 0 and 0x80 also rules out softened outer edges.
            uint32_t c = Rgb(fb.Pixel(x, y));
            EXPECT_TRUE(c == 0 || c == 0x808080u) << x << "," << y;
        }
    // The loop would accept an entirely black frame, so one inner pixel has to be lit.
    EXPECT_EQ(Rgb(fb.Pixel(15, 15)), 0x808080u);
}

TEST(SoftwareRasterizerTest, ScaledDrawFiltersBetweenTexels) {
    std::vector<uint32_t> px = {0xFF000000u, 0xFFFFFFFFu};
    auto tex = Texture::FromArgb(px.data(), 2, 1, 2);
    Framebuffer fb(8, 1);
    SoftwareRasterizer r(fb);
    // No clear is needed, because opaque texels cover the whole frame. Each texel spans four
    // pixels.
    r.DrawImage(*tex, {0, 0, 2, 1}, {0, 0, 8, 1}, Paint{});
    // Black on the left, white on the right, rising in between.
    EXPECT_EQ(Rgb(fb.Pixel(0, 0)), 0u);
    EXPECT_EQ(Rgb(fb.Pixel(7, 0)), 0xFFFFFFu);
    for (int x = 1; x < 8; ++x)
        EXPECT_GE(fb.Pixel(x, 0) & 255, fb.Pixel(x - 1, 0) & 255);
    // The bounds are loose on purpose of rounding: linear sampling at pixel centres puts pixel 3
    // near 96 and pixel 4 near 159.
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
    // The clear colour is (204, 51, 0) and the light adds 128 to each channel: red would reach 332
    // and stops at 255, green becomes 179 (0xB3) and blue 128 (0x80).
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
    // The texture holds coverage alone, so colour comes from the tint: 128 of 255 over black gives
    // red 0x80. The row is longer than four pixels, so pixel 5 lies beyond the first group of
    // four.
    r.DrawImage(*tex, {0, 0, 6, 1}, {0, 0, 6, 1}, p);
    EXPECT_EQ(Rgb(fb.Pixel(0, 0)), 0xFF0000u);
    EXPECT_EQ(Rgb(fb.Pixel(1, 0)), 0x800000u);
    EXPECT_EQ(Rgb(fb.Pixel(2, 0)), 0u);
    EXPECT_EQ(Rgb(fb.Pixel(5, 0)), 0xFF0000u);
}

} // namespace
