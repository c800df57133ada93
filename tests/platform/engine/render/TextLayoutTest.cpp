// Text layout: rich-text markup, wrapping at the box width, alignment, truncation and best fit.
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Lays out short strings with the default font at 20 pixels and checks the runs, line count, size
// and fits flag that come back. The layout tests start from Settings, change the fields they are
// about and pass them to LayoutText; Joined flattens the runs where their text is compared. The
// wrapping and truncation tests measure a first layout and derive a box from it that is just too
// small, so they do not depend on fixed glyph widths.
TextLayoutSettings Settings(Vector2 box, TextAnchor a = TextAnchor::UpperLeft) {
    TextLayoutSettings s;
    s.font = Font::Default();
    s.pixelSize = 20;
    s.box = box;
    s.alignment = a;
    return s;
}

// Ends each run with a bar, so the split shows as well as the text: "one|two|" is two runs, while
// "one two|" would be one.
std::string Joined(const TextLayoutResult& r) {
    std::string out;
    for (auto& run : r.runs)
        out += run.text + "|";
    return out;
}

TEST(TextLayoutTest, MarkupIsReadAndUnknownTagsStayText) {
    struct Case {
        const char* in;
        const char* shown;
    };
    // In the nocolour case the opening tag stays as text because its value is no colour, yet the
    // closing tag is still removed.
    const Case cases[] = {
        {"<b>Bold</b> and <i>it</i>", "Bold and it"},
        {"<color=#00FF00>green</color>", "green"},
        {"<color=red>red</color>", "red"},
        {"<color=\"#FF0000AA\">x</color>", "x"},
        {"<size=30>big</size>", "big"},
        {"a <foo> b", "a <foo> b"},
        {"<color=nocolour>x</color>", "<color=nocolour>x"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"unclosed <b", "unclosed <b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripRichText(c.in), c.shown) << c.in;
}

TEST(TextLayoutTest, RunsCarryStyleAndColour) {
    ASSERT_TRUE(Font::Default());
    TextLayoutResult r = LayoutText("a<b>b</b><color=#FF0000>c</color>", Settings({0, 0}));
    // Must stop the test on failure, since the lines below index runs 0 to 2.
    ASSERT_EQ(r.runs.size(), 3u);
    EXPECT_EQ(r.runs[0].style, FontStyle::Normal);
    EXPECT_EQ(r.runs[1].style, FontStyle::Bold);
    EXPECT_TRUE(r.runs[2].hasColor);
    EXPECT_EQ(r.runs[2].color, Color::red());
    EXPECT_FALSE(r.runs[0].hasColor);
    EXPECT_LT(r.runs[0].x, r.runs[1].x);
    EXPECT_LT(r.runs[1].x, r.runs[2].x);
    // Plain text ignores the markup.
    TextLayoutSettings s = Settings({0, 0});
    s.richText = false;
    EXPECT_EQ(Joined(LayoutText("<b>x</b>", s)), "<b>x</b>|");
}

TEST(TextLayoutTest, WrapsAtTheBoxWidthAndKeepsNewlines) {
    TextLayoutSettings s = Settings({0, 0});
    // Measured without a box limit; a box one pixel narrower then forces a break at the space,
    // which ends up in neither run.
    const float wide = LayoutText("one two", s).width;
    s.box = {wide - 1, 0};
    s.truncate = false;
    TextLayoutResult r = LayoutText("one two", s);
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_EQ(Joined(r), "one|two|");
    for (auto& run : r.runs)
        EXPECT_LE(run.x + run.width, s.box.x + 0.5f);
    EXPECT_GT(r.runs[1].top, r.runs[0].top);

    s.box = {1000, 0};
    // The empty line between the two newlines counts: a, b, nothing, c.
    EXPECT_EQ(LayoutText("a\nb\n\nc", s).lineCount, 4);
    // Without wrapping a long line stays one line and no longer fits.
    s.wrap = false;
    // The height of 100 leaves ample room for one line, so only the width can make it not fit.
    s.box = {wide - 1, 100};
    TextLayoutResult one = LayoutText("one two", s);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_FALSE(one.fits);
}

TEST(TextLayoutTest, AWordWiderThanTheBoxIsCut) {
    TextLayoutSettings s = Settings({30, 0});
    s.truncate = false;
    TextLayoutResult r = LayoutText("abcdefghij", s);
    EXPECT_GT(r.lineCount, 1);
    EXPECT_FALSE(r.fits);
    // Joining the pieces must give the word back, so cutting may neither lose nor add a character.
    std::string all;
    for (auto& run : r.runs) {
        EXPECT_LE(run.width, 30.5f);
        all += run.text;
    }
    EXPECT_EQ(all, "abcdefghij");
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    const Vector2 box{400, 200};
    struct Case {
        TextAnchor a;
        float fx, fy;
    };
    // fx and fy are the share of the free space that goes before the text. With 0.5, a text 20
    // wide in the 400 box starts at (400 - 20) * 0.5 = 190.
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1, 1}, {TextAnchor::UpperRight, 1, 0},
                          {TextAnchor::LowerLeft, 0, 1},  {TextAnchor::MiddleLeft, 0, 0.5f}};
    for (const Case& c : cases) {
        TextLayoutResult r = LayoutText("Hi", Settings(box, c.a));
        ASSERT_EQ(r.runs.size(), 1u);
        EXPECT_NEAR(r.runs[0].x, (box.x - r.width) * c.fx, 0.01f) << static_cast<int>(c.a);
        EXPECT_NEAR(r.runs[0].top, (box.y - r.height) * c.fy, 0.01f) << static_cast<int>(c.a);
    }
}

TEST(TextLayoutTest, TruncationDropsLinesBelowTheBox) {
    TextLayoutSettings s = Settings({1000, 0});
    s.truncate = false;
    const float oneLine = LayoutText("a", s).height;
    // Room for two and a half lines: the third would end at three line heights, so it is dropped
    // whole.
    s.box = {1000, oneLine * 2.5f};
    s.truncate = true;
    TextLayoutResult r = LayoutText("a\nb\nc\nd", s);
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_FALSE(r.fits);
    EXPECT_EQ(Joined(r), "a|b|");
}

TEST(TextLayoutTest, BestFitFindsTheLargestSizeThatFits) {
    TextLayoutSettings s = Settings({200, 60});
    const std::string text = "several words that wrap";
    int size = BestFitSize(text, s, 6, 80);
    s.pixelSize = size;
    EXPECT_TRUE(LayoutText(text, s).fits);
    // One size up must fail, which shows that the size found is the largest and not just one that
    // fits.
    s.pixelSize = size + 1;
    EXPECT_FALSE(LayoutText(text, s).fits);
    EXPECT_EQ(BestFitSize("x", Settings({1000, 1000}), 6, 80), 80) << "capped by the largest size";
}

TEST(TextLayoutTest, EveryBuiltInFontLoads) {
    for (const std::string& name : Font::Names()) {
        FontPtr f = Font::Get(name);
        // Stops at a font that did not load, since the next lines call through the pointer.
        ASSERT_TRUE(f) << name;
        EXPECT_GT(f->Measure("Ab", 20), 5) << name;
        EXPECT_GT(f->Metrics(20).lineSkip, 15) << name;
        auto tex = f->Render("Ab", 20, FontStyle::BoldAndItalic);
        ASSERT_TRUE(tex) << name;
        EXPECT_EQ(tex->format(), Texture::Format::Alpha);
    }
}

} // namespace
