// Canvas drawing: images (plain, sliced, filled), texts with alignment, rich text and effects,
// draw order of siblings and canvases, canvas-group alpha and rect masks, with pixel probes.
// The screen is 540 x 960, so the 1080 x 1920 canvas draws at half scale.
#include "platform/RenderProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using namespace RenderProbe;

namespace {

// Builds small canvas trees in code, draws them into an offscreen framebuffer and compares pixels
// or bounding boxes with positions worked out by hand. SetUp makes one main canvas, Make hangs a
// rect with a component under it, and Box and Label specialise that for images and texts. Each
// Draw() shows the tree as it stands, so tests change a property and draw again to see its effect.
// Sizes passed to the helpers are canvas units, while probes are frame pixels, with two units to a
// pixel and y growing downwards. The canvas centre falls on pixel (270, 480).
class RenderUITest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Screen::SetResolution(540, 960);
        // Comes before the tests load sprites such as "test/square.svg"; TearDown clears the
        // content root again so that it doesn't carry over to other tests.
        UseProjectContent();
        Scenes::CreateScene("s");
        canvas = MakeCanvas("canvas");
    }
    void TearDown() override {
        World::Reset();
        Screen::Reset();
        Resources::SetContentRoot({});
    }
    Canvas* MakeCanvas(const std::string& name, int order = 0) {
        auto* go = GameObject::CreateWith<RectTransform>(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A rect centred `pos` canvas units from its parent's centre.
    template <class T>
    T* Make(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        // Without a parent the object goes under the main canvas, so SetUp must have made that
        // canvas first.
        auto* go = GameObject::CreateWith<RectTransform>(name, parent ? parent : canvas->transform());
        // The cast holds because CreateWith<RectTransform> gave the object a RectTransform as its
        // transform.
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go->AddComponent<T>();
    }
    // With no sprite set, the image draws as a solid block of its colour, which lets tests count
    // exact pixels.
    Image* Box(const std::string& name, Vector2 pos, Vector2 size, Color c, Transform* parent = nullptr) {
        Image* img = Make<Image>(name, pos, size, parent);
        img->color = c;
        return img;
    }
    Text* Label(const std::string& text, Vector2 size, TextAnchor alignment = TextAnchor::MiddleCenter) {
        Text* t = Make<Text>("label", {0, 0}, size);
        t->text = text;
        // 60 units come out as 30 pixels on the half-scale canvas.
        t->fontSize = 60;
        t->alignment = alignment;
        return t;
    }
    Canvas* canvas = nullptr;
};

TEST_F(RenderUITest, PlainImageFillsItsRectOnTheScaledCanvas) {
    Box("box", {0, 0}, {200, 100}, Color::red()); // 100 x 50 pixels around (270, 480)
    Framebuffer f = Draw();
    // The rect spans x 220 to 319 and y 455 to 504, so these two probes are its first and last
    // pixels and the black ones lie just outside.
    EXPECT_TRUE(Is(f, 220, 455, kRed));
    EXPECT_TRUE(Is(f, 319, 504, kRed));
    EXPECT_TRUE(Is(f, 219, 480, kBlack));
    EXPECT_TRUE(Is(f, 320, 480, kBlack));
    EXPECT_TRUE(Is(f, 270, 454, kBlack));
    // The exact count also rules out a blended fringe along the edges and stray pixels elsewhere.
    EXPECT_EQ(CountNot(f, {0, 0, 540, 960}, kBlack), 100 * 50);
}

TEST_F(RenderUITest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Image* a = Box("a", {0, 0}, {200, 200}, Color::red());
    Box("b", {0, 0}, {200, 200}, Color::blue());
    EXPECT_TRUE(Is(Draw(), 270, 480, kBlue));
    // Moves a behind b in the child list, which puts it later in the drawing order.
    a->transform()->SetAsLastSibling();
    EXPECT_TRUE(Is(Draw(), 270, 480, kRed));

    Canvas* over = MakeCanvas("over", 5);
    Box("c", {0, 0}, {100, 100}, Color::green(), over->transform());
    EXPECT_TRUE(Is(Draw(), 270, 480, kGreen));
    // Below the main canvas's order of 0, so the green box is covered again. Red shows rather than
    // blue because a is still the last sibling.
    over->sortingOrder = -5;
    EXPECT_TRUE(Is(Draw(), 270, 480, kRed));
}

TEST_F(RenderUITest, CanvasGroupAlphaFadesTheSubtree) {
    auto* group = GameObject::CreateWith<RectTransform>("group", canvas->transform());
    auto* cg = group->AddComponent<CanvasGroup>();
    Box("box", {0, 0}, {200, 200}, Color::white(), group->transform());
    cg->alpha = 0.5f;
    // The alpha sits on the parent, not on the image: white at 0.5 over black gives 127.5, within
    // 2 of 128.
    EXPECT_TRUE(Is(Draw(), 270, 480, {128, 128, 128}, 2));
    cg->alpha = 0;
    EXPECT_TRUE(Is(Draw(), 270, 480, kBlack));
}

TEST_F(RenderUITest, NineSlicedPanelKeepsItsCornersUnscaled) {
    // panel.svg: 90 pixels, red 30-pixel corners, green edges, white centre. The panel is 300 x 200
    // canvas units, 150 x 100 pixels from (195, 430); corners stay 30 units = 15 pixels.
    Image* img = Box("panel", {0, 0}, {300, 200}, Color::white());
    // The four 30s are the borders kept unscaled, matching the 30-pixel corners of the art.
    img->sprite = Sprite::Create("test/panel.svg", {0.5f, 0.5f}, 100, {30, 30, 30, 30});
    img->type = Image::Type::Sliced;
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 195 + 3, 430 + 3, kRed));
    // A corner is 15 pixels wide, so an offset of 13 is still red while 20 is already on the green
    // edge.
    EXPECT_TRUE(Is(f, 195 + 13, 430 + 13, kRed)) << "inside the corner";
    EXPECT_TRUE(Is(f, 195 + 20, 430 + 5, kGreen)) << "top edge beside the corner";
    EXPECT_TRUE(Is(f, 195 + 5, 430 + 50, kGreen)) << "left edge";
    // The panel ends at x = 195 + 150 = 345 and y = 430 + 100 = 530, and the probe steps 3 pixels
    // back in.
    EXPECT_TRUE(Is(f, 345 - 3, 530 - 3, kRed)) << "bottom-right corner";
    EXPECT_TRUE(Is(f, 270, 480, kWhite));
    // Stretched whole, the corner would reach 50 pixels in.
    img->type = Image::Type::Simple;
    // A corner is now a third of each side, 50 x 33 pixels, so the point that was green on the top
    // edge turns red.
    EXPECT_TRUE(Is(Draw(), 195 + 20, 430 + 5, kRed));
}

TEST_F(RenderUITest, FilledImageShowsItsFillAmount) {
    Image* bar = Box("bar", {0, 0}, {400, 100}, Color::green()); // 200 x 50 pixels from x = 170
    bar->sprite = Sprite::Load("test/square.svg");
    bar->type = Image::Type::Filled;
    struct Case {
        int origin;
        float amount;
        int greenX, blackX;
    };
    // The bar spans x 170 to 369. Half from the left fills up to 269, so 260 is green and 280
    // black; from the right it is the reverse. A quarter is 50 pixels, up to 219, so 210 is green
    // and 225 black.
    const Case cases[] = {{Image::OriginLeft, 0.5f, 260, 280},
                          {Image::OriginRight, 0.5f, 280, 260},
                          {Image::OriginLeft, 0.25f, 210, 225}};
    for (const Case& c : cases) {
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        Framebuffer f = Draw();
        EXPECT_TRUE(Is(f, c.greenX, 480, kGreen)) << c.origin << " " << c.amount;
        EXPECT_TRUE(Is(f, c.blackX, 480, kBlack)) << c.origin << " " << c.amount;
    }
    bar->fillMethod = Image::FillMethod::Vertical;
    bar->fillOrigin = Image::OriginBottom;
    bar->fillAmount = 0.5f;
    Framebuffer f = Draw();
    // The bar spans y 455 to 504 and is split at 480. Frame rows count downwards, so the bottom
    // half has the larger y.
    EXPECT_TRUE(Is(f, 270, 500, kGreen)) << "bottom half";
    EXPECT_TRUE(Is(f, 270, 460, kBlack)) << "top half";
}

TEST_F(RenderUITest, PreserveAspectCentresThePicture) {
    Image* img = Box("img", {0, 0}, {400, 200}, Color::white()); // 200 x 100 pixels
    img->sprite = Sprite::Load("test/square.svg");
    img->preserveAspect = true;
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 270, 480, kWhite));
    // The square picture is limited by the 100-pixel height and centred, so it covers x 220 to
    // 319. Pixel 215 is inside the image's rect but outside the picture.
    EXPECT_TRUE(Is(f, 222, 480, kWhite));
    EXPECT_TRUE(Is(f, 215, 480, kBlack)) << "letterboxed to 100 x 100";
}

TEST_F(RenderUITest, TextDrawsInsideItsRectFollowingItsAlignment) {
    Text* t = Label("Hello", {600, 200}, TextAnchor::MiddleLeft); // 300 x 100 pixels from (120, 430)
    Framebuffer f = Draw();
    const IntRect rect{120, 430, 300, 100};
    int inside = CountNot(f, rect, kBlack);
    EXPECT_GT(inside, 200);
    // Equal counts for the whole screen and the rect mean that no text pixel lies outside,
    // whatever the glyph shapes are.
    EXPECT_EQ(CountNot(f, {0, 0, 540, 960}, kBlack), inside) << "nothing outside the rect";
    IntRect left = BoundsOf(f, kWhite, 60);
    EXPECT_LT(left.x, 130);

    t->alignment = TextAnchor::MiddleRight;
    IntRect right = BoundsOf(Draw(), kWhite, 60);
    EXPECT_GT(right.x + right.w, 405);
    // Alignment may only shift the text: its width and its vertical position must stay as they
    // were.
    EXPECT_EQ(right.w, left.w);
    EXPECT_EQ(right.y, left.y);

    t->alignment = TextAnchor::UpperCenter;
    IntRect top = BoundsOf(Draw(), kWhite, 60);
    EXPECT_LT(top.y, left.y);
}

TEST_F(RenderUITest, TextColourAndRichTextColourRuns) {
    Text* t = Label("<color=#FF0000>AA</color>BB", {800, 200});
    // The base colour applies to the text outside the tags, so BB is blue while the run's own
    // colour wins for AA.
    t->color = Color::blue();
    Framebuffer f = Draw();
    IntRect red = BoundsOf(f, kRed, 40), blue = BoundsOf(f, kBlue, 40);
    ASSERT_FALSE(red.Empty());
    ASSERT_FALSE(blue.Empty());
    EXPECT_LT(red.x + red.w, blue.x + 4) << "the coloured run comes first";
    EXPECT_TRUE(BoundsOf(f, kWhite, 40).Empty()) << "markup itself never shows";
}

TEST_F(RenderUITest, ShadowAndOutlineDrawCopiesUnderTheText) {
    Text* t = Label("I", {400, 200});
    Framebuffer plain = Draw();
    // The bounds of the bare glyph are the reference that the shadow and the outline are measured
    // against.
    IntRect glyph = BoundsOf(plain, kWhite, 60);
    ASSERT_FALSE(glyph.Empty());

    auto* shadow = t->gameObject()->AddComponent<Shadow>();
    shadow->effectColor = Color::red();
    shadow->effectDistance = {20, -20}; // 10 pixels right and down
    Framebuffer withShadow = Draw();
    IntRect red = BoundsOf(withShadow, kRed, 40);
    // Only the right and bottom edges are compared, since the white glyph on top may hide other
    // parts of the shadow.
    EXPECT_EQ(red.x + red.w, glyph.x + glyph.w + 10);
    EXPECT_EQ(red.y + red.h, glyph.y + glyph.h + 10);
    EXPECT_TRUE(Is(withShadow, glyph.x + glyph.w / 2, glyph.y + glyph.h / 2, kWhite)) << "text stays on top";

    // The shadow has to be gone before the next draw, otherwise it would appear together with the
    // outline.
    Object::DestroyImmediate(shadow);
    auto* outline = t->gameObject()->AddComponent<Outline>();
    outline->effectColor = Color::green();
    outline->effectDistance = {4, 4}; // 2 pixels every way
    IntRect green = BoundsOf(Draw(), kGreen, 40);
    // Two pixels are added on both sides: the left edge moves by 2 and the width and height grow
    // by 4.
    EXPECT_EQ(green.x, glyph.x - 2);
    EXPECT_EQ(green.w, glyph.w + 4);
    EXPECT_EQ(green.h, glyph.h + 4);
}

TEST_F(RenderUITest, WrappedTextTruncatesAndBestFitShrinksToFit) {
    Text* t = Label("one two three four five six seven eight nine ten", {300, 150}, TextAnchor::UpperLeft);
    // 300 x 150 units are 150 x 75 pixels around (270, 480): x starts at 270 - 75 = 195 and y at
    // 480 - 37.5, taken down to 442.
    const IntRect rect{195, 442, 150, 75};
    Framebuffer f = Draw();
    int inside = CountNot(f, rect, kBlack);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(CountNot(f, {0, 0, 540, 960}, kBlack), inside) << "wrapped and truncated to the rect";
    // Both numbers are canvas units: the label is 150 high, so a larger preferred height shows
    // that truncation really cut something.
    EXPECT_GT(t->preferredHeight(), 150) << "the whole text would need more height";

    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 60;
    f = Draw();
    // A size strictly below the maximum proves that shrinking took place; the minimum is the lower
    // limit.
    EXPECT_LT(t->fontSizeUsed(), 60);
    EXPECT_GE(t->fontSizeUsed(), 8);
    EXPECT_EQ(CountNot(f, {0, 0, 540, 960}, kBlack), CountNot(f, rect, kBlack));
    IntRect box = BoundsOf(f, kWhite, 60);
    EXPECT_GT(box.y + box.h, rect.y + rect.h / 2) << "all words shown: more lines reach lower";
}

TEST_F(RenderUITest, RectMaskClipsItsChildrenAndTheirHits) {
    // Fully transparent, so the viewport itself adds no pixels and the probes see just the
    // content.
    Image* viewport = Box("viewport", {0, 0}, {200, 200}, Color(0, 0, 0, 0));
    viewport->gameObject()->AddComponent<RectMask2D>();
    Box("content", {0, 0}, {600, 600}, Color::green(), viewport->transform());
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 270, 480, kGreen));
    EXPECT_TRUE(Is(f, 221, 431, kGreen));
    // The content is 300 pixels wide and high and would cover both black probes if it weren't
    // clipped to the viewport's 220 to 319 and 430 to 529.
    EXPECT_TRUE(Is(f, 219, 480, kBlack)) << "clipped at the viewport's edge";
    EXPECT_TRUE(Is(f, 270, 540, kBlack));
    // Points are given in screen pixels: the centre counts as a hit, and (100, 100) is outside the
    // viewport.
    EXPECT_FALSE(viewport->GetComponent<RectMask2D>()->IsRaycastLocationValid({100, 100}));
    EXPECT_TRUE(viewport->GetComponent<RectMask2D>()->IsRaycastLocationValid({270, 480}));
}

TEST_F(RenderUITest, MaskCanHideItsOwnGraphic) {
    Image* m = Box("mask", {0, 0}, {200, 200}, Color::red());
    auto* mask = m->gameObject()->AddComponent<Mask>();
    // Shifted by 100 units, the child spans x 270 to 369 while the mask ends at 319. So 240 shows
    // the mask alone, 300 the child over it, and 330 the part that is cut off.
    Box("inner", {100, 0}, {200, 100}, Color::blue(), m->transform());
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 240, 440, kRed));
    EXPECT_TRUE(Is(f, 300, 480, kBlue));
    EXPECT_TRUE(Is(f, 330, 480, kBlack)) << "child clipped to the mask";
    mask->showMaskGraphic = false;
    EXPECT_TRUE(Is(Draw(), 240, 440, kBlack));
}

TEST_F(RenderUITest, CanvasDrawsOverTheCameras) {
    auto* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->backgroundColor = Color::blue();
    Box("box", {0, 0}, {200, 200}, Color::red());
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 270, 480, kRed));
    // Far from the box the canvas paints nothing, so the camera's background must still be there.
    EXPECT_TRUE(Is(f, 10, 10, kBlue));
}

TEST_F(RenderUITest, RotatedImageDrawsTurned) {
    Image* img = Box("box", {0, 0}, {400, 40}, Color::white()); // a bar 200 x 20 pixels
    img->transform()->SetLocalEulerAngles({0, 0, 90});
    Framebuffer f = Draw();
    IntRect b = BoundsOf(f, kWhite);
    // A quarter turn swaps the sides, 200 x 20 to 20 x 200; one pixel of slack allows for rounding
    // at the turned edges.
    EXPECT_NEAR(b.w, 20, 1);
    EXPECT_NEAR(b.h, 200, 1);
}

} // namespace
