// Pictures rasterised at the size they are drawn: cached per size, stretched exactly, within the
// memory budget, with missing files reported once.
#include "engine/SvgCache.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace Engine;

namespace {

// The picture cache, the sprite cache and the content root are shared by the whole process, so
// they are reset on both sides of a test. Otherwise a texture left by one test would change the
// raster counts of the next.
class SvgCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        SvgCache::Clear();
        Sprite::ClearCache();
        Resources::SetContentRoot(std::string(SB_SOURCE_DIR) + "/content");
        // The content root has to be set first, as ContentPath resolves against it; the result is
        // optional and is dereferenced here unchecked.
        square = *Resources::ContentPath("art/test/square.svg");
    }
    void TearDown() override {
        // StaysWithinItsBudget lowers the budget to 120,000 bytes, so it is put back to 192 MiB
        // for the tests that follow.
        SvgCache::SetBudget(192u << 20);
        SvgCache::Clear();
        Sprite::ClearCache();
        Resources::SetContentRoot({});
    }
    std::filesystem::path square;
};

TEST_F(SvgCacheTest, RasterisesEachSizeOnceAndStretchesExactly) {
    ASSERT_EQ(SvgCache::NativeSize(square), (Vector2{100, 100}));
    // Counts are compared with this starting value, so the test does not depend on the counter
    // beginning at zero.
    size_t before = SvgCache::rasterCount();
    TexturePtr a = SvgCache::Get(square, 40, 40);
    TexturePtr again = SvgCache::Get(square, 40, 40);
    EXPECT_EQ(a, again);
    EXPECT_EQ(SvgCache::rasterCount(), before + 1);
    TexturePtr wide = SvgCache::Get(square, 200, 50);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width(), 200);
    EXPECT_EQ(wide->height(), 50);
    // The 100 by 100 picture is doubled in width and halved in height. Had its proportions been
    // kept, it would fill 50 by 50 and leave this corner transparent.
    EXPECT_EQ(wide->Texel(199, 49) >> 24, 255u) << "stretched to the corner, not letterboxed";
    EXPECT_EQ(SvgCache::rasterCount(), before + 2);
}

TEST_F(SvgCacheTest, StaysWithinItsBudget) {
    // Room for three 100 by 100 pictures at 4 bytes a texel, 120,000 bytes. The eleven sizes below
    // need about 397,000, so older ones have to go.
    SvgCache::SetBudget(100 * 100 * 4 * 3);
    for (int s = 90; s <= 100; ++s)
        SvgCache::Get(square, s, s);
    EXPECT_LE(SvgCache::bytesUsed(), SvgCache::budget());
    // The most recent picture is still there.
    size_t count = SvgCache::rasterCount();
    // An unchanged count means this size came from the cache, so eviction spared the newest
    // picture.
    SvgCache::Get(square, 100, 100);
    EXPECT_EQ(SvgCache::rasterCount(), count);
}

TEST_F(SvgCacheTest, MissingPicturesAreReportedOnce) {
    LogCapture log;
    EXPECT_FALSE(Sprite::Load("test/no-such-picture.svg"));
    // This is the same file as the sprite above, reached by its full path; the second failure must
    // add no error. The count is read before the refused path below can log its own.
    EXPECT_FALSE(SvgCache::Get(square.parent_path() / "no-such-picture.svg", 10, 10));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(Sprite::Load("../outside.svg")) << "paths leaving the content folder are refused";
}

TEST_F(SvgCacheTest, SpriteSizesStepWhileAnimatingAndHugeSizesAreCapped) {
    SpritePtr s = Sprite::Load("test/square.svg");
    ASSERT_TRUE(s);
    // The 100 pixel wide picture covers one unit, centred on the origin.
    EXPECT_EQ(s->bounds(), (Rect{-0.5f, -0.5f, 1, 1}));
    // An exact request goes to whole pixels: 87.3 becomes 87.
    EXPECT_EQ(s->TextureFor(87.3f, 87.3f)->width(), 87);
    // Animated sizes share steps.
    EXPECT_EQ(s->TextureFor(104, 104, false), s->TextureFor(108, 108, false));
    // At 4 bytes a texel the full size would take 1.6 GB. The request still yields a texture, just
    // a smaller one.
    TexturePtr huge = s->TextureFor(20000, 20000);
    ASSERT_TRUE(huge);
    EXPECT_LE(static_cast<double>(huge->width()) * huge->height(), SvgCache::MaxTexels);
}

TEST(SvgHeaderSize, ReadsPlainWholePixelSizesAndLeavesTheRestToTheRasteriser) {
    struct Case {
        const char* text;
        std::optional<Vector2> size;
    };
    // Width and height win over the viewBox, and attributes that merely end in those words, or an
    // element such as svgx, must not match. Percentages, fractions, millimetres, zero and an
    // unclosed tag yield no size rather than a guess.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 60 60">)", Vector2{40, 30}},
        {R"(<?xml version="1.0"?><svg width = '12px' height='7px'>)", Vector2{12, 7}},
        {R"(<svg stroke-width="3" data-height="9" width="5" height="6">)", Vector2{5, 6}},
        {R"(<svgx width="5" height="6"><svg width="8" height="9">)", Vector2{8, 9}},
        {R"(<svg viewBox="0 0 60 60">)", std::nullopt},
        {R"(<svg width="100%" height="100%">)", std::nullopt},
        {R"(<svg width="10.5" height="10">)", std::nullopt},
        {R"(<svg width="10mm" height="10mm">)", std::nullopt},
        {R"(<svg width="0" height="10">)", std::nullopt},
        {R"(<svg width="10" height="10")", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgCache::SvgHeaderSize(c.text), c.size) << c.text;
}

// Every picture of the game: the size read from its header is the size the rasteriser gives it.
TEST(SvgHeaderSize, AgreesWithTheRasteriserOnEveryPicture) {
    size_t checked = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(SB_SOURCE_DIR) + "/content/art")) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto header = SvgCache::SvgHeaderSize(text);
        // The stream reads from `text` without copying it, so the string has to outlive the
        // stream.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        // Sizes of 0 ask for the picture's natural size. The call leaves the stream open, hence
        // the separate close.
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
        ASSERT_TRUE(s) << entry.path();
        // A header without a plain size is no failure, but it does not count as checked either.
        if (header) {
            EXPECT_EQ(*header, (Vector2{static_cast<float>(s->w), static_cast<float>(s->h)})) << entry.path();
            ++checked;
        }
        SDL_FreeSurface(s);
    }
    // Without this minimum, a header reader that never found a size would pass.
    EXPECT_GT(checked, 800u) << "the game's pictures declare their size plainly";
}

} // namespace
