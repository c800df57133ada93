// Textures: premultiplied texels, and what they record about themselves for the rasteriser
// (fully opaque, one plain colour, where each row is clear or opaque).
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// Builds tiny textures from pixel arrays and checks what they report about themselves: the visible
// and opaque range of a row, and whether the whole picture is opaque or a single colour. Ranges
// are half open, so begin equal to end means there is none.
TEST(TextureTest, RowExtentsMarkClearEndsAndTheLongestOpaqueRun) {
    // Alpha alone decides the kind: c is white but has zero alpha and counts as clear, t is half
    // transparent, o is opaque.
    const uint32_t c = 0x00FFFFFFu, t = 0x80FF0000u, o = 0xFF00FF00u;
    // Rows: all clear; clear ends around two opaque runs (the second longer); one texel.
    std::vector<uint32_t> px = {c, c, c, c, c, c, c, c, c, c, //
                                c, t, o, o, c, o, o, o, t, c, //
                                c, c, c, c, c, c, c, t, c, c};
    auto tex = Texture::FromArgb(px.data(), 10, 3, 10);
    struct Row {
        int visibleBegin, visibleEnd, opaqueBegin, opaqueEnd;
    };
    // Row 1 has opaque runs 2..4 and 5..8 inside its visible range 1..9, and the longer one is
    // recorded. Row 2 has a single half-transparent texel at 7, so it is visible but has no opaque
    // run.
    const Row want[] = {{0, 0, 0, 0}, {1, 9, 5, 8}, {7, 8, 7, 7}};
    for (int y = 0; y < 3; ++y) {
        const Texture::RowExtent& e = tex->rowExtent(y);
        // An empty range may sit anywhere, so only begin equal to end is checked for it.
        if (want[y].visibleBegin < want[y].visibleEnd) {
            EXPECT_EQ(e.visibleBegin, want[y].visibleBegin) << y;
            EXPECT_EQ(e.visibleEnd, want[y].visibleEnd) << y;
        } else {
            EXPECT_EQ(e.visibleBegin, e.visibleEnd) << "nothing visible in row " << y;
        }
        if (want[y].opaqueBegin < want[y].opaqueEnd) {
            EXPECT_EQ(e.opaqueBegin, want[y].opaqueBegin) << y;
            EXPECT_EQ(e.opaqueEnd, want[y].opaqueEnd) << y;
        } else {
            EXPECT_EQ(e.opaqueBegin, e.opaqueEnd) << "no opaque run in row " << y;
        }
    }
    EXPECT_FALSE(tex->opaque());
    EXPECT_FALSE(tex->uniform());
}

TEST(TextureTest, PlainAndOpaquePicturesAreRecognised) {
    auto plain = Texture::Solid(5, 3, 0xFF336699u);
    EXPECT_TRUE(plain->opaque());
    EXPECT_TRUE(plain->uniform());
    EXPECT_EQ(plain->rowExtent(2).opaqueBegin, 0);
    EXPECT_EQ(plain->rowExtent(2).opaqueEnd, 5);
    // Both texels are opaque and differ by one step of blue, which is enough to stop the picture
    // being uniform.
    std::vector<uint32_t> px = {0xFF000000u, 0xFF000001u};
    auto two = Texture::FromArgb(px.data(), 2, 1, 2);
    EXPECT_TRUE(two->opaque());
    EXPECT_FALSE(two->uniform());
    // The faint 40 extends the visible range to 1..4 but not the opaque run, which covers the two
    // 255 texels.
    std::vector<uint8_t> glyph = {0, 255, 255, 40, 0};
    auto g = Texture::FromAlpha(glyph.data(), 5, 1, 5);
    EXPECT_FALSE(g->uniform()) << "only colour pictures fill as one colour";
    EXPECT_EQ(g->rowExtent(0).visibleBegin, 1);
    EXPECT_EQ(g->rowExtent(0).visibleEnd, 4);
    EXPECT_EQ(g->rowExtent(0).opaqueEnd - g->rowExtent(0).opaqueBegin, 2);
}

} // namespace
