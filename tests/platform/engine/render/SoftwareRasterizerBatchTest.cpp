// Queued drawing: a frame drawn band by band, with what opaque draws cover skipped, is the
// same frame to the bit as drawing every call at once.
#include "engine/render/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace Engine;

namespace {

// Pictures of every kind the draws meet: opaque, clear at the edges (a disc), translucent,
// one plain colour, mostly clear rows, and coverage (glyphs).
std::vector<TexturePtr> Pictures(std::mt19937& rng) {
    std::uniform_int_distribution<uint32_t> any;
    auto make = [&](int w, int h, auto texel) {
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] = texel(x, y);
        return Texture::FromArgb(px.data(), w, h, w);
    };
    std::vector<TexturePtr> t;
    t.push_back(make(37, 29, [&](int, int) { return 0xFF000000u | (any(rng) & 0xFFFFFFu); }));
    t.push_back(make(48, 48, [&](int x, int y) {
        float dx = (x + 0.5f) / 24 - 1, dy = (y + 0.5f) / 24 - 1;
        float r = std::sqrt(dx * dx + dy * dy);
        uint32_t a = r < 0.8f ? 255 : r < 1.0f ? static_cast<uint32_t>((1.0f - r) * 5 * 255) : 0;
        return (a << 24) | (any(rng) & 0xFFFFFFu);
    }));
    t.push_back(make(20, 33, [&](int, int) { return (any(rng) & 0xFFFFFFFFu) | 0x10000000u; }));
    t.push_back(Texture::Solid(4, 4, 0xFF3080C0u));
    t.push_back(make(40, 24, [&](int x, int y) { return y % 7 == 3 && x > 5 ? 0xFFFFFFFFu : 0x00FFFFFFu; }));
    std::vector<uint8_t> glyph(31 * 17);
    for (auto& g : glyph)
        g = static_cast<uint8_t>(any(rng) % 3 == 0 ? 255 : any(rng) % 256);
    t.push_back(Texture::FromAlpha(glyph.data(), 31, 17, 31));
    return t;
}

// A few hundred draws of every path over a small frame, the same sequence for a seed.
void DrawScene(SoftwareRasterizer& r, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uni(0, 1);
    const std::vector<TexturePtr> pictures = Pictures(rng);
    const int w = r.target().width(), h = r.target().height();
    r.Clear(Color(0.1f, 0.2f, 0.3f));
    for (int i = 0; i < 300; ++i) {
        if (i % 37 == 0)
            r.SetClip({static_cast<int>(uni(rng) * w / 2), static_cast<int>(uni(rng) * h / 2), w / 2 + 20,
                       h / 2 + 40});
        if (i % 37 == 18) r.ResetClip();
        const Texture& tex = *pictures[static_cast<size_t>(i) % pictures.size()];
        Paint p;
        p.tint = Color(0.4f + 0.6f * uni(rng), 0.4f + 0.6f * uni(rng), 0.4f + 0.6f * uni(rng),
                       i % 3 ? 1.0f : 0.6f);
        if (i % 5 == 0) p.tint = Color::white();
        if (i % 17 == 0) p.additive = true;
        if (i % 19 == 0) p.silhouette = true;
        if (i % 23 == 0) p.grey = 0.7f;
        if (i % 29 == 0) {
            p.shineWidth = 0.3f;
            p.shinePosition = 0.5f;
        }
        const float x = uni(rng) * w - 20, y = uni(rng) * h - 20;
        const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
        switch (i % 6) {
        case 0: // 1:1, flipped now and then, sometimes a slice
            r.DrawImage(tex, i % 4 ? Rect{0, 0, tw, th} : Rect{2, 1, tw - 5, th - 3},
                        {std::round(x) + 0.3f, std::round(y), tw, th}, p, i % 2 == 0, i % 7 == 0);
            break;
        case 1: { // scaled
            const float k = 0.6f + 2.0f * uni(rng);
            r.DrawImage(tex, {0, 0, tw, th}, {x, y, tw * k, th * k * (0.8f + 0.4f * uni(rng))}, p,
                        i % 4 == 1);
            break;
        }
        case 2:
        case 3: { // a quad turned, and in perspective (farther on one side)
            const float a = uni(rng) * 6.3f, s = 20 + 60 * uni(rng), c = std::cos(a) * s, d = std::sin(a) * s;
            const float far = i % 6 == 3 ? 1.0f + uni(rng) : 1.0f;
            RasterVertex v[4] = {{x, y, 1, 0, 1},
                                 {x + d, y - c, 1, 0, 0},
                                 {x + d + c, y - c + d, far, 1, 0},
                                 {x + c, y + d, far, 1, 1}};
            const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
            r.DrawTriangles(&tex, v, idx, 6, p);
            break;
        }
        case 4: { // plain colour, with vertex colours now and then
            RasterVertex v[3] = {{x, y}, {x + 70 * uni(rng), y + 10}, {x + 20, y + 60 * uni(rng)}};
            if (i % 4 == 0) v[1].color = Color(1, 0, 0, 0.5f);
            const uint32_t idx[3] = {0, 1, 2};
            r.DrawTriangles(nullptr, v, idx, 3, p);
            break;
        }
        case 5:
            r.FillRect({x, y, 80 * uni(rng), 50 * uni(rng)}, p.tint);
            break;
        }
    }
}

TEST(SoftwareRasterizerBatchTest, QueuedFrameMatchesDrawingAtOnce) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        Framebuffer once(197, 151), queued(197, 151);
        SoftwareRasterizer direct(once);
        DrawScene(direct, seed);
        SoftwareRasterizer batch(queued);
        batch.BeginBatch();
        DrawScene(batch, seed);
        batch.Flush();
        EXPECT_FALSE(batch.batching());
        EXPECT_GT(batch.stats.hiddenPixels, 0u) << "the scene has draws under opaque ones";
        EXPECT_LT(batch.stats.pixels, direct.stats.pixels);
        EXPECT_EQ(batch.stats.draws, direct.stats.draws);
        int differing = 0;
        for (int y = 0; y < once.height(); ++y)
            for (int x = 0; x < once.width(); ++x)
                differing += once.Pixel(x, y) != queued.Pixel(x, y);
        EXPECT_EQ(differing, 0) << "seed " << seed;
    }
}

// The bands of a batch drawn on several threads: the same frame to the bit, the same counts.
TEST(SoftwareRasterizerBatchTest, BandsDrawnOnSeveralThreadsGiveTheSameFrame) {
    for (uint32_t seed : {5u, 6u}) {
        Framebuffer one(301, 517), many(301, 517);
        SoftwareRasterizer::SetThreads(1);
        SoftwareRasterizer a(one);
        a.BeginBatch();
        DrawScene(a, seed);
        a.Flush();
        SoftwareRasterizer::SetThreads(4);
        SoftwareRasterizer b(many);
        b.BeginBatch();
        DrawScene(b, seed);
        b.Flush();
        SoftwareRasterizer::SetThreads(1);
        EXPECT_EQ(a.stats.pixels, b.stats.pixels);
        EXPECT_EQ(a.stats.hiddenPixels, b.stats.hiddenPixels);
        EXPECT_EQ(0, std::memcmp(one.data(), many.data(), sizeof(uint32_t) * 301 * 517)) << "seed " << seed;
    }
}

TEST(SoftwareRasterizerBatchTest, OpaqueDrawsHideWhatIsUnderThemButNotWhatIsOnTop) {
    auto green = Texture::Solid(8, 8, 0xFF00FF00u);
    auto draw = [&](SoftwareRasterizer& r) {
        r.Clear(Color::black());
        r.FillRect({0, 0, 64, 64}, Color::red());                   // hidden under the next one
        r.DrawImage(*green, {0, 0, 8, 8}, {0, 0, 64, 64}, Paint{}); // opaque, over everything
        r.FillRect({10, 10, 4, 4}, Color(0, 0, 1, 0.5f));           // on top: must show
    };
    Framebuffer once(64, 64), queued(64, 64);
    SoftwareRasterizer direct(once);
    draw(direct);
    SoftwareRasterizer r(queued);
    r.BeginBatch();
    draw(r);
    r.Flush();
    EXPECT_GE(r.stats.hiddenPixels, 2u * 64u * 64u) << "the clear and the red fill are skipped";
    EXPECT_EQ(r.stats.pixels, direct.stats.pixels - 64u * 64u) << "the red fill is not drawn";
    EXPECT_EQ(queued.Pixel(40, 40) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(queued.Pixel(11, 11), once.Pixel(11, 11));
    EXPECT_GT(queued.Pixel(11, 11) & 0xFFu, 100u) << "the translucent blue on top";
}

// A scaled picture with clear parts hides what is under the pixels whose filter taps all land on
// its opaque texels, edges of the picture included; the rest of what is under it still shows.
TEST(SoftwareRasterizerBatchTest, ScaledPicturesWithClearPartsHideOnlyUnderTheirOpaqueTexels) {
    auto make = [](int w, int h, auto opaque) {
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] =
                    opaque(x, y)  ? 0xFF000000u | static_cast<uint32_t>(x * 9 + y * 7) * 0x010305u
                    : (x + y) % 3 ? 0x00FFFFFFu
                                  : 0x80FFFFFFu;
        return Texture::FromArgb(px.data(), w, h, w);
    };
    // A clear and half-clear border round an opaque middle; opaque up to the left edge only.
    const TexturePtr framed = make(16, 12, [](int x, int y) { return x >= 2 && x < 14 && y >= 2 && y < 10; });
    const TexturePtr half = make(10, 10, [](int x, int) { return x < 6; });
    for (const TexturePtr& tex : {framed, half})
        for (float k : {0.7f, 3.3f, 7.9f, 11.2f})
            for (bool flip : {false, true}) {
                const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
                auto draw = [&](SoftwareRasterizer& r) {
                    r.Clear(Color::black());
                    r.FillRect({0, 0, 128, 96}, Color(0.9f, 0.1f, 0.1f));
                    r.DrawImage(*tex, {0, 0, tw, th}, {5.3f, 3.6f, tw * k, th * k * 0.8f}, Paint{}, flip);
                };
                Framebuffer once(128, 96), queued(128, 96);
                SoftwareRasterizer direct(once);
                draw(direct);
                SoftwareRasterizer r(queued);
                r.BeginBatch();
                draw(r);
                r.Flush();
                EXPECT_EQ(0, std::memcmp(once.data(), queued.data(), sizeof(uint32_t) * 128 * 96))
                    << "k " << k << " flip " << flip;
                if (k > 5) {
                    EXPECT_LT(r.stats.pixels, direct.stats.pixels) << "part of the fill is hidden";
                }
            }
}

TEST(SoftwareRasterizerBatchTest, TexturesNobodySharesAreDrawnAtOnce) {
    // A texture that is not owned by a shared pointer may be gone before the flush: such draws
    // must not be queued.
    auto shared = Texture::Solid(2, 2, 0xFF0000FFu);
    Framebuffer fb(8, 8);
    SoftwareRasterizer r(fb);
    r.BeginBatch();
    r.Clear(Color::black());
    {
        Texture local = *shared;
        r.DrawImage(local, {0, 0, 2, 2}, {1, 1, 2, 2}, Paint{});
        RasterVertex v[3] = {{4, 4, 1, 0, 0}, {8, 4, 1, 1, 0}, {4, 8, 1, 0, 1}};
        const uint32_t idx[3] = {0, 1, 2};
        r.DrawTriangles(&local, v, idx, 3, Paint{});
    }
    EXPECT_TRUE(r.batching()) << "later draws are queued again";
    r.Flush();
    EXPECT_EQ(fb.Pixel(1, 1) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(fb.Pixel(4, 4) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(fb.Pixel(0, 0) & 0xFFFFFFu, 0u);
}

TEST(SoftwareRasterizerBatchTest, QueuedDrawsKeepTheirTexturesAlive) {
    Framebuffer fb(8, 8);
    SoftwareRasterizer r(fb);
    r.BeginBatch();
    {
        auto tex = Texture::Solid(4, 4, 0xFFFF0000u);
        r.DrawImage(*tex, {0, 0, 4, 4}, {0, 0, 4, 4}, Paint{});
    } // the caller's last reference is gone before the flush
    r.Flush();
    EXPECT_EQ(fb.Pixel(2, 2) & 0xFFFFFFu, 0xFF0000u);
}

} // namespace
