// World pointer picking: enter, over, exit, down, drag and up reports from the colliders
// under the pointer, the nearest hit, camera order and what is never picked.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerPicking.h"
#include "engine/ui/PointerReceiver.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> g_log;

class Touchable : public Component, public PointerReceiver {
public:
    void OnMouseEnter() override { g_log.push_back(name() + ".Enter"); }
    void OnMouseOver() override { g_log.push_back(name() + ".Over"); }
    void OnMouseExit() override { g_log.push_back(name() + ".Exit"); }
    void OnMouseDown() override { g_log.push_back(name() + ".Down"); }
    void OnMouseDrag() override { g_log.push_back(name() + ".Drag"); }
    void OnMouseUp() override { g_log.push_back(name() + ".Up"); }
    void OnMouseUpAsButton() override { g_log.push_back(name() + ".Click"); }
};

using Log = std::vector<std::string>;

class PickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Scenes::CreateScene("s");
        // Orthographic, 10 units tall on a 1920-pixel screen: 192 pixels a unit, the origin
        // at the screen centre.
        auto* go = GameObject::Create("cam");
        go->transform()->SetPosition({0, 0, -10});
        cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        g_log.clear();
    }
    void TearDown() override {
        Input::Reset();
        World::Reset();
    }

    template <class TCollider> TCollider* Make(const std::string& name, Vector3 pos) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<Touchable>();
        return go->AddComponent<TCollider>();
    }
    // Moves the pointer over a world point and runs a frame; returns that frame's reports.
    Log Frame(Vector3 world, int button = -1, bool down = false) {
        Vector3 s = cam->WorldToScreenPoint(world);
        Input::FeedPointer(s.x, s.y);
        if (button >= 0) Input::FeedButton(button, down);
        g_log.clear();
        Loop::Step(1 / 60.f);
        return g_log;
    }

    Camera* cam = nullptr;
};

TEST_F(PickingTest, EnterOverDownDragExitAndUpFollowThePointer) {
    Make<SphereCollider>("a", {0, 0, 0});
    Make<SphereCollider>("b", {2, 0, 0});
    Vector3 nowhere{-3, 3, 0};
    EXPECT_EQ(Frame(nowhere), Log{});
    EXPECT_EQ(Frame({0.1f, 0.1f, 0}), (Log{"a.Enter", "a.Over"}));
    EXPECT_EQ(Frame({0, 0, 0}), Log{"a.Over"});
    EXPECT_EQ(Frame({0, 0, 0}, 0, true), (Log{"a.Over", "a.Down"}));
    EXPECT_EQ(PointerPicking::pressed(), GameObject::Find("a"));
    EXPECT_EQ(Frame({0.2f, 0, 0}), (Log{"a.Over", "a.Drag"}));
    // Leaving with the button held: the press stays with a.
    EXPECT_EQ(Frame({2, 0, 0}), (Log{"a.Exit", "b.Enter", "b.Over", "a.Drag"}));
    // Released over b: the release goes to a, where the press began, and is no click.
    EXPECT_EQ(Frame({2, 0, 0}, 0, false), (Log{"b.Over", "a.Up"}));
    EXPECT_EQ(PointerPicking::pressed(), nullptr);
    // Pressed and released on the same object: a click too.
    Frame({2, 0, 0}, 0, true);
    EXPECT_EQ(Frame({2, 0, 0}, 0, false), (Log{"b.Over", "b.Up", "b.Click"}));
    EXPECT_EQ(Frame(nowhere), Log{"b.Exit"});
    // A press on nothing reports nothing, and neither does its release.
    EXPECT_EQ(Frame(nowhere, 0, true), Log{});
    EXPECT_EQ(Frame({0, 0, 0}, 0, false), (Log{"a.Enter", "a.Over"}));
}

TEST_F(PickingTest, OnlyThePrimaryButtonPresses) {
    Make<SphereCollider>("a", {0, 0, 0});
    Frame({0, 0, 0});
    EXPECT_EQ(Frame({0, 0, 0}, 1, true), Log{"a.Over"});
    EXPECT_EQ(Frame({0, 0, 0}, 1, false), Log{"a.Over"});
}

TEST_F(PickingTest, APressAndReleaseInOneFrameGiveDownThenUp) {
    Make<SphereCollider>("a", {0, 0, 0});
    Frame({0, 0, 0});
    Input::FeedButton(0, true);
    Input::FeedButton(0, false);
    EXPECT_EQ(Frame({0, 0, 0}), (Log{"a.Over", "a.Down", "a.Up", "a.Click"}));
}

TEST_F(PickingTest, TheNearestOfOverlappingCollidersIsPicked) {
    // Shapes of every kind stacked along the view; the one nearest the camera wins.
    struct Case {
        const char* expected;
        float sphereZ, boxZ, circleZ, box2dZ;
    };
    const std::vector<Case> cases{
        {"sphere", -2, 0, 1, 2},
        {"box", 0, -2, 1, 2},
        {"circle", 0, 1, -2, 2},
        {"box2d", 0, 1, 2, -2},
    };
    for (const Case& c : cases) {
        World::Reset();
        SetUp();
        Make<SphereCollider>("sphere", {0, 0, c.sphereZ});
        Make<BoxCollider>("box", {0, 0, c.boxZ});
        Make<CircleCollider2D>("circle", {0, 0, c.circleZ});
        Make<BoxCollider2D>("box2d", {0, 0, c.box2dZ});
        Log log = Frame({0, 0, 0});
        EXPECT_EQ(log, (Log{std::string(c.expected) + ".Enter", std::string(c.expected) + ".Over"}));
    }
}

TEST_F(PickingTest, ShapesFollowTheirTransformsAndSizes) {
    // Scaled, turned and offset shapes: hit inside, missed just outside.
    auto* box = Make<BoxCollider>("box", {0, 0, 0});
    box->size = {2, 1, 1};
    box->transform()->SetEulerAngles({0, 0, 90}); // now 1 wide and 2 tall
    auto* circle = Make<CircleCollider2D>("circle", {2, 0, 0});
    circle->radius = 0.25f;
    circle->offset = {0, 1};
    circle->transform()->SetLocalScale({2, 2, 1}); // radius 0.5 around (2, 2)
    struct Probe {
        Vector3 at;
        const char* hit; // null: nothing
    };
    const std::vector<Probe> probes{
        {{0, 0.9f, 0}, "box"},     {{0.6f, 0, 0}, nullptr}, {{0.4f, -0.9f, 0}, "box"},
        {{2, 2.45f, 0}, "circle"}, {{2, 0, 0}, nullptr},    {{2.6f, 2, 0}, nullptr},
    };
    for (const Probe& p : probes) {
        Vector3 s = cam->WorldToScreenPoint(p.at);
        Input::FeedPointer(s.x, s.y);
        Input::BeginFrame();
        GameObject* got = PointerPicking::Pick();
        if (p.hit) {
            ASSERT_NE(got, nullptr) << p.at.x << "," << p.at.y;
            EXPECT_EQ(got->name(), p.hit);
        } else {
            EXPECT_EQ(got, nullptr) << p.at.x << "," << p.at.y;
        }
    }
}

TEST_F(PickingTest, DisabledIgnoredAndCulledCollidersAreNotPicked) {
    auto* a = Make<SphereCollider>("a", {0, 0, 0});
    auto* b = Make<SphereCollider>("b", {0, 0, 1}); // behind a
    auto pick = [&] {
        Input::FeedPointer(540, 960);
        Input::BeginFrame();
        GameObject* g = PointerPicking::Pick();
        return g ? g->name() : std::string("-");
    };
    EXPECT_EQ(pick(), "a");
    a->SetEnabled(false);
    EXPECT_EQ(pick(), "b");
    a->SetEnabled(true);
    a->gameObject()->layer = Physics::IgnoreRaycastLayer;
    EXPECT_EQ(pick(), "b");
    a->gameObject()->layer = 5;
    cam->cullingMask = ~(1 << 5);
    EXPECT_EQ(pick(), "b");
    b->gameObject()->SetActive(false);
    EXPECT_EQ(pick(), "-");
    // Beyond the far plane is out of reach.
    cam->cullingMask = ~0;
    cam->farClipPlane = 9.0f;
    EXPECT_EQ(pick(), "-");
}

TEST_F(PickingTest, TheHighestDepthCameraWithAHitWins) {
    // A second camera looking at a different place, drawn over the first.
    auto* go = GameObject::Create("top");
    go->transform()->SetPosition({100, 0, -10});
    auto* top = go->AddComponent<Camera>();
    top->orthographic = true;
    top->depth = 1;
    Make<SphereCollider>("below", {0, 0, 0});
    GameObject* above = Make<SphereCollider>("above", {100, 0, 0})->gameObject();
    auto pick = [] {
        Input::FeedPointer(540, 960);
        Input::BeginFrame();
        GameObject* g = PointerPicking::Pick();
        return g ? g->name() : std::string("-");
    };
    EXPECT_EQ(pick(), "above");
    above->SetActive(false);
    EXPECT_EQ(pick(), "below"); // nothing on the top camera: the next one is asked
    top->depth = -1;
    above->SetActive(true);
    EXPECT_EQ(pick(), "below");
}

TEST_F(PickingTest, AReleaseAfterThePressedObjectWentAwayIsSafe) {
    Make<SphereCollider>("a", {0, 0, 0});
    Frame({0, 0, 0}, 0, true);
    Object::Destroy(GameObject::Find("a"));
    Loop::Step(1 / 60.f);
    EXPECT_EQ(Frame({0, 0, 0}, 0, false), Log{});
    EXPECT_EQ(PointerPicking::hovered(), nullptr);
}

TEST_F(PickingTest, AnObjectDeactivatedUnderThePointerStillGetsItsExitAndRelease) {
    Make<SphereCollider>("a", {0, 0, 0});
    Frame({0, 0, 0}, 0, true);
    GameObject::Find("a")->SetActive(false);
    EXPECT_EQ(Frame({0, 0, 0}), (Log{"a.Exit", "a.Drag"}));
    EXPECT_EQ(Frame({0, 0, 0}, 0, false), Log{"a.Up"});
}

TEST_F(PickingTest, PerspectiveCamerasPickThroughTheirRays) {
    cam->orthographic = false;
    cam->transform()->SetPosition({0, 5, -10});
    cam->transform()->LookAt({0, 0, 0});
    Make<SphereCollider>("near", {1, 0, -2});
    Make<BoxCollider>("far", {1, 0, 6});
    EXPECT_EQ(Frame({1, 0, -2}), (Log{"near.Enter", "near.Over"}));
    Vector3 s = cam->WorldToScreenPoint({1, 0, 6});
    Input::FeedPointer(s.x, s.y);
    Input::BeginFrame();
    ASSERT_NE(PointerPicking::Pick(), nullptr);
    EXPECT_EQ(PointerPicking::Pick()->name(), "far");
}

} // namespace
