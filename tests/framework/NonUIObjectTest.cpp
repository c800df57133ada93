// World objects hear the pointer only where no UI lies over them, but always hear a release.
#include "framework/NonUIObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

std::vector<std::string> g_log;

// Records the pointer events that get past the base class, so an event held back for the UI leaves
// no entry.
class Cellish : public Keel::NonUIObject {
public:
    void MouseDown() override { g_log.push_back("down"); }
    void MouseUp() override { g_log.push_back("up"); }
    void MouseEnter() override { g_log.push_back("enter"); }
    void MouseExit() override { g_log.push_back("exit"); }
};

// Sets up one 2 by 2 cell at the origin, spanning -1 to 1, in front of an orthographic camera,
// with a UI button over part of it. World x -0.5 is then covered and 0.7 is free, and the test
// moves between these two points.
class NonUIObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Scenes::CreateScene("s");
        auto* camGo = GameObject::Create("cam");
        camGo->transform()->SetPosition({0, 0, -10});
        cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        auto* cell = GameObject::Create("cell");
        cell->AddComponent<BoxCollider2D>()->size = {2, 2};
        cell->AddComponent<Cellish>();
        // A UI button over the left half of the cell.
        auto* canvas = GameObject::CreateWith<RectTransform>("canvas");
        canvas->AddComponent<Canvas>();
        auto* button = GameObject::CreateWith<RectTransform>("button", canvas->transform());
        auto* rt = static_cast<RectTransform*>(button->transform());
        Vector3 left = cam->WorldToScreenPoint({-0.5f, 0, 0});
        rt->SetSizeDelta({100, 100});
        // WorldToScreenPoint counts from the corner of the screen, while the button is placed from
        // the centre of the canvas, so half the screen size is taken off.
        rt->SetAnchoredPosition({left.x - Screen::width() / 2.0f, left.y - Screen::height() / 2.0f});
        button->AddComponent<UIGraphic>();
        g_log.clear();
    }
    // Pointer, buttons and screen are global state; without the resets a held button or a changed
    // screen would reach the next test.
    void TearDown() override {
        Input::Reset();
        World::Reset();
        Screen::Reset();
    }
    // Runs one frame with the pointer at a world position. A button of -1 only moves the pointer.
    // The input is fed before the step, so that this same frame handles it.
    void Frame(Vector3 world, int button = -1, bool down = false) {
        Vector3 s = cam->WorldToScreenPoint(world);
        Input::FeedPointer(s.x, s.y);
        if (button >= 0) Input::FeedButton(button, down);
        Loop::Step(1 / 60.f);
    }
    Camera* cam = nullptr;
};

TEST_F(NonUIObjectTest, APressUnderAUIElementIsDroppedAndAReleaseAlwaysArrives) {
    // Moves first without pressing, so that an enter event wrongly let through would show up in
    // the log before the press.
    Frame({-0.5f, 0, 0}); // over the cell, under the button
    Frame({-0.5f, 0, 0}, 0, true);
    EXPECT_TRUE(Keel::NonUIObject::IsPointerOverUIObject());
    EXPECT_EQ(g_log, std::vector<std::string>{}); // no enter, no down
    // The release gets through at the very spot where the press was dropped, so an object can
    // receive an up without a down before it.
    Frame({-0.5f, 0, 0}, 0, false);
    EXPECT_EQ(g_log, std::vector<std::string>{"up"});
    g_log.clear();
    Frame({0.7f, 0, 0}); // the uncovered half
    Frame({0.7f, 0, 0}, 0, true);
    EXPECT_FALSE(Keel::NonUIObject::IsPointerOverUIObject());
    // No enter comes here either: the pointer stayed on the same cell while it moved out from
    // under the button, and the enter was already dropped when it first arrived.
    EXPECT_EQ(g_log, (std::vector<std::string>{"down"}));
    Frame({-0.5f, 0, 0}); // released under the button: still heard
    Frame({-0.5f, 0, 0}, 0, false);
    // Only the last entry is compared, so whatever the move back under the button may log does not
    // matter.
    EXPECT_EQ(g_log.back(), "up");
}

} // namespace
