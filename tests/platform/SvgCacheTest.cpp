// Pictures rasterised at the size they are drawn: cached per size, stretched exactly, within the
// memory budget, with missing files reported once.
#include "engine/SvgCache.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Runs SvgCache, and the Sprite layer that draws on it, against a real picture from the source
// tree's content folder. Caches, budget and content root are reached through static calls and
// outlive a test, so the fixture clears both caches and sets the root before each one. Cached
// rasters are told from new ones by comparing rasterCount() with a value read earlier in the same
// test.
class SvgCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        SvgCache::Clear();
        Sprite::ClearCache();
        Resources::SetContentRoot(std::string(SB_SOURCE_DIR) + "/content");
        square = *Resources::ContentPath("art/test/square.svg");
    }
    void TearDown() override {
        // StaysWithinItsBudget shrinks the shared budget, so 192 * 2^20 = 201326592 bytes are set
        // again for later tests.
        SvgCache::SetBudget(192u << 20);
        SvgCache::Clear();
        Sprite::ClearCache();
        Resources::SetContentRoot({});
    }
    std::filesystem::path square;
};

TEST_F(SvgCacheTest, RasterisesEachSizeOnceAndStretchesExactly) {
    ASSERT_EQ(SvgCache::NativeSize(square), (Vector2{100, 100}));
    size_t before = SvgCache::rasterCount();
    TexturePtr a = SvgCache::Get(square, 40, 40);
    TexturePtr again = SvgCache::Get(square, 40, 40);
    EXPECT_EQ(a, again);
    EXPECT_EQ(SvgCache::rasterCount(), before + 1);
    TexturePtr wide = SvgCache::Get(square, 200, 50);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width(), 200);
    EXPECT_EQ(wide->height(), 50);
    // The shift leaves the alpha byte. A square kept in proportion would cover only 50 of the 200
    // columns and leave this corner clear.
    EXPECT_EQ(wide->Texel(199, 49) >> 24, 255u) << "stretched to the corner, not letterboxed";
    EXPECT_EQ(SvgCache::rasterCount(), before + 2);
}

TEST_F(SvgCacheTest, StaysWithinItsBudget) {
    // 120000 bytes, three 100 x 100 pictures at four bytes a texel. The eleven sizes below would
    // need 397540, so older ones have to go.
    SvgCache::SetBudget(100 * 100 * 4 * 3);
    for (int s = 90; s <= 100; ++s)
        SvgCache::Get(square, s, s);
    EXPECT_LE(SvgCache::bytesUsed(), SvgCache::budget());
    // The most recent picture is still there.
    size_t count = SvgCache::rasterCount();
    SvgCache::Get(square, 100, 100);
    EXPECT_EQ(SvgCache::rasterCount(), count);
}

TEST_F(SvgCacheTest, MissingPicturesAreReportedOnce) {
    LogCapture log;
    EXPECT_FALSE(Sprite::Load("test/no-such-picture.svg"));
    EXPECT_FALSE(SvgCache::Get(square.parent_path() / "no-such-picture.svg", 10, 10));
    // Two routes, a sprite name and a full path, share one error.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(Sprite::Load("../outside.svg")) << "paths leaving the content folder are refused";
}

TEST_F(SvgCacheTest, SpriteSizesStepWhileAnimatingAndHugeSizesAreCapped) {
    SpritePtr s = Sprite::Load("test/square.svg");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bounds(), (Rect{-0.5f, -0.5f, 1, 1}));
    EXPECT_EQ(s->TextureFor(87.3f, 87.3f)->width(), 87);
    // Animated sizes share steps.
    EXPECT_EQ(s->TextureFor(104, 104, false), s->TextureFor(108, 108, false));
    TexturePtr huge = s->TextureFor(20000, 20000);
    ASSERT_TRUE(huge);
    EXPECT_LE(static_cast<double>(huge->width()) * huge->height(), SvgCache::MaxTexels);
}

} // namespace
