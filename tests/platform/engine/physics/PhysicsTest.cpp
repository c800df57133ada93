/*
 * Exercises 2D rigid bodies through the engine's own loop: falling and landing, impulses, and a
 * hinge between a kinematic and a dynamic body. Each test starts from a fresh engine with a new
 * scene, builds its bodies with Box, advances time with Loop::StepSeconds and then reads the
 * outcome back from the transforms.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Scenes::CreateScene("s");
    }
    void TearDown() override { World::Reset(); }

    Rigidbody2D* Box(const char* name, Vector3 at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* go = GameObject::Create(name);
        // Kept inactive while it is assembled, so that position, collider size and body type are
        // all set before the object becomes active.
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        go->SetActive(true);
        return rb;
    }
};

TEST_F(PhysicsTest, BodiesFallUnderGravityKeepTheirDepthAndLandOnStaticGround) {
    auto* ground = Box("ground", {0, -2, 0}, RigidbodyType2D::Static);
    ground->GetComponent<BoxCollider2D>()->size = {20, 1};
    // The size changed after Box had already activated the object, so the body is rebuilt to take
    // up the new collider.
    ground->Rebuild();
    auto* b = Box("box", {0, 2, 3.5f});
    Loop::StepSeconds(0.5f);
    EXPECT_LT(b->transform()->position().y, 1.0f);
    EXPECT_FLOAT_EQ(b->transform()->position().z, 3.5f);
    Loop::StepSeconds(3.0f);
    EXPECT_NEAR(b->transform()->position().y, -1.25f, 0.05f); // resting on the ground's top at -1.5
}

TEST_F(PhysicsTest, AnImpulseMovesTheBodyInItsDirection) {
    Physics2D::SetGravity({0, 0});
    auto* b = Box("box", {0, 0, 0});
    b->AddForce({-3, 1}, ForceMode2D::Impulse);
    Loop::StepSeconds(0.5f);
    Vector3 p = b->transform()->position();
    EXPECT_LT(p.x, -0.5f);
    EXPECT_GT(p.y, 0.1f);
    // With gravity off, the path must keep the impulse's own slope, 1 / -3.
    EXPECT_NEAR(p.y / p.x, -1.0f / 3.0f, 0.05f);
    b->ZeroVelocities();
    Vector3 stopped = b->transform()->position();
    Loop::StepSeconds(0.5f);
    EXPECT_NEAR(b->transform()->position().x, stopped.x, 1e-4f);
    // Gravity is set through a static call rather than on this test's body, so the usual value is
    // put back at the end.
    Physics2D::SetGravity({0, -9.81f});
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirObjectAndHingesHoldPartsTogether) {
    auto* torso = Box("torso", {0, 0, 0}, RigidbodyType2D::Kinematic);
    auto* arm = Box("arm", {0.5f, 0, 0});
    auto* hinge = arm->gameObject()->AddComponent<HingeJoint2D>();
    hinge->connectedBody = Ref<Rigidbody2D>(torso);
    // In world space the pin is at 0.5 - 0.25 = 0.25, the right edge of the 0.5 wide torso, which
    // leaves the arm's centre 0.25 from it.
    hinge->anchor = {-0.25f, 0};
    hinge->Rebuild();
    Loop::StepSeconds(1.0f);
    // The arm swings down but stays pinned at the torso's edge.
    Vector3 a = arm->transform()->position();
    EXPECT_NEAR(Vector2::Distance(Vector2(a), {0.25f, 0}), 0.25f, 0.03f);
    EXPECT_LT(a.y, -0.1f);
    torso->transform()->SetPosition({2, 0, 0});
    Loop::StepSeconds(1.0f);
    EXPECT_GT(arm->transform()->position().x, 1.5f);
    torso->SetKinematic(false);
    EXPECT_FALSE(torso->isKinematic());
}

} // namespace
