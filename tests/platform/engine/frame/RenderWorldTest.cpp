// World drawing: sprites through orthographic and perspective cameras, tint and flips,
// sorting layers and orders, sprite masks, camera order and culling, materials, world text,
// lines and particles, all checked with pixel probes on offscreen frames.
#include "platform/RenderProbe.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace RenderProbe;

namespace {

// Places renderers in a fresh scene, draws them through one or two cameras into a 100 x 100 frame
// and probes the pixels. OrthoCamera shows one world unit across the whole frame, so a world
// position p lands at pixel 50 + 100p across, with y turned over because rows count downwards.
// Picture and Square create the sprites, and tests then change renderer, material or camera
// settings between calls to Draw(). Sorting layers and shader globals are shared by the whole
// program, so SetUp resets them before each test.
class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Screen::SetResolution(100, 100);
        UseProjectContent();
        SortingLayer::Reset();
        Shader::ResetGlobals();
        Scenes::CreateScene("s");
    }
    void TearDown() override {
        World::Reset();
        Screen::Reset();
        Resources::SetContentRoot({});
    }

    // Sees x and y in [-0.5, 0.5] from z = -10: one unit is 100 pixels.
    Camera* OrthoCamera(Color background = Color::black(), float depth = 0) {
        auto* go = GameObject::Create("cam");
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        // Half the height of the view, so the camera sees one unit from bottom to top.
        cam->orthographicSize = 0.5f;
        cam->backgroundColor = background;
        cam->depth = depth;
        return cam;
    }
    SpriteRenderer* Picture(const std::string& art, Vector3 pos, float scale, Color color = Color::white()) {
        auto* go = GameObject::Create(art);
        // Cameras from OrthoCamera sit at z = -10, so a smaller z between the camera and the
        // picture brings it nearer.
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale({scale, scale, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Load(art);
        sr->color = color;
        return sr;
    }
    SpriteRenderer* Square(Vector3 pos, float scale, Color color) {
        // The art is white and one unit wide at scale 1, so the tint is the colour that shows and
        // a scale of 0.4 gives 40 pixels.
        return Picture("test/square.svg", pos, scale, color);
    }
};

TEST_F(RenderWorldTest, SpriteCoversItsBoundsAndTintMultipliesItsColours) {
    OrthoCamera();
    Square({0, 0, 0}, 0.4f, Color(1, 0.5f, 0.25f)); // 40 pixels wide, centred
    Framebuffer f = Draw();
    // White times the tint: 0.5 * 255 is about 128 and 0.25 * 255 about 64.
    EXPECT_TRUE(Is(f, 50, 50, {255, 128, 64}, 2));
    EXPECT_TRUE(Is(f, 30, 30, {255, 128, 64}, 2)) << "first covered pixel";
    EXPECT_TRUE(Is(f, 69, 69, {255, 128, 64}, 2)) << "last covered pixel";
    EXPECT_TRUE(Is(f, 29, 50, kBlack)) << "left of the sprite";
    EXPECT_TRUE(Is(f, 70, 50, kBlack)) << "right of the sprite";
    // Together with the edge probes at 30 and 69, the exact 1600 pixels show that the edges are
    // hard and sit on pixel borders.
    EXPECT_EQ(CountNot(f, {0, 0, 100, 100}, kBlack), 40 * 40);
}

TEST_F(RenderWorldTest, FlipsMirrorThePicture) {
    OrthoCamera();
    // quadrants.svg: red top-left, green top-right, blue bottom-left, yellow bottom-right.
    struct Case {
        bool flipX, flipY;
        Rgb topLeft, bottomRight;
    };
    // Flipping x brings the top-right green to the top-left, flipping y brings up the bottom-left
    // blue, and both together bring the opposite corner.
    const Case cases[] = {{false, false, kRed, kYellow},
                          {true, false, kGreen, kBlue},
                          {false, true, kBlue, kGreen},
                          {true, true, kYellow, kRed}};
    SpriteRenderer* sr = Picture("test/quadrants.svg", {0, 0, 0}, 1);
    for (const Case& c : cases) {
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        Framebuffer f = Draw();
        EXPECT_TRUE(Is(f, 20, 20, c.topLeft)) << c.flipX << c.flipY;
        EXPECT_TRUE(Is(f, 80, 80, c.bottomRight)) << c.flipX << c.flipY;
    }
    // A negative scale mirrors the same way.
    sr->flipX = sr->flipY = false;
    sr->transform()->SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(Is(Draw(), 20, 20, kGreen));
}

TEST_F(RenderWorldTest, SortingLayerThenOrderThenDistanceDecideWhatIsOnTop) {
    OrthoCamera();
    // The list runs from back to front, so "Background" is drawn under "Default" although its name
    // says nothing to the sorter.
    SortingLayer::SetLayers({"Background", "Default", "Over Everything"});
    struct Case {
        const char* what;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        bool aOnTop;
    };
    // Both squares share the centre pixel, so its colour names the winner. In the distance cases z
    // = -1 is 9 units from the camera and z = 1 is 11, so the first square is nearer and wins.
    const Case cases[] = {
        {"later layer wins over a higher order", "Over Everything", -5, 0, "Default", 100, 0, true},
        {"earlier layer loses", "Background", 10, 0, "Default", 0, 0, false},
        {"higher order in the same layer", "Default", 2, 0, "Default", 1, 0, true},
        {"nearer the camera at equal order", "Default", 0, -1, "Default", 0, 1, true},
        {"farther from the camera at equal order", "Default", 0, 2, "Default", 0, 1, false},
        {"created later when all else is equal", "Default", 0, 0, "Default", 0, 0, false},
    };
    for (const Case& c : cases) {
        // The red square is made before the blue one in each round, which the tie in the last case
        // depends on.
        SpriteRenderer* a = Square({0, 0, c.zA}, 0.6f, Color::red());
        SpriteRenderer* b = Square({0, 0, c.zB}, 0.6f, Color::blue());
        a->SetSortingLayerName(c.layerA);
        a->sortingOrder = c.orderA;
        b->SetSortingLayerName(c.layerB);
        b->sortingOrder = c.orderB;
        EXPECT_TRUE(Is(Draw(), 50, 50, c.aOnTop ? kRed : kBlue)) << c.what;
        // Removed at once so that the next round's frame holds just its own two squares.
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(RenderWorldTest, UnknownSortingLayerFallsBackToDefaultWithAWarning) {
    // Must exist before the name is set, since the warning is expected from that call.
    LogCapture log;
    SpriteRenderer* sr = Square({0, 0, 0}, 1, Color::white());
    sr->SetSortingLayerName("Nope");
    EXPECT_EQ(sr->sortingLayerName(), "Default");
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(RenderWorldTest, MaskInteractionClipsToTheMaskRectangle) {
    OrthoCamera();
    // The mask covers the left half of the view: x in [-0.5, 0], y in [-0.5, 0.5].
    auto* maskGo = GameObject::Create("mask");
    maskGo->transform()->SetPosition({-0.25f, 0, 0});
    maskGo->transform()->SetLocalScale({0.5f, 1, 1});
    // No sprite is assigned: the mask is a unit rectangle shaped by the object's scale, here 0.5 x
    // 1.
    maskGo->AddComponent<SpriteMask>();
    SpriteRenderer* sr = Square({0, 0, 0}, 1, Color::green());
    struct Case {
        SpriteMaskInteraction mode;
        bool left, right;
    };
    const Case cases[] = {{SpriteMaskInteraction::None, true, true},
                          {SpriteMaskInteraction::VisibleInsideMask, true, false},
                          {SpriteMaskInteraction::VisibleOutsideMask, false, true}};
    for (const Case& c : cases) {
        sr->maskInteraction = c.mode;
        Framebuffer f = Draw();
        // Pixels 49 and 50 are the two sides of the mask's edge at x = 0, so an error of one pixel
        // would show.
        EXPECT_TRUE(Is(f, 49, 50, c.left ? kGreen : kBlack)) << static_cast<int>(c.mode);
        EXPECT_TRUE(Is(f, 50, 50, c.right ? kGreen : kBlack)) << static_cast<int>(c.mode);
        EXPECT_TRUE(Is(f, 0, 0, c.left ? kGreen : kBlack)) << static_cast<int>(c.mode);
        EXPECT_TRUE(Is(f, 99, 99, c.right ? kGreen : kBlack)) << static_cast<int>(c.mode);
    }
    // Scaling the mask's object resizes the clip (as the board's mask is sized).
    sr->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    // At half height the mask spans rows 25 to 74, which leaves row 10 outside.
    maskGo->transform()->SetLocalScale({0.5f, 0.5f, 1});
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 25, 50, kGreen));
    EXPECT_TRUE(Is(f, 25, 10, kBlack));
    // A disabled mask shows nothing inside.
    maskGo->GetComponent<SpriteMask>()->SetEnabled(false);
    // The sprite still asks to be inside a mask; with none enabled there is no inside, so the
    // whole frame stays black.
    EXPECT_EQ(CountNot(Draw(), {0, 0, 100, 100}, kBlack), 0);
}

TEST_F(RenderWorldTest, OverlappingMasksShowATranslucentSpriteOnce) {
    OrthoCamera();
    // The masks cover columns 20 to 59 and 40 to 79, so they overlap from 40 to 59.
    for (float x : {-0.1f, 0.1f}) {
        auto* m = GameObject::Create("mask");
        m->transform()->SetPosition({x, 0, 0});
        m->transform()->SetLocalScale({0.4f, 0.4f, 1});
        m->AddComponent<SpriteMask>();
    }
    SpriteRenderer* sr = Square({0, 0, 0}, 1, Color(1, 1, 1, 0.5f));
    sr->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    Framebuffer f = Draw();
    // White at half alpha over black gives 128. Drawn once for each mask, the overlap would blend
    // twice and reach about 191.
    EXPECT_TRUE(Is(f, 50, 50, {128, 128, 128}, 2)) << "where both masks overlap";
    EXPECT_TRUE(Is(f, 22, 50, {128, 128, 128}, 2)) << "inside one mask";
    EXPECT_TRUE(Is(f, 50, 10, kBlack));
}

TEST_F(RenderWorldTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera* a = OrthoCamera(Color::red(), 0);
    Camera* b = OrthoCamera(Color::blue(), 1);
    // The viewport is given in fractions of the screen as x, y, width and height, so b covers
    // columns 50 to 99.
    b->rect = {0.5f, 0, 0.5f, 1}; // right half
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 10, 50, kRed));
    EXPECT_TRUE(Is(f, 90, 50, kBlue));
    // Drawn first, the half-screen camera is painted over by the full one.
    b->depth = -1;
    EXPECT_TRUE(Is(Draw(), 90, 50, kRed));
    // A camera that only clears depth keeps what was drawn before it.
    b->depth = 1;
    b->clearFlags = CameraClearFlags::Depth;
    // Clearing only depth leaves the red of the first camera, because b has no object to draw over
    // it.
    EXPECT_TRUE(Is(Draw(), 90, 50, kRed));
    (void)a;
}

TEST_F(RenderWorldTest, CullingMaskPicksWhichCameraDrawsAnObject) {
    Camera* left = OrthoCamera(Color::black(), 0);
    left->rect = {0, 0, 0.5f, 1};
    Camera* right = OrthoCamera(Color::black(), 1);
    right->rect = {0.5f, 0, 0.5f, 1};
    // One bit stands for each layer: the right camera keeps bit 8 alone and the left one has the
    // complement, so no object is drawn by both.
    right->cullingMask = 1 << 8;
    left->cullingMask = ~(1 << 8);
    // At scale 2 the square fills both viewports, so black on the left can only come from the
    // culling mask.
    SpriteRenderer* onBoard = Square({0, 0, 0}, 2, Color::green());
    onBoard->gameObject()->layer = 8;
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 25, 50, kBlack)) << "left camera ignores layer 8";
    EXPECT_TRUE(Is(f, 75, 50, kGreen)) << "right camera draws it";
}

TEST_F(RenderWorldTest, PerspectiveCameraGivesParallax) {
    Screen::SetResolution(400, 400); // enough pixels to measure sizes to a few per cent
    auto* go = GameObject::Create("cam");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->backgroundColor = Color::black();
    // Equal world sizes side by side: the farther one looks smaller.
    Square({-1.5f, 0, 0}, 2, Color::red());
    // The blue square is 20 units from the camera and the red one 10. Their centres project to 3 /
    // 20 = 0.15 and -1.5 / 10 = -0.15, so they appear side by side without overlapping.
    Square({3, 0, 10}, 2, Color::blue());
    Framebuffer f = Draw();
    IntRect nearBox = BoundsOf(f, kRed), farBox = BoundsOf(f, kBlue);
    ASSERT_FALSE(nearBox.Empty());
    ASSERT_FALSE(farBox.Empty());
    // With a 60 degree view on 400 pixels, the near square is about 69 pixels wide and the far one
    // about 35. The tolerance covers the rounding to whole pixels.
    EXPECT_NEAR(static_cast<float>(nearBox.w) / static_cast<float>(farBox.w), 2.0f, 0.08f);
    // Moving the camera sideways moves the near picture twice as far across the screen.
    int nearCentre = nearBox.x + nearBox.w / 2, farCentre = farBox.x + farBox.w / 2;
    go->transform()->SetPosition({1, 0, -10});
    f = Draw();
    IntRect nearMoved = BoundsOf(f, kRed), farMoved = BoundsOf(f, kBlue);
    float nearShift = static_cast<float>(nearCentre - (nearMoved.x + nearMoved.w / 2));
    float farShift = static_cast<float>(farCentre - (farMoved.x + farMoved.w / 2));
    // Checks the direction and keeps the division below from having a zero divisor. One unit of
    // camera movement shifts the far picture about 17 pixels and the near one about 35.
    EXPECT_GT(farShift, 0);
    EXPECT_NEAR(nearShift / farShift, 2.0f, 0.12f);
}

TEST_F(RenderWorldTest, TurnedCameraShowsAPictureInPerspective) {
    auto* go = GameObject::Create("cam");
    go->transform()->SetPosition({0, 0, -3});
    go->transform()->SetEulerAngles({0, 25, 0}); // turned right: the picture's left edge is nearer
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->backgroundColor = Color::black();
    Square({0.8f, 0, 0}, 1.5f, Color::white());
    Framebuffer f = Draw();
    IntRect box = BoundsOf(f, kWhite);
    ASSERT_FALSE(box.Empty());
    // Counts the bright pixels in one column, which gives the picture's height at that x.
    auto columnHeight = [&](int x) {
        int n = 0;
        for (int y = 0; y < f.height(); ++y)
            n += At(f, x, y).r > 200;
        return n;
    };
    // Measured two pixels in from either end, to stay clear of partly covered edge columns. The
    // left edge is about 2.7 units deep and the right about 3.4, so the heights differ by roughly
    // 9 pixels, well over the margin of 3.
    EXPECT_GT(columnHeight(box.x + 2), columnHeight(box.x + box.w - 3) + 3);
}

TEST_F(RenderWorldTest, MaterialEffectsChangeThePixels) {
    OrthoCamera();
    SpriteRenderer* sr = Square({0, 0, 0}, 1, Color::white());
    sr->color = Color(1, 0, 0);

    sr->SetSharedMaterial(Material::Create("Game/Grayscale"));
    sr->material()->SetFloat("_EffectAmount", 1);
    Rgb grey = At(Draw(), 50, 50);
    // The grey is the weighted brightness of pure red: 0.299 * 255 is about 76.
    EXPECT_NEAR(grey.r, 76, 3);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    sr->material()->SetFloat("_EffectAmount", 0.5f);
    // Midway between the red and its grey: (255 + 76) / 2 is about 166, and 76 / 2 = 38 for the
    // other two channels.
    EXPECT_TRUE(Is(Draw(), 50, 50, {166, 38, 38}, 3)) << "half way to grey";

    sr->SetSharedMaterial(Material::Create("Game/Locked"));
    // Back to a white tint, so the red from the grayscale part can't colour the silhouette.
    sr->color = Color::white();
    EXPECT_TRUE(Is(Draw(), 50, 50, {28, 28, 41}, 3)) << "the silhouette colour";

    // The shine band sits where the global "ShineTime" puts it.
    auto shine = Material::Create("Game/Shine");
    sr->SetSharedMaterial(shine);
    // A mid grey leaves room to get brighter; on a white sprite the band could not be told from
    // the picture.
    sr->color = Color(0.5f, 0.5f, 0.5f);
    // Set as a shader global rather than on the material, so it reaches the draw without touching
    // the renderer's own copy.
    Shader::SetGlobalFloat("ShineTime", -0.5f);
    Framebuffer before = Draw();
    EXPECT_TRUE(Is(before, 50, 50, {128, 128, 128}, 2)) << "band not yet on the picture";
    Shader::SetGlobalFloat("ShineTime", 0.5f);
    Framebuffer during = Draw();
    EXPECT_GT(At(during, 50, 50).r, 200) << "band over the centre";
    EXPECT_TRUE(Is(during, 2, 50, {128, 128, 128}, 2)) << "left edge outside the band";
}

TEST_F(RenderWorldTest, RendererMaterialIsItsOwnCopy) {
    auto shared = Material::Create("Game/Grayscale");
    SpriteRenderer* a = Square({0, 0, 0}, 1, Color::white());
    SpriteRenderer* b = Square({0, 0, 0}, 1, Color::white());
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    a->material()->SetFloat("_EffectAmount", 1);
    // Asking for the material again must return the same copy, or the value just set would be
    // lost.
    EXPECT_FLOAT_EQ(a->material()->GetFloat("_EffectAmount"), 1);
    // The write went to a's private copy: the shared material keeps 0, and b still points to the
    // shared one.
    EXPECT_FLOAT_EQ(shared->GetFloat("_EffectAmount"), 0);
    EXPECT_EQ(b->sharedMaterial(), shared);
}

TEST_F(RenderWorldTest, SlicedSpriteKeepsItsCornersAtTheirOwnScale) {
    OrthoCamera();
    auto* go = GameObject::Create("panel");
    auto* sr = go->AddComponent<SpriteRenderer>();
    // panel.svg is 90 pixels with 30-pixel red corners: at 100 pixels per unit, 0.3 units.
    sr->sprite = Sprite::Create("test/panel.svg", {0.5f, 0.5f}, 100, {30, 30, 30, 30});
    sr->drawMode = SpriteDrawMode::Sliced;
    // In sliced mode this size in units replaces the sprite's natural 0.9 x 0.9. The panel covers
    // columns 0 to 99 and rows 10 to 89.
    sr->size = {1, 0.8f};
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 5, 15, kRed)) << "top-left corner";
    // Column 28 and row 38 are both 28 pixels into the panel, just short of the 30-pixel corner;
    // column 32 is just past it.
    EXPECT_TRUE(Is(f, 28, 38, kRed)) << "still the corner, 30 pixels in";
    EXPECT_TRUE(Is(f, 32, 15, kGreen)) << "top edge right after the corner";
    EXPECT_TRUE(Is(f, 95, 85, kRed)) << "bottom-right corner";
    EXPECT_TRUE(Is(f, 50, 50, kWhite)) << "centre";
    EXPECT_TRUE(Is(f, 50, 5, kBlack)) << "above the panel";
}

TEST_F(RenderWorldTest, WorldTextDrawsAroundItsAnchor) {
    OrthoCamera();
    auto* go = GameObject::Create("count");
    auto* tm = go->AddComponent<TextMesh>();
    tm->text = "x3";
    tm->fontSize = 30;
    tm->characterSize = 0.1f; // 0.3 units: 30 pixels
    tm->anchor = TextAnchor::MiddleCenter;
    tm->color = Color::yellow();
    Framebuffer f = Draw();
    IntRect box = BoundsOf(f, {255, 235, 4}, 40);
    ASSERT_FALSE(box.Empty());
    // The anchor is at the world origin, pixel (50, 50). The slack is wider vertically because the
    // glyphs needn't fill the line's height evenly.
    EXPECT_NEAR(box.x + box.w * 0.5f, 50, 4);
    EXPECT_NEAR(box.y + box.h * 0.5f, 50, 6);
    EXPECT_GT(box.h, 12);
    EXPECT_LT(box.h, 32);
    tm->anchor = TextAnchor::UpperLeft;
    IntRect moved = BoundsOf(Draw(), {255, 235, 4}, 40);
    // With its upper-left corner on the anchor, the text runs right and down from pixel 50; 49
    // allows one pixel of soft edge.
    EXPECT_GE(moved.x, 49);
    EXPECT_GE(moved.y, 49);
}

TEST_F(RenderWorldTest, LineRendererDrawsItsPolylineAndASetMesh) {
    OrthoCamera();
    auto* go = GameObject::Create("line");
    auto* lr = go->AddComponent<LineRenderer>();
    lr->SetPositions({{-0.4f, 0, 0}, {0.4f, 0, 0}});
    // 0.1 units are 10 pixels, so the line covers rows 45 to 54: row 46 is inside and row 40 is
    // not.
    lr->startWidth = lr->endWidth = 0.1f;
    lr->startColor = lr->endColor = Color::green();
    Framebuffer f = Draw();
    EXPECT_TRUE(Is(f, 50, 50, kGreen));
    EXPECT_TRUE(Is(f, 50, 46, kGreen));
    EXPECT_TRUE(Is(f, 50, 40, kBlack));
    EXPECT_TRUE(Is(f, 5, 50, kBlack)) << "no cap without cap vertices";
    lr->numCapVertices = 4;
    // The line starts at column 10 and a round cap adds its half width of 5, so column 8 is
    // covered only when there is a cap.
    EXPECT_TRUE(Is(Draw(), 8, 50, kGreen)) << "round cap";

    // A mesh as the line kit makes it: one triangle over the bottom-left.
    lr->SetMesh({{-0.5f, -0.5f, 0}, {-0.5f, 0, 0}, {0, -0.5f, 0}}, {Color::red(), Color::red(), Color::red()},
                {0, 1, 2});
    f = Draw();
    EXPECT_TRUE(Is(f, 10, 90, kRed));
    EXPECT_TRUE(Is(f, 50, 50, kBlack)) << "the polyline is replaced";
}

TEST_F(RenderWorldTest, ParticlesDrawAsSoftDots) {
    OrthoCamera();
    auto* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    // The test starts the system by hand, so the one particle from Emit is the one it looks at.
    ps->playOnAwake = false;
    // No speed and a point shape keep the particle at the origin, which puts its centre on pixel
    // (50, 50).
    ps->startSpeed = 0;
    ps->startSize = 0.3f;
    ps->startColor = Color::red();
    ps->shape = ParticleShape::Point;
    ps->Play();
    ps->Emit(1);
    Framebuffer f = Draw();
    EXPECT_GT(At(f, 50, 50).r, 200) << "bright in the middle";
    // The dot is 0.3 units, 30 pixels across. Row 64 is 14 pixels from the centre, close to the
    // rim at 15, and must be darker than row 54; row 80 lies well outside.
    EXPECT_LT(At(f, 50, 50 + 14).r, At(f, 50, 50 + 4).r) << "fading out";
    EXPECT_TRUE(Is(f, 50, 80, kBlack));
}

} // namespace
