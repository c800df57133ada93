// Pictures rasterised at the size they are drawn: cached per size, stretched exactly, within the
// memory budget, with missing files reported once.
#include "engine/render/SvgCache.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace Engine;

namespace {

class SvgCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        SvgCache::Clear();
        Sprite::ClearCache();
        Resources::SetContentRoot(std::string(SB_SOURCE_DIR) + "/content");
        square = *Resources::ContentPath("art/test/square.svg");
    }
    void TearDown() override {
        SvgCache::SetBudget(192u << 20);
        SvgCache::SetLevelDelay(0);
        SvgCache::SetFrameSize(2304, 2304);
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
    EXPECT_EQ(wide->Texel(199, 49) >> 24, 255u) << "stretched to the corner, not letterboxed";
    EXPECT_EQ(SvgCache::rasterCount(), before + 2);
}

TEST_F(SvgCacheTest, StaysWithinItsBudget) {
    SvgCache::SetBudget(100 * 100 * 4 * 3);
    for (int s = 90; s <= 100; ++s)
        SvgCache::Get(square, s, s);
    EXPECT_LE(SvgCache::bytesUsed(), SvgCache::budget());
    // The most recent picture is still there.
    size_t count = SvgCache::rasterCount();
    SvgCache::Get(square, 100, 100);
    EXPECT_EQ(SvgCache::rasterCount(), count);
}

// The budget never lets go of what the last two frames drew: that would only rasterise it again.
TEST_F(SvgCacheTest, TheBudgetKeepsWhatTheLastFramesDrew) {
    SvgCache::SetBudget(1);
    SvgCache::BeginFrame();
    std::weak_ptr<const Texture> drawn = SvgCache::Level(square, 64, 64, true);
    SvgCache::HoldForFrame(drawn.lock());
    SvgCache::BeginFrame();
    SvgCache::Get(square, 30, 30); // over the budget
    const size_t rasters = SvgCache::rasterCount();
    EXPECT_EQ(SvgCache::Level(square, 64, 64, true), drawn.lock());
    EXPECT_EQ(SvgCache::rasterCount(), rasters);
    SvgCache::BeginFrame();
    SvgCache::BeginFrame(); // two frames without it
    SvgCache::Get(square, 31, 31);
    EXPECT_TRUE(drawn.expired()) << "let go once no frame holds it";
}

TEST_F(SvgCacheTest, MissingPicturesAreReportedOnce) {
    LogCapture log;
    EXPECT_FALSE(Sprite::Load("test/no-such-picture.svg"));
    EXPECT_FALSE(SvgCache::Get(square.parent_path() / "no-such-picture.svg", 10, 10));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(Sprite::Load("../outside.svg")) << "paths leaving the content folder are refused";
}

TEST_F(SvgCacheTest, SpriteSizesStepWhileAnimatingAndHugeSizesAreCapped) {
    SpritePtr s = Sprite::Load("test/square.svg");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bounds(), (Rect{-0.5f, -0.5f, 1, 1}));
    EXPECT_EQ(s->TextureFor(87.3f, 87.3f)->width(), 87);
    TexturePtr huge = s->TextureFor(20000, 20000);
    ASSERT_TRUE(huge);
    EXPECT_LE(static_cast<double>(huge->width()) * huge->height(), SvgCache::maxTexels());
}

// A side's class is a step of 2^(1/4); every size of a class is drawn from one raster, made at
// the class's largest size (never smaller than the draw) unless the first draw was settled.
TEST_F(SvgCacheTest, SizesOfOneClassShareOneRaster) {
    for (int s = 1; s < 3000; ++s) {
        const int k = SvgCache::SizeClass(s);
        ASSERT_GE(SvgCache::ClassSize(k), s);
        ASSERT_LE(SvgCache::ClassSize(k), std::max(s, static_cast<int>(s * 1.19 + 1)));
        if (s > 1) {
            ASSERT_LE(SvgCache::SizeClass(s - 1), k) << "the ladder only climbs";
        }
    }
    SpritePtr sprite = Sprite::Load("test/square.svg");
    ASSERT_TRUE(sprite);
    const size_t before = SvgCache::rasterCount();
    const int k = SvgCache::SizeClass(100);
    TexturePtr first = sprite->TextureFor(100, 100, false);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->width(), SvgCache::ClassSize(k), 1); // the rasteriser may round up
    for (int s = 90; s <= 110; ++s)
        if (SvgCache::SizeClass(s) == k) {
            EXPECT_EQ(sprite->TextureFor(s, s, false), first) << s;
        }
    EXPECT_EQ(sprite->TextureFor(100, 100, true), first) << "settling in the class rasterises nothing more";
    EXPECT_EQ(SvgCache::rasterCount(), before + 1);
}

// With a delay, a class not made yet is drawn from the nearest one until it is due, then waited
// for: what a frame shows depends only on the frames, whatever the worker threads did.
TEST_F(SvgCacheTest, ANewClassStandsInForItsFramesThenArrives) {
    SvgCache::SetLevelDelay(3);
    SpritePtr sprite = Sprite::Load("test/square.svg");
    ASSERT_TRUE(sprite);
    SvgCache::BeginFrame();
    TexturePtr small = sprite->TextureFor(50, 50, false);
    ASSERT_TRUE(small) << "the first raster of a picture is made at once: nothing could stand in";
    const size_t blocking = SvgCache::blockingRasters();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(sprite->TextureFor(80, 80, false), small) << frame;
        SvgCache::BeginFrame();
    }
    TexturePtr large = sprite->TextureFor(80, 80, false);
    ASSERT_TRUE(large);
    EXPECT_NEAR(large->width(), SvgCache::ClassSize(SvgCache::SizeClass(80)), 1);
    EXPECT_EQ(large->Texel(large->width() / 2, large->height() / 2), small->Texel(25, 25))
        << "the same picture";
    EXPECT_LE(SvgCache::blockingRasters(), blocking + 1);
}

// Pictures a frame draws for the first time are gathered by a pass before it and rasterised
// together (on the workers, this thread helping); the frame proper then finds them all.
TEST_F(SvgCacheTest, FirstTimePicturesAreGatheredThenAllThere) {
    SvgCache::SetLevelDelay(3);
    SvgCache::BeginFrame();
    const size_t rasters = SvgCache::rasterCount();
    ASSERT_TRUE(SvgCache::BeginGathering());
    EXPECT_FALSE(SvgCache::Level(square, 40, 40, true)) << "queued, not made";
    EXPECT_FALSE(SvgCache::Level(square, 90, 60, true));
    EXPECT_FALSE(SvgCache::Level(square, 40, 40, true)) << "asked twice, queued once";
    SvgCache::EndGathering();
    EXPECT_FALSE(SvgCache::gathering());
    TexturePtr a = SvgCache::Level(square, 40, 40, true), b = SvgCache::Level(square, 90, 60, true);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->width(), 40);
    EXPECT_EQ(b->width(), 90);
    EXPECT_EQ(b->height(), 60);
    EXPECT_EQ(SvgCache::rasterCount(), rasters + 2);
    SvgCache::SetLevelDelay(0);
    EXPECT_FALSE(SvgCache::BeginGathering()) << "without a delay every picture is made when asked";
}

// A scene about to be shown has its pictures made ahead: queued, not made, while prefetching;
// due a fixed number of frames later, then there without a wait and kept through a tight
// budget; a frame that needs one before it is due waits for it rather than drawing nothing.
TEST_F(SvgCacheTest, PrefetchedPicturesArriveOnTimeAndStay) {
    SvgCache::SetLevelDelay(3);
    SvgCache::SetBudget(0);
    SvgCache::BeginFrame();
    const size_t rasters = SvgCache::rasterCount();
    ASSERT_TRUE(SvgCache::BeginPrefetch());
    EXPECT_TRUE(SvgCache::gathering()) << "draws only look meanwhile";
    EXPECT_FALSE(SvgCache::Level(square, 64, 64, true));
    EXPECT_FALSE(SvgCache::Level(square, 128, 128, true)) << "one class per picture is enough";
    EXPECT_FALSE(SvgCache::Level(*Resources::ContentPath("art/test/circle.svg"), 32, 32, true));
    SvgCache::EndPrefetch();
    EXPECT_EQ(SvgCache::rasterCount(), rasters + 2);
    for (int frame = 0; frame < SvgCache::PrefetchFrames; ++frame)
        SvgCache::BeginFrame();
    for (int frame = 0; frame < 10; ++frame)
        SvgCache::BeginFrame(); // the budget would let anything undrawn go
    const size_t blocking = SvgCache::blockingRasters();
    ASSERT_TRUE(SvgCache::BeginGathering());
    TexturePtr a = SvgCache::Level(square, 64, 64, true);
    SvgCache::EndGathering();
    ASSERT_TRUE(a) << "made and kept";
    EXPECT_EQ(a->width(), 64);
    EXPECT_EQ(SvgCache::rasterCount(), rasters + 2);
    EXPECT_EQ(SvgCache::blockingRasters(), blocking);

    // Needed before it is due: the frame's gathering waits for it.
    ASSERT_TRUE(SvgCache::BeginPrefetch());
    EXPECT_FALSE(SvgCache::Level(square, 33, 20, true))
        << "a second shape of a picture with a class: not fetched";
    SvgCache::EndPrefetch();
    EXPECT_EQ(SvgCache::rasterCount(), rasters + 2);
    SvgCache::Clear();
    SvgCache::BeginFrame();
    ASSERT_TRUE(SvgCache::BeginPrefetch());
    EXPECT_FALSE(SvgCache::Level(square, 48, 48, true));
    SvgCache::EndPrefetch();
    SvgCache::BeginFrame();
    ASSERT_TRUE(SvgCache::BeginGathering());
    EXPECT_FALSE(SvgCache::Level(square, 48, 48, true));
    SvgCache::EndGathering();
    TexturePtr early = SvgCache::Level(square, 48, 48, true);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->width(), 48);
    SvgCache::SetLevelDelay(0);
    EXPECT_FALSE(SvgCache::BeginPrefetch()) << "no workers, nothing ahead";
}

// A size on the move is drawn from a neighbouring class already made; once it settles it gets
// its own.
TEST_F(SvgCacheTest, AMovingSizeUsesANeighbouringClassASettledOneGetsItsOwn) {
    SvgCache::SetLevelDelay(3);
    SvgCache::BeginFrame();
    TexturePtr first = SvgCache::Level(square, 50, 50, false);
    ASSERT_TRUE(first);
    ASSERT_EQ(SvgCache::SizeClass(58), SvgCache::SizeClass(50) + 1);
    const size_t rasters = SvgCache::rasterCount();
    EXPECT_EQ(SvgCache::Level(square, 58, 58, false), first);
    EXPECT_EQ(SvgCache::rasterCount(), rasters) << "moving: no class of its own";
    EXPECT_EQ(SvgCache::Level(square, 80, 80, false), first) << "further off: stands in meanwhile";
    EXPECT_EQ(SvgCache::rasterCount(), rasters + 1);
    EXPECT_EQ(SvgCache::Level(square, 58, 58, true), first);
    EXPECT_EQ(SvgCache::rasterCount(), rasters + 2) << "settled: its own class is on its way";
}

// Over budget, the classes of a picture that has others go before a picture's last one, even
// when that one is the least recently used.
TEST_F(SvgCacheTest, APicturesLastClassOutlivesSiblingClasses) {
    const auto circle = *Resources::ContentPath("art/test/circle.svg");
    ASSERT_TRUE(SvgCache::Level(circle, 64, 64, true));
    ASSERT_TRUE(SvgCache::Level(square, 64, 64, true));
    ASSERT_TRUE(SvgCache::Level(square, 128, 128, true));
    SvgCache::SetBudget(SvgCache::bytesUsed() - 1);
    const size_t rasters = SvgCache::rasterCount();
    ASSERT_TRUE(SvgCache::Level(circle, 64, 64, true));
    EXPECT_EQ(SvgCache::rasterCount(), rasters) << "the circle's only class stayed";
    ASSERT_TRUE(SvgCache::Level(square, 64, 64, true));
    EXPECT_EQ(SvgCache::rasterCount(), rasters + 1) << "the square's older class went";
}

// A picture fetched ahead in one class comes in at the first frame that draws it in another,
// and stands in until that class is made.
TEST_F(SvgCacheTest, APrefetchedPictureStandsInForTheClassAFrameAsksFor) {
    SvgCache::SetLevelDelay(3);
    SvgCache::BeginFrame();
    ASSERT_TRUE(SvgCache::BeginPrefetch());
    EXPECT_FALSE(SvgCache::Level(square, 64, 64, true));
    SvgCache::EndPrefetch();
    SvgCache::BeginFrame();
    const size_t rasters = SvgCache::rasterCount();
    ASSERT_TRUE(SvgCache::BeginGathering());
    EXPECT_FALSE(SvgCache::Level(square, 100, 100, true));
    SvgCache::EndGathering();
    EXPECT_EQ(SvgCache::rasterCount(), rasters) << "no raster of its own gathered";
    TexturePtr drawn = SvgCache::Level(square, 100, 100, true);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->width(), 64);
    EXPECT_EQ(SvgCache::rasterCount(), rasters + 1) << "its own class on its way";
}

TEST_F(SvgCacheTest, FilesWithTheSameContentShareTheirRasters) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sb-svg-share";
    std::filesystem::create_directories(dir);
    for (const char* name : {"a.svg", "b.svg"})
        std::filesystem::copy_file(square, dir / name, std::filesystem::copy_options::overwrite_existing);
    const size_t before = SvgCache::rasterCount();
    TexturePtr a = SvgCache::Level(dir / "a.svg", 64, 64, true);
    TexturePtr b = SvgCache::Level(dir / "b.svg", 64, 64, true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(SvgCache::rasterCount(), before + 1);
    std::filesystem::remove_all(dir);
}

// A picture drawn larger than the screen is magnified rather than rasterised past a quarter of
// the frame's pixels (with a floor for small frames).
TEST_F(SvgCacheTest, NoPictureGetsMoreThanAQuarterOfTheFramesPixels) {
    SvgCache::SetFrameSize(1080, 1920);
    EXPECT_EQ(SvgCache::maxTexels(), 1080.0 * 1920 / 4);
    SvgCache::SetFrameSize(300, 400);
    EXPECT_EQ(SvgCache::maxTexels(), 512.0 * 512);
    SvgCache::SetFrameSize(1080, 1920);
    SpritePtr s = Sprite::Load("test/square.svg");
    ASSERT_TRUE(s);
    TexturePtr t = s->TextureFor(4000, 2000, true);
    ASSERT_TRUE(t);
    EXPECT_LE(t->width() * t->height(), 1080 * 1920 / 4 + 1024);
    EXPECT_GT(t->width() * t->height(), 1080 * 1920 / 4 * 0.95) << "as much as allowed";
    EXPECT_NEAR(static_cast<double>(t->width()) / t->height(), 2.0, 0.05) << "the shape is kept";
}

TEST(SvgHeaderSize, ReadsPlainWholePixelSizesAndLeavesTheRestToTheRasteriser) {
    struct Case {
        const char* text;
        std::optional<Vector2> size;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 60 60">)",
         Vector2{40, 30}},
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
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
        ASSERT_TRUE(s) << entry.path();
        if (header) {
            EXPECT_EQ(*header, (Vector2{static_cast<float>(s->w), static_cast<float>(s->h)})) << entry.path();
            ++checked;
        }
        SDL_FreeSurface(s);
    }
    EXPECT_GT(checked, 800u) << "the game's pictures declare their size plainly";
}

} // namespace
