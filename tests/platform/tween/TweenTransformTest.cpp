// Transform shortcuts driven by the engine's frame loop: positions, scale, rotations the
// shortest way, kill by target, destroyed targets, scaled and unscaled time, update phases.
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "platform/FreshEngine.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tweening;
using Engine::GameObject;
using Engine::Loop;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

namespace {

// Gives each test a new engine state, tween system and scene. The tests step frames by hand, and
// their arithmetic counts 60 frames to a second.
class TweenTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Tweens::Init();
        Engine::Scenes::CreateScene("tweens");
    }
    void TearDown() override {
        // Tweens go first, before the world that holds their targets is reset. Time is reset as
        // well because the slow-motion test ends with timeScale at 0, which must not carry over.
        Tweens::Clear();
        Engine::World::Reset();
        Engine::Time::Reset();
    }
    static Transform* Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
    // An eps of 0 asks for exact equality, which the tests use where a tween must land on its end
    // value itself.
    static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
    // Degrees between a rotation and the one given by Euler angles.
    static float AngleTo(Quaternion q, Vector3 euler) {
        // Compares orientations, not Euler components, so 730 and 10 degrees about z count as the
        // same.
        return Quaternion::Angle(q, Quaternion::Euler(euler));
    }
};

} // namespace

TEST_F(TweenTransformTest, TheFrameLoopMovesTweens) {
    Transform* t = Make("a");
    DOLocalMove(t, {2, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // 30 frames are half of the one-second tween, and the linear ease makes that half of the
    // distance: x = 1.
    Loop::StepFrames(30);
    ExpectNear(t->localPosition(), {1, 0, 0});
    // 70 frames in all run past the 60 needed. The end must be met exactly, with no overshoot from
    // the surplus time, and the finished tween must leave the active count.
    Loop::StepFrames(40);
    ExpectNear(t->localPosition(), {2, 0, 0}, 0);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTransformTest, WorldMovesGoThroughTheParent) {
    Transform* parent = Make("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = Make("child", parent);
    DOMove(child, {12, 4, 0}, 0.5f);
    Loop::StepFrames(40);
    ExpectNear(child->position(), {12, 4, 0});
    // The world target is converted through the parent's offset and scale: (12 - 10) / 2 = 1 and 4
    // / 2 = 2.
    ExpectNear(child->localPosition(), {1, 2, 0});
}

TEST_F(TweenTransformTest, SingleAxisTweensCompose) {
    Transform* t = Make("a");
    // Both moves act on localPosition at once, so each must write its own axis only. The x tween
    // ends at frame 30 while y runs on to frame 60, and x has to keep its 3 through that second
    // half.
    DOLocalMoveX(t, 3, 0.5f);
    DOLocalMoveY(t, -2, 1.0f);
    DOScaleZ(t, 4, 0.5f);
    Loop::StepFrames(70);
    ExpectNear(t->localPosition(), {3, -2, 0});
    ExpectNear(t->localScale(), {1, 1, 4});
    // A single number sets all three axes, so z comes down from 4 while x and y go up from 1.
    DOScale(t, 2.0f, 0.25f);
    Loop::StepFrames(20);
    ExpectNear(t->localScale(), {2, 2, 2});
}

TEST_F(TweenTransformTest, RotationsTakeTheShortestWayUnlessTold) {
    // The orientation halfway is what tells the modes apart, since different ways round can end in
    // the same orientation.
    struct Case {
        Vector3 from, to;
        RotateMode mode;
        Vector3 halfway;
    };
    // In the first case the short way is 20 degrees through 0; the long way would be at 180
    // halfway. FastBeyond360 keeps all 540 degrees and so stands at 270 halfway, where the short
    // way to the same orientation would be at 90.
    const Case cases[] = {
        {{0, 0, 350}, {0, 0, 10}, RotateMode::Fast, {0, 0, 0}}, // through 0, not around
        {{0, 0, 0}, {0, 0, 180}, RotateMode::Fast, {0, 0, 90}}, // exactly 180 keeps its sign
        {{0, 0, 0}, {0, 0, -90}, RotateMode::Fast, {0, 0, -45}},
        {{0, 0, 10}, {0, 0, 730}, RotateMode::Fast, {0, 0, 10}},          // 730 is 10
        {{0, 0, 0}, {0, 0, 540}, RotateMode::FastBeyond360, {0, 0, 270}}, // as given
        {{0, 30, 0}, {0, 0, 90}, RotateMode::LocalAxisAdd, {0, 30, 45}},
    };
    for (const Case& c : cases) {
        // Drops the tweens of the case before; each case also gets its own object.
        Tweens::Clear();
        Transform* t = Make("r");
        t->SetLocalEulerAngles(c.from);
        DOLocalRotate(t, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
        Loop::StepFrames(30);
        EXPECT_LT(AngleTo(t->localRotation(), c.halfway), 0.05f) << c.to.z;
        Loop::StepFrames(40);
        // LocalAxisAdd takes c.to as an amount to add, so the end is the 30 degrees about y that
        // it started with plus 90 about z. The other modes end at c.to.
        Vector3 end = c.mode == RotateMode::LocalAxisAdd ? Vector3{0, 30, 90} : c.to;
        EXPECT_LT(AngleTo(t->localRotation(), end), 0.05f) << c.to.z;
    }
}

TEST_F(TweenTransformTest, WorldAxisAddTurnsAboutTheParentsAxes) {
    Transform* t = Make("r");
    t->SetLocalEulerAngles({0, 90, 0});
    DOLocalRotate(t, {90, 0, 0}, 1.0f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    Loop::StepFrames(70);
    // The added turn stands on the left of the product, which applies it about the parent's axes.
    // With the factors swapped it would be about the object's own axes. The two results are 120
    // degrees apart here, so the second check rules out a mix-up.
    const Quaternion expected = Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), expected), 0.05f);
    EXPECT_GT(
        Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)),
        1.0f);
}

TEST_F(TweenTransformTest, RelativeRotationsAddTheGivenAngles) {
    Transform* t = Make("r");
    t->SetLocalEulerAngles({0, 0, 300});
    // The end is 300 + 120 = 420 degrees, so halfway is 360, the same orientation as 0. Taken as
    // an absolute target, 120 would not pass through 0 at half time.
    DOLocalRotate(t, {0, 0, 120}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Loop::StepFrames(30);
    EXPECT_LT(AngleTo(t->localRotation(), {0, 0, 0}), 0.05f);
}

TEST_F(TweenTransformTest, QuaternionRotationsAreSpherical) {
    Transform* t = Make("q");
    DOLocalRotateQuaternion(t, Quaternion::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    // Half the time of a linear 90-degree turn about y has to show 45 degrees about the same axis.
    Loop::StepFrames(30);
    EXPECT_LT(AngleTo(t->localRotation(), {0, 45, 0}), 0.05f);
}

TEST_F(TweenTransformTest, KillByTargetFindsTheShortcutsOfThatObjectOnly) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    DOLocalMove(a, {1, 0, 0}, 1);
    DOScale(a, 2.0f, 1);
    TweenHandle other = DOScale(b, 2.0f, 1);
    // Only 6 of 60 frames, so all three tweens are still under way when they are killed.
    Loop::StepFrames(6);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(DOKill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(other.IsActive());
    // Passing true completes the tween before killing it: the scale jumps to exactly 2 although a
    // tenth of the time has passed.
    EXPECT_EQ(DOKill(b, true), 1);
    ExpectNear(b->localScale(), {2, 2, 2}, 0);
    // Any component or object works as a target too.
    ToProperty<&Transform::localScale, &Transform::SetLocalScale>(a, Vector3{3, 3, 3}, 1.0f);
    // The two earlier tweens on this object are gone, so the count is 1. The property tween is
    // found by the object it was given, without a SetTarget call.
    EXPECT_EQ(DOKill(a), 1);
}

TEST_F(TweenTransformTest, ADestroyedTargetsTweensDieWithoutCallingBack) {
    Transform* t = Make("doomed");
    int updates = 0, completes = 0, kills = 0;
    // The callbacks refer to the local counters, so they may only run while this test body does.
    TweenHandle h = DOLocalMove(t, {5, 0, 0}, 1.0f)
                        .OnUpdate([&] { ++updates; })
                        .OnComplete([&] { ++completes; })
                        .OnKill([&] { ++kills; });
    Loop::StepFrames(3);
    Engine::Object::Destroy(t->gameObject());
    Loop::StepFrames(1); // the object goes at the end of this frame
    // Read after the frame that removes the object, because the tween may still update during that
    // frame. The 90 frames that follow exceed the tween's whole length, so a surviving tween would
    // show up as an update or a completion.
    const int seen = updates;
    EXPECT_FALSE(h.IsActive());
    Loop::StepFrames(90);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completes, 0);
    // Losing the target is not reported as a kill either, so clean-up placed in OnKill does not
    // run in this case.
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTransformTest, ASequenceOutlivesANestedTweensTarget) {
    Transform* keep = Make("keep");
    Transform* doomed = Make("doomed");
    int done = 0;
    // Both moves start together, and the longer one makes the sequence last 1 s.
    SequenceHandle s = Tweens::Sequence()
                           .Append(DOLocalMoveX(doomed, 1, 0.5f))
                           .Join(DOLocalMoveX(keep, 1, 1))
                           .OnComplete([&] { ++done; });
    Loop::StepFrames(6);
    // Destroyed at once, 0.1 s into a move of 0.5 s. The sequence must still run its full length,
    // finish the other move and complete once.
    Engine::Object::DestroyImmediate(doomed->gameObject());
    Loop::StepFrames(70);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(keep->localPosition().x, 1, 1e-5);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTransformTest, SlowMotionSlowsScaledTweensOnly) {
    Transform* t = Make("a");
    DOLocalMoveX(t, 1, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time; the move above stays on scaled time.
    DOScaleX(t, 2, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Engine::Time::timeScale = 0.25f;
    // Half a real second is 0.5 * 0.25 = 0.125 s of scaled time. The move reaches 0.125 while the
    // scale is halfway from 1 to 2.
    Loop::StepFrames(30);
    EXPECT_NEAR(t->localPosition().x, 0.125f, 1e-4);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4);
    Engine::Time::timeScale = 0.0f; // paused game: UI tweens on real time carry on
    Loop::StepFrames(30);
    EXPECT_NEAR(t->localPosition().x, 0.125f, 1e-4);
    EXPECT_NEAR(t->localScale().x, 2.0f, 1e-4);
}

TEST_F(TweenTransformTest, LateAndFixedTweensMoveInTheirOwnPhases) {
    Transform* late = Make("late");
    Transform* fixed = Make("fixed");
    DOLocalMoveX(late, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
    DOLocalMoveX(fixed, 1, 2.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Loop::StepFrames(30);
    EXPECT_NEAR(late->localPosition().x, 0.5f, 1e-4);
    // 0.5 s of 2 s gives 0.25. One fixed step moves 0.02 / 2 = 0.01, so the tolerance allows for
    // being a single step off.
    EXPECT_NEAR(fixed->localPosition().x, 0.25f, 0.011f); // in whole fixed steps of 0.02 s
}

TEST_F(TweenTransformTest, PunchShakeJumpAndPathShortcutsEndWhereTheyShould) {
    // A fixed seed makes the shake the same on each run, so the check for movement cannot depend
    // on luck.
    Tweens::SetRandomSeed(5);
    Transform* t = Make("a");
    t->SetLocalPosition({1, 1, 0});
    DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.3f, 3, 1.0f);
    DOShakePosition(t, 0.5f, 0.3f);
    bool moved = false;
    // Looks in the middle of the 0.3 s shake. Without this, a shake that did nothing would pass
    // the end checks below.
    Loop::StepFrames(10);
    moved = (t->localPosition() - Vector3{1, 1, 0}).magnitude() > 1e-3f;
    EXPECT_TRUE(moved);
    Loop::StepFrames(30);
    ExpectNear(t->localScale(), {1, 1, 1});
    ExpectNear(t->localPosition(), {1, 1, 0});
    // A duration of zero gives back a handle that is not active.
    EXPECT_FALSE(DOPunchPosition(t, {1, 0, 0}, 0.0f).IsActive());

    DOJump(t, {4, 1, 0}, 2.0f, 1, 0.5f);
    Loop::StepFrames(40);
    ExpectNear(t->position(), {4, 1, 0});

    // The path lists only the points to visit; the object sets out from where the jump left it,
    // {4, 1, 0}.
    const std::vector<Vector3> path = {{5, 2, 0}, {6, 1, 1}};
    DOPath(t, path, 0.5f);
    Loop::StepFrames(40);
    ExpectNear(t->position(), {6, 1, 1});
    DOShakeRotation(t, 0.25f);
    Loop::StepFrames(20);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0.05f);
}

TEST_F(TweenTransformTest, OtherComponentsGetOneLineShortcuts) {
    using Engine::RectTransform;
    using Engine::Vector2;
    // The cast holds because CreateWith<RectTransform> gives the object a RectTransform as its
    // transform.
    auto* r = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("ui")->transform());
    // These build the getter and setter for the generic tweens. Both keep a plain pointer, so the
    // object must outlive the tweens that use them.
    auto anchorPos = [](RectTransform* rt) { return [rt] { return rt->anchoredPosition(); }; };
    auto setAnchorPos = [](RectTransform* rt) { return [rt](Vector2 v) { rt->SetAnchoredPosition(v); }; };

    ToProperty<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(r, Vector2{100, -50},
                                                                                      0.5f);
    Loop::StepFrames(40);
    EXPECT_EQ(r->anchoredPosition(), (Vector2{100, -50}));

    ToPropertyAxis<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(r, 0.0f, Axis::Y,
                                                                                          0.5f);
    // Punch sees only two functions and no object, so SetTarget is what lets DOKill(r) find it.
    // Together with the axis tween above that makes 2.
    Punch(anchorPos(r), setAnchorPos(r), {20, 0, 0}, 0.5f).SetTarget(r);
    EXPECT_EQ(DOKill(r), 2);

    Jump(anchorPos(r), setAnchorPos(r), Vector2{0, 0}, 80.0f, 2, 0.5f, false, JumpProgress::Jump)
        .SetTarget(r);
    Loop::StepFrames(40);
    EXPECT_NEAR(r->anchoredPosition().x, 0, 1e-3);
    EXPECT_NEAR(r->anchoredPosition().y, 0, 1e-3);
}
