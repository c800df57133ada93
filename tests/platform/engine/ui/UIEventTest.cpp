// The UI core: rects laid out under a scaled canvas, the raycast order, canvas groups, and
// the delivery of pointer events to handlers on the hit element or its parents.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Builds small UI trees in code and checks where their rects land on screen, what a raycast hits
// and which handlers receive the pointer events. The components below append to this one shared
// log as they are called. The fixture's Frame feeds the input, clears the log, runs one loop step
// and returns what that step logged, so the expected lists check order and absence as well as
// presence. Feeding input delivers nothing until a step runs, while Hits asks the event system
// directly and needs no frame.
std::vector<std::string> g_log;
using Log = std::vector<std::string>;

// Anything other than left or right is logged as M, which the middle button test relies on.
const char* ButtonName(PointerEventData::InputButton b) {
    switch (b) {
    case PointerEventData::InputButton::Left:
        return "L";
    case PointerEventData::InputButton::Right:
        return "R";
    default:
        return "M";
    }
}

// Takes every pointer event and logs it with the button.
class Handler : public Component,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IPointerEnterHandler,
                public IPointerExitHandler {
public:
    // Inside this class the name hides the Log alias declared above, so here it means the method
    // and in the tests the list of strings.
    void Log(const char* what, const PointerEventData& e) {
        g_log.push_back(name() + "." + what + "(" + ButtonName(e.button) + ")");
    }
    void OnPointerDown(PointerEventData& e) override { Log("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Log("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Log("Click", e); }
    void OnPointerEnter(PointerEventData& e) override { Log("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { Log("Exit", e); }
};

// Has no down handler, to show that a click handler by itself is enough for an element to take the
// press.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& e) override {
        g_log.push_back(name() + ".Click(" + ButtonName(e.button) + ")");
    }
};

// Logs the horizontal movement of the frame, cut to whole pixels, and ignores the vertical part.
class Dragger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { g_log.push_back(name() + ".BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        g_log.push_back(name() + ".Drag(" + std::to_string(static_cast<int>(e.delta.x)) + ")");
    }
    void OnEndDrag(PointerEventData&) override { g_log.push_back(name() + ".EndDrag"); }
};

// Listens through the world picking interface instead of the UI ones, and logs a fixed name
// whatever its object is called.
class WorldThing : public Component, public PointerReceiver {
public:
    void OnMouseDown() override { g_log.push_back("world.Down"); }
};

class UIEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Scenes::CreateScene("s");
        g_log.clear();
    }
    // Some tests change the resolution, and the pixel positions in the others count on the full
    // 1080 x 1920 screen.
    void TearDown() override {
        Input::Reset();
        World::Reset();
        Screen::Reset();
    }

    Canvas* MakeCanvas(const std::string& name, int order = 0) {
        auto* go = GameObject::CreateWith<RectTransform>(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A graphic centred at `pos` (canvas units from the parent's centre) of `size`.
    RectTransform* MakeBox(const std::string& name, Transform* parent, Vector2 pos, Vector2 size,
                           bool graphic = true) {
        auto* go = GameObject::CreateWith<RectTransform>(name, parent);
        // The cast holds because the object was created with a RectTransform as its transform.
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        // Without a graphic the box has a rect but nothing to hit, which is all the layout tests
        // need.
        if (graphic) go->AddComponent<UIGraphic>();
        return rt;
    }
    // The names come front to back, so the first is the topmost element under the point.
    static std::vector<std::string> Hits(Vector2 p) {
        std::vector<std::string> names;
        for (auto& r : EventSystem::current()->RaycastAll(p))
            names.push_back(r.gameObject->name());
        return names;
    }
    // With the default button of -1 only the pointer moves. A button fed as down stays held over
    // later calls until it is fed as up.
    Log Frame(Vector2 p, int button = -1, bool down = false) {
        Input::FeedPointer(p.x, p.y);
        if (button >= 0) Input::FeedButton(button, down);
        // Clearing the log does not drop input fed before this call, since that is delivered by
        // the step below.
        g_log.clear();
        Loop::Step(1 / 60.f);
        return g_log;
    }
};

// Corners are in screen pixels with y pointing up: 0 is bottom-left, 1 top-left and 2 top-right.
// Two opposite corners fix an upright rect, and the third catches a wrong corner order.
void ExpectCorners(const RectTransform* rt, Vector2 bl, Vector2 tr, const std::string& what) {
    auto c = rt->GetWorldCorners();
    EXPECT_NEAR(c[0].x, bl.x, 1e-3f) << what;
    EXPECT_NEAR(c[0].y, bl.y, 1e-3f) << what;
    EXPECT_NEAR(c[2].x, tr.x, 1e-3f) << what;
    EXPECT_NEAR(c[2].y, tr.y, 1e-3f) << what;
    EXPECT_NEAR(c[1].x, bl.x, 1e-3f) << what; // top-left
    EXPECT_NEAR(c[1].y, tr.y, 1e-3f) << what;
}

TEST_F(UIEventTest, RectsFollowAnchorsAndPivotsUnderAScaledCanvas) {
    // Half the reference resolution: the canvas stays 1080 x 1920 units, drawn at half size.
    Screen::SetResolution(540, 960);
    Canvas* canvas = MakeCanvas("canvas");
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    auto* root = canvas->rectTransform();
    // The rect is measured from the pivot, here the centre, so it starts at minus half of 1080 x
    // 1920 whatever the scale.
    EXPECT_EQ(root->rect(), (Rect{-540, -960, 1080, 1920}));
    ExpectCorners(root, {0, 0}, {540, 960}, "canvas covers the screen");

    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 bl, tr; // expected screen corners
    };
    // For top-right the anchor is the canvas corner (1080, 1920). Moving by (-20, -40) puts the
    // box's top right at (1060, 1880) and its size of 100 puts the bottom left at (960, 1780); at
    // half scale these are (530, 940) and (480, 890). Where the anchors are apart, sizeDelta is
    // added to the distance between them.
    const std::vector<Case> cases{
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {320, 505}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {5, 10}, {55, 35}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {100, 100}, {480, 890}, {530, 940}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {5, 10}, {525, 940}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-100, 200}, {25, 810}, {515, 910}},
    };
    for (const Case& c : cases) {
        // The case name becomes the object's name, and the stretch box is looked up by it after
        // the loop.
        RectTransform* rt = MakeBox(c.name, root, {}, {}, false);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectCorners(rt, c.bl, c.tr, c.name);
    }

    // Offsets are the same rect seen from the anchors.
    auto* stretch = static_cast<RectTransform*>(root->Find("stretch"));
    // The stretch box is 1080 - 40 = 1040 wide around x = 540 - 10 = 530, so it spans 10 to 1050:
    // 10 in from the left anchor and 30 short of the right one. Vertically it spans 20 to 1880 in
    // the same way.
    EXPECT_EQ(stretch->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(stretch->offsetMax(), (Vector2{-30, -40}));
    EXPECT_EQ(stretch->rect(), (Rect{-520, -930, 1040, 1860}));
    stretch->SetOffsetMin({0, 0});
    stretch->SetOffsetMax({0, 0});
    ExpectCorners(stretch, {0, 0}, {540, 960}, "zero offsets fill the parent");
    // The anchors still stretch over the 1080 wide parent, so a width of 400 has to be stored as a
    // sizeDelta of 400 - 1080 = -680.
    stretch->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
    EXPECT_FLOAT_EQ(stretch->rect().width, 400);
    EXPECT_FLOAT_EQ(stretch->sizeDelta().x, 400 - 1080);
    auto* edge = MakeBox("edge", root, {}, {}, false);
    // The inset of 30 and the height of 120 are canvas units, so at half scale the box spans 15 to
    // 75 pixels below the top of the screen.
    edge->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 120);
    EXPECT_NEAR(edge->GetWorldCorners()[1].y, 960 - 15, 1e-3f);
    EXPECT_NEAR(edge->GetWorldCorners()[0].y, 960 - 75, 1e-3f);
}

TEST_F(UIEventTest, AnchoredLayoutSurvivesScreenChangesAndReparenting) {
    Canvas* canvas = MakeCanvas("canvas");
    auto* root = canvas->rectTransform();
    RectTransform* corner = MakeBox("corner", root, {}, {100, 100}, false);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-20, -40});
    ExpectCorners(corner, {960, 1780}, {1060, 1880}, "full size");
    // No frame runs between the change and the check, so the corners must be up to date as soon as
    // they are asked for.
    Screen::SetResolution(540, 960);
    ExpectCorners(corner, {480, 890}, {530, 940}, "after the screen shrank");
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-20, -40}));
    // Back to one canvas unit per pixel, which the positions below assume.
    Screen::SetResolution(1080, 1920);

    // Moving the transform directly moves the anchored position with it.
    corner->SetPosition({500, 600, 0});
    // The pivot was moved to (500, 600) while the anchor is the canvas corner (1080, 1920), and
    // the anchored position is the difference.
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{500 - 1080, 600 - 1920}));
    // Reparenting with local values kept applies the anchored layout in the new parent;
    // keeping the world position keeps where it is drawn.
    RectTransform* panel = MakeBox("panel", root, {100, 0}, {400, 400}, false);
    RectTransform* child = MakeBox("child", nullptr, {10, 10}, {50, 50}, false);
    child->SetAnchors({0, 0}, {0, 0});
    child->SetParent(panel, false);
    // The panel is centred at (640, 960), so its bottom-left corner is (440, 760). The child is
    // anchored there and its centre lies 10 units in on both axes, at (450, 770), with 25 to each
    // side.
    ExpectCorners(child, {540 + 100 - 200 + 10 - 25, 960 - 200 + 10 - 25},
                  {540 + 100 - 200 + 10 + 25, 960 - 200 + 10 + 25}, "placed in the panel");
    auto before = child->GetWorldCorners();
    child->SetParent(root, true);
    auto after = child->GetWorldCorners();
    EXPECT_NEAR(before[0].x, after[0].x, 1e-3f);
    EXPECT_NEAR(before[0].y, after[0].y, 1e-3f);
    // A parent that grows moves children anchored to its edges.
    RectTransform* top = MakeBox("top", panel, {0, 0}, {20, 20}, false);
    // Anchored to the middle of the panel's top edge. With the panel's centre at y 960, growing
    // its height to 600 puts that edge at 960 + 300.
    top->SetAnchors({0.5f, 1}, {0.5f, 1});
    panel->SetSizeDelta({400, 600});
    EXPECT_NEAR(top->position().y, 960 + 300, 1e-3f);
}

TEST_F(UIEventTest, AUIBuiltBeforeItsCanvasAwakesMeasuresAgainstTheScreen) {
    Screen::SetResolution(540, 960);
    // The callback runs while the scene is still being built, before the canvas has awoken. Code
    // that lays out its UI there must already see the parent's final size.
    Scenes::BuildScene(
        "ui",
        [&](Scene&) {
            auto* go = GameObject::CreateWith<RectTransform>("canvas");
            go->AddComponent<Canvas>();
            RectTransform* bar = MakeBox("bar", go->transform(), {0, -50}, {0, 100}, false);
            bar->SetAnchors({0, 1}, {1, 1});
            bar->SetPivot({0.5f, 1});
            // This turns the width into a sizeDelta using the parent's width at this moment: 540 -
            // 1080 = -540. A canvas measured wrongly here would leave the bar wrong for good, even
            // after it awakes.
            bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 540);
            EXPECT_FALSE(go->GetComponent<Canvas>()->awoken());
            ExpectCorners(bar, {135, 885}, {405, 935}, "while building");
        },
        LoadSceneMode::Single);
    auto* bar = static_cast<RectTransform*>(GameObject::Find("bar")->transform());
    // Repeats the check made while building, so that awaking the canvas may not shift the layout.
    ExpectCorners(bar, {135, 885}, {405, 935}, "once live");
}

TEST_F(UIEventTest, MatchWidthOrHeightBlendsTheScale) {
    Screen::SetResolution(1080, 1080);
    Canvas* c = MakeCanvas("c");
    // On a 1080 x 1080 screen the width asks for a scale of 1 and the height for 1080 / 1920 =
    // 0.5625. Halfway is their geometric mean, 0.75, and not the average of about 0.78.
    const std::vector<std::pair<float, float>> cases{{0.0f, 1.0f}, {1.0f, 0.5625f}, {0.5f, 0.75f}};
    for (auto [match, scale] : cases) {
        c->SetMatchWidthOrHeight(match);
        EXPECT_NEAR(c->scaleFactor(), scale, 1e-5f) << match;
        // The canvas grows in units as the scale shrinks: at 0.5625 it is 1920 units wide and
        // still covers 1080 pixels.
        EXPECT_NEAR(c->rectTransform()->rect().width * scale, 1080, 1e-2f);
        ExpectCorners(c->rectTransform(), {0, 0}, {1080, 1080}, "covers the screen");
    }
    c->SetScaleWithScreenSize(false);
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
}

TEST_F(UIEventTest, RaycastIsTopDownBySiblingOrderAndCanvasSortingOrder) {
    Canvas* low = MakeCanvas("low", 0);
    RectTransform* a = MakeBox("a", low->transform(), {0, 0}, {200, 200});
    MakeBox("b", low->transform(), {50, 0}, {200, 200});
    // Made after b but still below it, because the order follows the tree: b is a later sibling of
    // a and so covers a together with its children.
    MakeBox("a-child", a, {0, 0}, {50, 50});
    Vector2 centre{540, 960};
    EXPECT_EQ(Hits(centre), (std::vector<std::string>{"b", "a-child", "a"}));
    a->SetAsLastSibling();
    EXPECT_EQ(Hits(centre), (std::vector<std::string>{"a-child", "a", "b"}));
    // At x 660 the point is past a, which ends at 640, and still inside b, which spans 490 to 690.
    EXPECT_EQ(Hits({540 + 120, 960}), std::vector<std::string>{"b"});
    EXPECT_TRUE(Hits({10, 10}).empty());

    // A later canvas draws over an earlier one of the same order; a higher order over both.
    Canvas* high = MakeCanvas("high", 0);
    MakeBox("h", high->transform(), {0, 0}, {100, 100});
    EXPECT_EQ(Hits(centre).front(), "h");
    high->sortingOrder = -1;
    EXPECT_EQ(Hits(centre).back(), "h");
    low->sortingOrder = -2;
    EXPECT_EQ(Hits(centre).front(), "h");
    // A nested canvas overriding the sorting leaves its parent's order.
    Canvas* nested = a->gameObject()->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    // The nested canvas lifts a and its child to order 10, above h at -1. The box b stays with low
    // at -2 and drops to the end.
    EXPECT_EQ(Hits(centre), (std::vector<std::string>{"a-child", "a", "h", "b"}));
}

TEST_F(UIEventTest, InactiveDisabledAndNonTargetsAreNotHitAndCanvasGroupsBlock) {
    Canvas* c = MakeCanvas("c");
    MakeBox("under", c->transform(), {0, 0}, {400, 400});
    RectTransform* panel = MakeBox("panel", c->transform(), {0, 0}, {300, 300});
    RectTransform* item = MakeBox("item", panel, {0, 0}, {100, 100});
    Vector2 p{540, 960};
    EXPECT_EQ(Hits(p), (std::vector<std::string>{"item", "panel", "under"}));

    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // The group covers the panel and the item below it, so both let the pointer through to what
    // lies behind them.
    group->blocksRaycasts = false;
    EXPECT_EQ(Hits(p), std::vector<std::string>{"under"});
    // A group that ignores its parents takes the pointer again below a non-blocking one.
    auto* inner = item->gameObject()->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    // Only the item returns; the panel itself is still under the group that does not block.
    EXPECT_EQ(Hits(p), (std::vector<std::string>{"item", "under"}));
    group->SetEnabled(false); // a disabled group does not count
    EXPECT_EQ(Hits(p), (std::vector<std::string>{"item", "panel", "under"}));
    group->SetEnabled(true);
    inner->ignoreParentGroups = false;

    // Blocking again, so that the misses below come from the graphics and the objects and not from
    // the group.
    group->blocksRaycasts = true;
    item->gameObject()->GetComponent<UIGraphic>()->raycastTarget = false;
    panel->gameObject()->GetComponent<UIGraphic>()->SetEnabled(false);
    EXPECT_EQ(Hits(p), std::vector<std::string>{"under"});
    // Enabled again, so that the next miss is due to the panel being inactive alone. The item is
    // still no raycast target.
    panel->gameObject()->GetComponent<UIGraphic>()->SetEnabled(true);
    panel->gameObject()->SetActive(false);
    EXPECT_EQ(Hits(p), std::vector<std::string>{"under"});
    c->raycasting = false;
    EXPECT_TRUE(Hits(p).empty());

    // Alpha multiplies down the groups.
    panel->gameObject()->SetActive(true);
    group->alpha = 0.5f;
    inner->alpha = 0.5f;
    auto* g = item->gameObject()->GetComponent<UIGraphic>();
    g->color.a = 0.8f;
    // The graphic's own 0.8 times 0.5 from each of the two groups. The inner group counts its
    // parents again since ignoreParentGroups was turned off above.
    EXPECT_FLOAT_EQ(g->EffectiveAlpha(), 0.2f);
    group->interactable = false;
    // The inner group was not changed, so the answer has to come from the parent's group.
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(item->gameObject()));
}

TEST_F(UIEventTest, AScaledToNothingOrTurnedRectIsHitWhereItIsDrawn) {
    Canvas* c = MakeCanvas("c");
    RectTransform* box = MakeBox("box", c->transform(), {0, 0}, {400, 100});
    box->SetLocalEulerAngles({0, 0, 90}); // now 100 wide and 400 tall
    // 180 above the centre lies outside the unturned box, which reaches only 50, and inside the
    // turned one, which reaches 200. The check to the right is the reverse.
    EXPECT_EQ(Hits({540, 960 + 180}), std::vector<std::string>{"box"});
    EXPECT_TRUE(Hits({540 + 180, 960}).empty());
    // A zero scale cannot be inverted to bring the point into the box's own space, and the raycast
    // must answer with no hit.
    box->SetLocalScale({0, 0, 0});
    EXPECT_TRUE(Hits({540, 960}).empty());
}

TEST_F(UIEventTest, IsPointerOverGameObjectAsksAFreshRaycast) {
    Canvas* c = MakeCanvas("c");
    MakeBox("button", c->transform(), {0, 0}, {100, 100});
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject()); // no pointer yet
    Frame({540, 960});
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    // This point is on the canvas but on no graphic, and the canvas by itself does not count as
    // something under the pointer.
    Frame({100, 100});
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(UIEventTest, DownUpAndClickGoToTheFirstHandlerOnTheElementOrItsParents) {
    Canvas* c = MakeCanvas("c");
    RectTransform* button = MakeBox("button", c->transform(), {0, 0}, {300, 300});
    button->gameObject()->AddComponent<Handler>();
    // Covers the middle of the button, so the raycast hits the label first and the events have to
    // climb to its parent.
    RectTransform* label = MakeBox("label", button, {0, 0}, {100, 100}); // no handler of its own
    (void)label;
    Vector2 p{540, 960};
    EXPECT_EQ(Frame(p), Log{"button.Enter(L)"});
    EXPECT_EQ(Frame(p, 0, true), Log{"button.Down(L)"});
    // The press is recorded for the object whose handler took it, not for the label that was hit.
    EXPECT_EQ(EventSystem::current()->pointerData(PointerEventData::InputButton::Left).pointerPress.get(),
              button->gameObject());
    EXPECT_EQ(Frame(p, 0, false), (Log{"button.Up(L)", "button.Click(L)"}));
    // Moving onto a sibling area inside the same parent is no exit.
    EXPECT_EQ(Frame({540 + 100, 960}), Log{});
    EXPECT_EQ(Frame({10, 10}), Log{"button.Exit(L)"});

    // A click handler alone takes the press, so clicks reach it.
    RectTransform* plain = MakeBox("plain", c->transform(), {-400, 0}, {100, 100});
    plain->gameObject()->AddComponent<ClickOnly>();
    // The box centre is 540 - 400 = 140 pixels from the left edge.
    Frame({140, 960}, 0, true);
    EXPECT_EQ(Frame({140, 960}, 0, false), Log{"plain.Click(L)"});
}

TEST_F(UIEventTest, AClickIsCancelledWhenReleasedElsewhereButTheUpStillComes) {
    Canvas* c = MakeCanvas("c");
    MakeBox("a", c->transform(), {-200, 0}, {100, 100})->gameObject()->AddComponent<Handler>();
    MakeBox("b", c->transform(), {200, 0}, {100, 100})->gameObject()->AddComponent<Handler>();
    // Lets the Enter happen in a frame of its own, so that the next one logs the press alone.
    Frame({340, 960});
    EXPECT_EQ(Frame({340, 960}, 0, true), Log{"a.Down(L)"});
    // Hovering goes on while the button is held, but the press stays with a, so b gets neither the
    // release nor a click.
    EXPECT_EQ(Frame({740, 960}), (Log{"a.Exit(L)", "b.Enter(L)"}));
    EXPECT_EQ(Frame({740, 960}, 0, false), Log{"a.Up(L)"});
    // Coming back before the release keeps the click. (A button's press or release is handled
    // before the hovering of its frame.)
    Frame({340, 960}, 0, true);
    Frame({740, 960});
    // The release is judged at the pointer position of this frame, which is over a again. The
    // hover still stands on b at that point, hence the late Exit and Enter.
    EXPECT_EQ(Frame({340, 960}, 0, false), (Log{"a.Up(L)", "a.Click(L)", "b.Exit(L)", "a.Enter(L)"}));
}

TEST_F(UIEventTest, OtherButtonsAreDeliveredWithTheirButton) {
    Canvas* c = MakeCanvas("c");
    MakeBox("a", c->transform(), {0, 0}, {100, 100})->gameObject()->AddComponent<Handler>();
    Frame({540, 960});
    EXPECT_EQ(Frame({540, 960}, 1, true), Log{"a.Down(R)"});
    EXPECT_EQ(Frame({540, 960}, 1, false), (Log{"a.Up(R)", "a.Click(R)"}));
    // Both changes arrive before a single step, and neither may be lost: the step must deliver a
    // full down, up and click.
    Input::FeedButton(2, true);
    Input::FeedButton(2, false);
    EXPECT_EQ(Frame({540, 960}), (Log{"a.Down(M)", "a.Up(M)", "a.Click(M)"}));
}

TEST_F(UIEventTest, DraggingPastTheThresholdHandsThePressToTheDragHandler) {
    Canvas* c = MakeCanvas("c");
    RectTransform* view = MakeBox("view", c->transform(), {0, 0}, {600, 600});
    view->gameObject()->AddComponent<Dragger>();
    // The item handles presses but no drags, so the press goes to the item while a drag has to
    // look further up and finds the view.
    MakeBox("item", view, {0, 0}, {200, 200})->gameObject()->AddComponent<Handler>();
    Frame({540, 960});
    EXPECT_EQ(Frame({540, 960}, 0, true), Log{"item.Down(L)"});
    EXPECT_EQ(Frame({545, 960}), Log{}); // under the threshold
    // The pointer is now 25 pixels from the press, but the logged 20 is the movement since the
    // last frame, at 545. The item gets its Up as the drag begins, which ends its press.
    EXPECT_EQ(Frame({565, 960}), (Log{"view.BeginDrag", "item.Up(L)", "view.Drag(20)"}));
    EXPECT_EQ(Frame({575, 960}), Log{"view.Drag(10)"});
    // The pointer is still over the item, yet it gets neither a click nor a second Up.
    EXPECT_EQ(Frame({575, 960}, 0, false), Log{"view.EndDrag"}); // no click after a drag
}

TEST_F(UIEventTest, TheUIIsDispatchedBeforeTheWorldPicking) {
    Canvas* c = MakeCanvas("c");
    MakeBox("a", c->transform(), {0, 0}, {100, 100})->gameObject()->AddComponent<Handler>();
    auto* camObject = GameObject::Create("cam");
    // The camera looks along z at the origin, so the sphere appears at the screen centre, right
    // behind the UI box.
    camObject->transform()->SetPosition({0, 0, -10});
    camObject->AddComponent<Camera>()->orthographic = true;
    auto* thing = GameObject::Create("thing");
    thing->AddComponent<WorldThing>();
    thing->AddComponent<SphereCollider>();
    Frame({540, 960});
    // Both get the press: whether a world object forwards it under UI is the game's choice.
    EXPECT_EQ(Frame({540, 960}, 0, true), (Log{"a.Down(L)", "world.Down"}));
}

TEST_F(UIEventTest, HandlersOnInactiveOrDisabledComponentsAreSkipped) {
    Canvas* c = MakeCanvas("c");
    RectTransform* outer = MakeBox("outer", c->transform(), {0, 0}, {300, 300});
    outer->gameObject()->AddComponent<Handler>();
    RectTransform* inner = MakeBox("inner", outer, {0, 0}, {100, 100});
    auto* h = inner->gameObject()->AddComponent<Handler>();
    // The inner box still has its graphic and is hit first; only its handler is passed over, and
    // the search goes on to the parent.
    h->SetEnabled(false);
    Frame({540, 960});
    EXPECT_EQ(Frame({540, 960}, 0, true), Log{"outer.Down(L)"});
    // Ends the press, so that the one fed below is a new press and its silence is due to the event
    // system being off.
    Frame({540, 960}, 0, false);
    // With the event system off nothing is delivered, though raycasts still answer.
    EventSystem::current()->enabled = false;
    EXPECT_EQ(Frame({540, 960}, 0, true), Log{});
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    EventSystem::current()->enabled = true;
}

} // namespace
