// Cameras: screen and world conversions both ways for both projections, the matrices the
// renderer uses, viewports and the main camera.
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

// One tolerance covers all three components, so for a screen point it bounds pixels in x and y but
// world units of distance in z.
void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Scenes::CreateScene("s");
    }
    void TearDown() override {
        World::Reset();
        // The viewport test changes the resolution, and the other tests count on 1080 x 1920, so
        // the screen is reset as well as the world.
        Screen::Reset();
    }
    // Tests that loop over poses call this once per pose, and the earlier cameras stay in the
    // scene until TearDown. That does no harm there because each conversion is called on its own
    // camera rather than through Camera::main().
    Camera* MakeCamera(bool ortho, Vector3 pos, Vector3 euler) {
        auto* go = GameObject::Create("cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        return cam;
    }
};

struct Pose {
    bool ortho;
    Vector3 position;
    Vector3 euler;
    // Field of view in degrees for a perspective pose, half the view height in world units for an
    // orthographic one; ortho decides which camera field receives it.
    float fovOrSize;
};

// Both projections appear unrotated, where the results are easy to work out by hand, and turned
// about several axes, where a wrong rotation order or sign would show.
const std::vector<Pose> kPoses{
    {false, {0, 0, -10}, {0, 0, 0}, 60},          {false, {3.5f, 2.0f, -12.0f}, {12, -25, 0}, 45},
    {false, {-1, 8, 4}, {70, 190, 15}, 75},       {true, {0, 0, -10}, {0, 0, 0}, 5},
    {true, {4.5f, 7.25f, -20}, {0, 0, 0}, 11.5f}, {true, {2, -3, 1}, {30, 45, 10}, 3},
};

// x and y are pixels on a 1080 x 1920 screen and z is the distance along the camera's forward
// axis. The last point lies outside the screen on purpose: conversions must extrapolate, not
// clamp.
const std::vector<Vector3> kScreenPoints{{540, 960, 10},        {0, 0, 1},      {1080, 1920, 25},
                                         {123.5f, 1777.25f, 4}, {1000, 33, 60}, {-200, 2500, 7}};

TEST_F(CameraTest, ScreenToWorldAndBackAreInversesForBothProjections) {
    for (const Pose& p : kPoses) {
        Camera* cam = MakeCamera(p.ortho, p.position, p.euler);
        if (p.ortho)
            cam->orthographicSize = p.fovOrSize;
        else
            cam->fieldOfView = p.fovOrSize;
        for (Vector3 s : kScreenPoints) {
            Vector3 w = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(w), s, 2e-3f, "screen -> world -> screen");
            // Starting from a world point checks the other direction with a tolerance in world
            // units, where the check above is in pixels.
            Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
            ExpectNear(back, w, 1e-3f, "world -> screen -> world");
            // The viewport form agrees with the screen form.
            ExpectNear(cam->ViewportToWorldPoint(cam->ScreenToViewportPoint(s)), w, 1e-3f, "viewport");
        }
    }
}

TEST_F(CameraTest, TheScreenCentreLiesOnTheCameraAxis) {
    for (const Pose& p : kPoses) {
        Camera* cam = MakeCamera(p.ortho, p.position, p.euler);
        Transform* t = cam->transform();
        for (float d : {0.5f, 3.0f, 40.0f}) {
            // (540, 960) is half of 1080 x 1920. The point must lie exactly d along forward, which
            // also fixes z as depth along the axis.
            ExpectNear(cam->ScreenToWorldPoint({540, 960, d}), t->position() + t->forward() * d, 1e-3f,
                       "centre");
            ExpectNear(cam->WorldToScreenPoint(t->position() + t->forward() * d), {540, 960, d}, 1e-2f,
                       "axis");
        }
    }
}

TEST_F(CameraTest, KnownProjectionsReachTheScreenEdges) {
    // Perspective, looking down +Z from z = -10: at distance d the top edge is d * tan(fov / 2) up.
    Camera* persp = MakeCamera(false, {0, 0, -10}, {0, 0, 0});
    persp->fieldOfView = 60;
    float d = 10;
    // Half the view height at distance 10 is 10 * tan(30°), about 5.77; times the aspect of 0.5625
    // it gives a half width of about 3.25.
    float half = d * std::tan(30.0f * Mathf::Deg2Rad);
    float aspect = 1080.0f / 1920.0f;
    EXPECT_FLOAT_EQ(persp->aspect(), aspect);
    ExpectNear(persp->WorldToScreenPoint({0, half, 0}), {540, 1920, d}, 1e-2f, "top edge");
    ExpectNear(persp->WorldToScreenPoint({half * aspect, 0, 0}), {1080, 960, d}, 1e-2f, "right edge");
    ExpectNear(persp->WorldToScreenPoint({-half * aspect, -half, 0}), {0, 0, d}, 1e-2f, "bottom-left");
    // Twice as far, the same world offset sits half as far from the centre.
    ExpectNear(persp->WorldToScreenPoint({0, half, 10}), {540, 960 + 480, 2 * d}, 1e-2f, "perspective");

    // Orthographic: the size is half the view height, whatever the distance.
    Camera* ortho = MakeCamera(true, {1, 2, -10}, {0, 0, 0});
    ortho->orthographicSize = 4;
    // Only the returned z may change with depth. The camera sits at (1, 2), so y = 2 + 4 = 6 is
    // the top edge at both distances.
    for (float z : {0.0f, 25.0f}) {
        ExpectNear(ortho->WorldToScreenPoint({1, 6, z}), {540, 1920, z + 10}, 1e-2f, "ortho top");
        ExpectNear(ortho->WorldToScreenPoint({1 + 4 * aspect, 2, z}), {1080, 960, z + 10}, 1e-2f,
                   "ortho right");
    }
    // The camera's own turn shows on screen: rolled 90 degrees, its right points up the world,
    // so a point above it shows to the right of the centre.
    Camera* rolled = MakeCamera(true, {0, 0, -10}, {0, 0, 90});
    rolled->orthographicSize = 4;
    // Size 4 shows 8 world units over 1920 pixels, 240 pixels per unit, so one unit up lands at x
    // = 540 + 240 = 780.
    ExpectNear(rolled->WorldToScreenPoint({0, 1, 0}), {540 + 1920 / 8.0f, 960, 10}, 1e-2f, "rolled");
}

TEST_F(CameraTest, MatricesMapWorldPointsToTheSameViewportPoints) {
    for (const Pose& p : kPoses) {
        Camera* cam = MakeCamera(p.ortho, p.position, p.euler);
        // The point is multiplied on the right, so the view matrix applies first and the
        // projection second; swapping the factors would break the match.
        Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (Vector3 s : kScreenPoints) {
            Vector3 w = cam->ScreenToWorldPoint(s);
            Vector3 ndc = vp.MultiplyPoint(w);
            Vector3 v = cam->WorldToViewportPoint(w);
            // Normalized coordinates run from -1 to 1 and viewport coordinates from 0 to 1, hence
            // the shift and halving: -1 gives 0, 0 gives 0.5 and 1 gives 1.
            EXPECT_NEAR((ndc.x + 1) * 0.5f, v.x, 1e-4f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f, v.y, 1e-4f);
            ExpectNear(
                cam->cameraToWorldMatrix().MultiplyPoint3x4(cam->worldToCameraMatrix().MultiplyPoint3x4(w)),
                w, 1e-3f, "camera space");
        }
        // Depth runs from -1 on the near plane to 1 on the far plane.
        Transform* t = cam->transform();
        EXPECT_NEAR(vp.MultiplyPoint(t->position() + t->forward() * cam->nearClipPlane).z, -1, 1e-3f);
        EXPECT_NEAR(vp.MultiplyPoint(t->position() + t->forward() * cam->farClipPlane).z, 1, 1e-3f);
    }
}

TEST_F(CameraTest, RaysThroughAScreenPointPassThroughItsWorldPoints) {
    for (const Pose& p : kPoses) {
        Camera* cam = MakeCamera(p.ortho, p.position, p.euler);
        for (Vector3 s : kScreenPoints) {
            Ray ray = cam->ScreenPointToRay(s);
            EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
            // The ray starts on the near plane, not at the camera's position. For an orthographic
            // camera the origin therefore moves with the screen point.
            ExpectNear(ray.origin, cam->ScreenToWorldPoint({s.x, s.y, cam->nearClipPlane}), 1e-3f, "origin");
            Vector3 far = cam->ScreenToWorldPoint({s.x, s.y, 50});
            Vector3 toFar = far - ray.origin;
            // The far point lies on the ray: no sideways offset.
            Vector3 off = toFar - ray.direction * Vector3::Dot(toFar, ray.direction);
            // Taking away the part of toFar along the unit direction leaves its distance from the
            // line; the next check rules out a ray that points backwards.
            EXPECT_LT(off.magnitude(), 1e-2f);
            EXPECT_GT(Vector3::Dot(toFar, ray.direction), 0);
        }
    }
}

TEST_F(CameraTest, ViewportRectPlacesTheCameraOnPartOfTheScreen) {
    Camera* cam = MakeCamera(true, {0, 0, -10}, {0, 0, 0});
    cam->rect = {0.5f, 0.25f, 0.5f, 0.5f};
    Rect pr = cam->pixelRect();
    // Fractions of 1080 x 1920: x = 0.5 * 1080, y = 0.25 * 1920, then half of each for the width
    // and height.
    EXPECT_EQ(pr, (Rect{540, 480, 540, 960}));
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
    // The camera axis now meets the middle of the pixel rect, 540 + 270 = 810 and 480 + 480 = 960,
    // not the middle of the screen.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {810, 960, 10}, 1e-2f, "viewport centre");
    // The size is left at its default here, and the expected y of 5 at the rect's top edge relies
    // on that default being 5.
    ExpectNear(cam->ScreenToWorldPoint({810, 960 + 480, 10}), {0, 5, 0}, 1e-4f, "viewport top");
    // An explicit aspect overrides the rect's; resetting follows the rect again.
    cam->SetAspect(2.0f);
    // Half height 5 times aspect 2 makes the half width 10, so x = 10 falls on the rect's right
    // edge, 540 + 540 = 1080.
    ExpectNear(cam->WorldToScreenPoint({10, 0, 0}), {1080, 960, 10}, 1e-2f, "forced aspect");
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
    // The screen size follows the window.
    Screen::SetResolution(2000, 1000);
    EXPECT_EQ(cam->pixelRect(), (Rect{1000, 250, 1000, 500}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndAllCamerasSkipDisabledOnes) {
    Camera* a = MakeCamera(false, {}, {});
    Camera* b = MakeCamera(false, {}, {});
    Camera* c = MakeCamera(true, {}, {});
    // Three enabled cameras exist but none carries the tag, so there is no fallback to an untagged
    // one.
    EXPECT_EQ(Camera::main(), nullptr);
    b->gameObject()->SetTag("MainCamera");
    c->gameObject()->SetTag("MainCamera");
    // Both b and c qualify now; b was created and tagged before c.
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    c->gameObject()->SetActive(false);
    // One tagged camera is disabled and the other sits on an inactive object, and either is enough
    // to rule it out. The untagged a still counts in allCameras.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{a});
    b->SetEnabled(true);
    a->depth = 3;
    b->depth = -1;
    // Lowest depth first: b at -1 comes before a at 3, the reverse of creation order. c is left
    // out because its object is still inactive.
    EXPECT_EQ(Camera::CamerasByDepth(), (std::vector<Camera*>{b, a}));
    Object::Destroy(b->gameObject());
    // The count is read only after a step, so the test does not require Destroy to take effect at
    // once. Just a remains, as c is inactive.
    Loop::Step(1 / 60.f);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

} // namespace
