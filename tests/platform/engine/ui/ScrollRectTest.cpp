// The scroll view: dragging moves the content under the finger, a released fling glides and
// decays, the ends hold (clamped) or stretch and spring back (elastic), the axes can be
// switched off, and the scroll bar follows the content and moves it.
#include "engine/ui/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIGraphic.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

// A 400 x 600 view centred on a 1080 x 1920 screen (one canvas unit per pixel), so it spans
// screen y 660..1260; its content is 1800 tall, top-aligned, with a bar on the right.
class ScrollRectTest : public ::testing::Test {
protected:
    static constexpr float kViewTop = 1260, kHidden = 1800 - 600;

    void SetUp() override {
        FreshEngine(1);
        Scenes::CreateScene("scroll");
        auto* canvas = GameObject::CreateWith<RectTransform>("canvas");
        canvas->AddComponent<Canvas>();

        auto* viewGo = GameObject::CreateWith<RectTransform>("view", canvas->transform());
        auto* view = static_cast<RectTransform*>(viewGo->transform());
        view->SetSizeDelta({400, 600});
        viewGo->AddComponent<UIGraphic>(); // catches the pointer over empty parts of the list
        viewGo->AddComponent<RectMask2D>();
        scroll = viewGo->AddComponent<ScrollRect>();

        auto* contentGo = GameObject::CreateWith<RectTransform>("content", view);
        content = static_cast<RectTransform*>(contentGo->transform());
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1800});
        content->SetAnchoredPosition({0, 0});
        scroll->content.Reset(content);

        // The bar: a 20 x 600 track right of the view whose handle fills its share of it.
        auto* barGo = GameObject::CreateWith<RectTransform>("bar", canvas->transform());
        auto* track = static_cast<RectTransform*>(barGo->transform());
        track->SetSizeDelta({20, 600});
        track->SetAnchoredPosition({230, 0});
        barGo->AddComponent<UIGraphic>();
        bar = barGo->AddComponent<Scrollbar>();
        auto* handleGo = GameObject::CreateWith<RectTransform>("handle", track);
        auto* handle = static_cast<RectTransform*>(handleGo->transform());
        handle->SetSizeDelta({0, 0});
        handleGo->AddComponent<UIGraphic>();
        bar->handleRect.Reset(handle);
        scroll->SetVerticalScrollbar(bar);
        Loop::Step(1 / 60.f);
    }
    void TearDown() override {
        Input::Reset();
        World::Reset();
        Screen::Reset();
    }

    void Frame(Vector2 p, int button = -1, bool down = false) {
        Input::FeedPointer(p.x, p.y);
        if (button >= 0) Input::FeedButton(button, down);
        Loop::Step(1 / 60.f);
    }
    // Presses at `from`, moves by `step` per frame `frames` times, and releases where it is.
    void Drag(Vector2 from, Vector2 step, int frames, bool release = true) {
        Frame(from, 0, true);
        Vector2 p = from;
        for (int i = 0; i < frames; ++i)
            Frame(p += step);
        if (release) Frame(p, 0, false);
    }
    float Y() const { return content->anchoredPosition().y; }
    RectTransform* Handle() const { return bar->handleRect.get(); }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointerOnlyAlongEnabledAxes) {
    struct Case {
        const char* name;
        bool vertical, horizontal;
        Vector2 moved; // expected change of the content's anchored position
    };
    const std::vector<Case> cases{
        {"vertical", true, false, {0, 100}},
        {"vertical off", false, false, {0, 0}},
        {"both", true, true, {40, 100}},
    };
    for (const Case& c : cases) {
        SetUp();
        scroll->vertical = c.vertical;
        scroll->horizontal = c.horizontal;
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        Vector2 before = content->anchoredPosition();
        // Past the drag threshold the content catches up with the finger, counted from the press.
        Drag({540, 900}, {8, 20}, 5);
        Vector2 moved = content->anchoredPosition() - before;
        EXPECT_NEAR(moved.x, c.moved.x, 1e-3f) << c.name;
        EXPECT_NEAR(moved.y, c.moved.y, 1e-3f) << c.name;
        EXPECT_FALSE(scroll->dragging()) << c.name;
        TearDown();
    }
}

TEST_F(ScrollRectTest, AReleasedFlingGlidesOnAndItsSpeedDecaysByTheDecelerationRate) {
    Drag({540, 800}, {0, 40}, 5);
    const float released = Y();
    const float v0 = scroll->velocity().y;
    ASSERT_GT(v0, 600.0f);

    // It keeps moving up, each frame a little less than the one before.
    std::vector<float> steps;
    float last = Y();
    for (int i = 0; i < 6; ++i) {
        Loop::Step(1 / 60.f);
        steps.push_back(Y() - last);
        last = Y();
    }
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GT(steps[i], 0.0f);
        EXPECT_LT(steps[i], steps[i - 1]);
    }
    // One second of gliding leaves decelerationRate of the speed (0.135 by default).
    Loop::StepFrames(54);
    EXPECT_NEAR(scroll->velocity().y, v0 * 0.135f, v0 * 0.01f);
    // Then it comes to rest inside the content.
    Loop::StepSeconds(4);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float rest = Y();
    Loop::StepFrames(10);
    EXPECT_EQ(Y(), rest);
    EXPECT_GT(rest, released + 200);
    EXPECT_LE(rest, kHidden);

    // Without inertia the content stops where the finger let go.
    SetUp();
    scroll->inertia = false;
    Drag({540, 800}, {0, 40}, 5);
    const float stopped = Y();
    Loop::StepFrames(30);
    EXPECT_EQ(Y(), stopped);

    // A finger on a gliding list catches it.
    SetUp();
    Drag({540, 800}, {0, 40}, 5);
    Frame({540, 900}, 0, true);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float caught = Y();
    Loop::StepFrames(10);
    EXPECT_EQ(Y(), caught);
}

TEST_F(ScrollRectTest, ClampedEndsHoldAndElasticEndsStretchThenSpringBack) {
    struct Case {
        const char* name;
        float start;  // normalized position before the drag
        float pull;   // pointer movement per frame (6 frames)
        float boundY; // the content's anchored y at that end
    };
    const std::vector<Case> cases{
        {"top end, pulled down", 1, -50, 0},
        {"bottom end, pushed up", 0, 50, kHidden},
    };
    for (const Case& c : cases) {
        for (auto type : {ScrollRect::MovementType::Clamped, ScrollRect::MovementType::Elastic}) {
            SetUp();
            scroll->movementType = type;
            scroll->SetVerticalNormalizedPosition(c.start);
            Loop::Step(1 / 60.f);
            ASSERT_NEAR(Y(), c.boundY, 1e-3f) << c.name;
            Drag({540, 960}, {0, c.pull}, 6, false);
            const float over = Y() - c.boundY;
            if (type == ScrollRect::MovementType::Clamped) {
                EXPECT_NEAR(over, 0.0f, 1e-3f) << c.name;
            } else {
                // Stretched the way it was pulled, but less than the finger went (300).
                EXPECT_GT(over * c.pull, 0.0f) << c.name;
                EXPECT_LT(std::fabs(over), 200.0f) << c.name;
                // The bar's handle shrinks while the view shows past the end.
                EXPECT_LT(bar->size(), 600.0f / 1800.0f - 0.01f) << c.name;
            }
            Frame({540, 960 + 6 * c.pull}, 0, false);
            Loop::StepSeconds(1.5f);
            EXPECT_NEAR(Y(), c.boundY, 0.5f) << c.name;
            EXPECT_EQ(scroll->velocity().y, 0.0f) << c.name;
            TearDown();
        }
    }
}

TEST_F(ScrollRectTest, NormalizedPositionAndTheScrollBarFollowEachOther) {
    // 1 shows the top of the content, 0 its bottom.
    const std::vector<std::pair<float, float>> cases{{1, 0}, {0, kHidden}, {0.25f, 900}, {0.5f, 600}};
    for (auto [normalized, y] : cases) {
        scroll->SetVerticalNormalizedPosition(normalized);
        EXPECT_NEAR(Y(), y, 1e-2f) << normalized;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), normalized, 1e-4f);
        Loop::Step(1 / 60.f);
        EXPECT_NEAR(bar->value(), normalized, 1e-4f);
        EXPECT_NEAR(bar->size(), 1.0f / 3.0f, 1e-4f);
        // The handle is a third of the 600-unit track, placed by the value.
        auto corners = Handle()->GetWorldCorners();
        EXPECT_NEAR(corners[2].y - corners[0].y, 200, 1e-2f);
        EXPECT_NEAR(corners[0].y, 660 + normalized * 400, 1e-2f);
    }

    // Dragging the handle down by 200 units (half its travel) scrolls half way through.
    scroll->SetVerticalNormalizedPosition(1);
    Loop::Step(1 / 60.f);
    Drag({770, 1160}, {0, -40}, 5);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    EXPECT_NEAR(Y(), 600, 0.1f);

    // Pressing the track above the handle (now 860..1060) and dragging centres the handle on the
    // pointer: its centre travels from 760 to 1160.
    Drag({770, 1100}, {0, 1}, 1);
    EXPECT_NEAR(bar->value(), (1101.0f - 760) / 400, 1e-3f);
}

TEST_F(ScrollRectTest, TheWheelScrollsAndTheContentSignalsEveryMove) {
    std::vector<Vector2> seen;
    scroll->onValueChanged.Subscribe([&](Vector2 p) { seen.push_back(p); });
    Input::FeedPointer(540, 960);
    Input::FeedScroll(0, -2); // towards the user: what is below comes up
    Loop::Step(1 / 60.f);
    EXPECT_NEAR(Y(), 2 * scroll->scrollSensitivity, 1e-3f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen.back().y, 1 - 120.0f / kHidden, 1e-4f);

    // Clamped, the wheel stops at the end.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Input::FeedScroll(0, 5);
    Loop::Step(1 / 60.f);
    EXPECT_NEAR(Y(), 0, 1e-3f);

    // Nothing moves, nothing is signalled.
    seen.clear();
    Loop::StepFrames(5);
    EXPECT_TRUE(seen.empty());
}

} // namespace
