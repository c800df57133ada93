// Clips, the named-clip player and the animation controller.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Messages received by any EventSink, in order of arrival. The fixture empties the list before
// each of its tests.
std::vector<std::string> g_events;

// Sits on the animated object and records clip events, which arrive as messages. An event with the
// argument 3 received in frame 12 becomes "HitOpponent@12:3".
class EventSink : public Component {
public:
    bool ReceiveMessage(MessageId id, const MessageArg& a) override {
        // Only an int argument is written out, so an event without one ends after the frame
        // number.
        g_events.push_back(id.name() + "@" + std::to_string(Time::frameCount) +
                           (std::holds_alternative<int>(a) ? ":" + std::to_string(std::get<int>(a)) : ""));
        return true;
    }
};

// Moves x from 0 to 10 over `length` seconds, so the position tells how far the clip has run: x =
// 5 is halfway. The length is not set directly; it follows from the last key, as the player test
// confirms.
ClipPtr MoveClip(const std::string& name, float length, WrapMode wrap) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->wrapMode = wrap;
    c->Curve("", AnimProperty::PositionX, AnimationCurve::Linear({{0, 0}, {length, 10}}));
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        g_events.clear();
        Scenes::CreateScene("s");
    }
    // Clears the world so that objects and components of one test do not reach the next.
    void TearDown() override { World::Reset(); }
};

TEST(AnimationCurveTest, LinearSmoothAndStepCurves) {
    // Outside its keys a curve holds the nearest end value, as the checks at -1 and 3 show.
    auto lin = AnimationCurve::Linear({{0, 0}, {1, 10}, {2, 0}});
    EXPECT_FLOAT_EQ(lin.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(lin.Evaluate(1.5f), 5);
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(lin.Evaluate(3), 0);
    auto smooth = AnimationCurve::Smooth({{0, 0}, {1, 1}});
    EXPECT_LT(smooth.Evaluate(0.25f), 0.25f); // eases in with flat end tangents
    // With flat tangents the curve is 3t² - 2t³, about 0.16 at a quarter and exactly 0.5 in the
    // middle.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    auto steps = AnimationCurve::Steps({{0, 0}, {1, 1}});
    // A step holds the old value right up to the next key and takes the new one at the key's own
    // time.
    EXPECT_FLOAT_EQ(steps.Evaluate(0.99f), 0);
    EXPECT_FLOAT_EQ(steps.Evaluate(1), 1);
}

TEST(AnimationClipTest, WrapModes) {
    EXPECT_FLOAT_EQ(AnimationClip::WrapTime(2.5f, 1, WrapMode::Loop), 0.5f);
    // At 1.25 the clip is a quarter of the way back, hence 0.75.
    EXPECT_FLOAT_EQ(AnimationClip::WrapTime(1.25f, 1, WrapMode::PingPong), 0.75f);
    EXPECT_FLOAT_EQ(AnimationClip::WrapTime(5, 1, WrapMode::ClampForever), 1);
    EXPECT_FLOAT_EQ(AnimationClip::WrapTime(5, 1, WrapMode::Once), 1);
}

TEST(AnimationClipTest, EventsBetweenWrapAroundLoops) {
    AnimationClip c;
    c.wrapMode = WrapMode::Loop;
    c.length = 1;
    c.Event(0.25f, "A").Event(0.75f, "B");
    std::vector<const AnimationEvent*> out;
    // The range is given in running time, not wrapped: 1.3 lies in the second cycle, where A falls
    // at 1.25. Results come in order of time, although A was added first.
    c.EventsBetween(0.5f, 1.3f, false, out); // B, then A of the next cycle
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->functionName, "B");
    EXPECT_EQ(out[1]->functionName, "A");
}

TEST_F(AnimationTest, PlayerSamplesStopsAtTheEndOfAOnceClipAndReportsPlaying) {
    auto* go = GameObject::Create("x");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(MoveClip("Show", 0.5f, WrapMode::Once));
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_TRUE(anim->Play("Show", PlayMode::StopAll));
    EXPECT_TRUE(anim->IsPlaying("Show"));
    Loop::StepSeconds(0.25f);
    // The clip moves 20 units a second, so the tolerance of 0.5 allows for 0.025 s of clip time.
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 0.5f);
    // The total of 0.55 s is past the clip's 0.5 s, so it has stopped by itself.
    Loop::StepSeconds(0.3f);
    EXPECT_FALSE(anim->IsPlaying("Show"));
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10); // the last frame is kept
    EXPECT_FLOAT_EQ(anim->GetClip("Show")->length, 0.5f);
}

TEST_F(AnimationTest, PlayerQueueAndCrossFade) {
    auto* go = GameObject::Create("x");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(MoveClip("A", 0.2f, WrapMode::Once));
    auto b = std::make_shared<AnimationClip>();
    b->name = "B";
    // B holds y at 1 and leaves x to A, and it is 1 s long.
    b->Curve("", AnimProperty::PositionY, AnimationCurve::Linear({{0, 1}, {1, 1}}));
    anim->AddClip(b);
    anim->Play("A");
    anim->PlayQueued("B");
    EXPECT_FALSE(anim->IsPlaying("B"));
    // A ends at 0.2 s and the queued B takes over without another call.
    Loop::StepSeconds(0.3f);
    EXPECT_TRUE(anim->IsPlaying("B"));
    EXPECT_FALSE(anim->IsPlaying("A"));
    anim->CrossFade("A", 0.5f);
    Loop::StepSeconds(0.1f);
    EXPECT_TRUE(anim->IsPlaying("A"));
    EXPECT_TRUE(anim->IsPlaying("B")); // still fading out
    // The 0.5 s fade is over after 0.7 s. B has then run for about 0.8 s of its 1 s, so it was the
    // fade that stopped it, not its own end.
    Loop::StepSeconds(0.6f);
    EXPECT_FALSE(anim->IsPlaying("B"));
}

TEST_F(AnimationTest, PlayerEventsFireOnceAtTheirTimeAndScaledTimeSlowsThem) {
    auto* go = GameObject::Create("x");
    go->AddComponent<EventSink>();
    auto* anim = go->AddComponent<Animation>();
    auto c = MoveClip("Hit", 1.0f, WrapMode::Once);
    c->Event(0.5f, "HitOpponent", 3);
    anim->AddClip(c);
    anim->Play("Hit");
    Time::timeScale = 0.5f;
    // StepSeconds counts unscaled time, so the event at 0.5 s is still ahead.
    Loop::StepSeconds(0.9f); // 0.45 s of clip time
    EXPECT_TRUE(g_events.empty());
    // Now 1.1 s at half speed make 0.55 s of clip time, just past the event.
    Loop::StepSeconds(0.2f);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_NE(g_events[0].find("HitOpponent@"), std::string::npos);
    EXPECT_NE(g_events[0].find(":3"), std::string::npos);
    // This runs well past the end of the clip, and the event must not fire again.
    Loop::StepSeconds(2.0f);
    EXPECT_EQ(g_events.size(), 1u);
}

// Builds the controller shared by the tests below: a looping idle, an attack state with two clips,
// and a hit reaction. No transition leads into the attack state, so a test enters it with Play.
std::shared_ptr<AnimatorController> FighterLikeController() {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->Bool("Attack").Float("AttackType").Trigger("Hit").Float("Speed");
    auto& base = ctl->Layer("Base");
    auto idle = MoveClip("idle", 1, WrapMode::Loop);
    auto punch = MoveClip("punch", 0.5f, WrapMode::Once);
    // The punch hits at 0.25 s and the kick at 0.3 s. That gap lets a test tell from the event's
    // time which clip ran.
    punch->Event(0.25f, "HitOpponent").Event(0.5f, "AnimationEnd");
    auto kick = MoveClip("kick", 0.5f, WrapMode::Once);
    kick->Event(0.3f, "HitOpponent").Event(0.5f, "AnimationEnd");
    auto hit = MoveClip("hit", 0.3f, WrapMode::Once);
    base.states.push_back({"Idle", idle, {}, {}, 1, {}});
    // This state has no clip of its own; the parameter AttackType picks one, 0 for the punch and 1
    // for the kick.
    AnimatorState pool{"AttackPool0", nullptr, "AttackType", {{0, punch}, {1, kick}}, 1, {}};
    base.states.push_back(pool);
    base.states.push_back({"GetHit", hit, {}, {}, 1, {}});
    base.defaultState = "Idle";
    // "Any" stands for whichever state is current, so the trigger can interrupt the idle as well
    // as an attack.
    base.transitions.push_back(
        {"Any", "GetHit", {{"Hit", ConditionMode::If, 0}}, false, 1, 0, true, 0, false});
    // With no condition to meet, the return to Idle depends on the hit clip having played out.
    base.transitions.push_back({"GetHit", "Idle", {}, true, 1.0f, 0.1f, true, 0, false});
    return ctl;
}

TEST_F(AnimationTest, ControllerPicksTheClipByParameterAndFiresItsEvents) {
    auto* go = GameObject::Create("fighter");
    go->AddComponent<EventSink>();
    auto* an = go->AddComponent<Animator>();
    an->SetController(FighterLikeController());
    an->Play("AttackPool0", 0, 0.0f);
    // The parameter is set after Play and still decides the clip, so the choice is not fixed at
    // the moment of the call.
    an->SetFloat("AttackType", 1); // the kick
    // At 0.28 s the punch would already have fired its event, so silence here means that the kick
    // is playing.
    Loop::StepSeconds(0.28f);
    EXPECT_TRUE(g_events.empty());
    Loop::StepSeconds(0.05f);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].substr(0, 12), "HitOpponent@");
    // At 0.53 s the clip is over, and the event placed exactly on its end must not be lost.
    Loop::StepSeconds(0.2f);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[1].substr(0, 13), "AnimationEnd@");
    // Nothing leads out of the attack state, so it stays current after its clip has ended.
    EXPECT_TRUE(an->GetCurrentAnimatorStateInfo(0).IsName("AttackPool0"));
}

TEST_F(AnimationTest, TriggerIsConsumedByItsTransitionAndExitTimeReturns) {
    auto* go = GameObject::Create("fighter");
    auto* an = go->AddComponent<Animator>();
    an->SetController(FighterLikeController());
    Loop::Step(1 / 60.f);
    an->SetTrigger("Hit");
    Loop::Step(1 / 60.f);
    EXPECT_TRUE(an->GetCurrentAnimatorStateInfo(0).IsName("GetHit"));
    // The transition uses up the trigger. If it stayed set, the one from "Any" could start again.
    EXPECT_FALSE(an->IsTriggerSet("Hit"));
    // The hit clip lasts 0.3 s, so this step leaves time for it to finish and for the way back to
    // Idle.
    Loop::StepSeconds(0.4f);
    EXPECT_TRUE(an->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(an->HasParameter("Speed", AnimatorParameterType::Float));
    // The type has to match as well as the name: Attack exists, but as a Bool.
    EXPECT_FALSE(an->HasParameter("Attack", AnimatorParameterType::Float));
}

TEST_F(AnimationTest, OverrideClipsReplaceByNameAndLayerWeightBlends) {
    auto* go = GameObject::Create("enemy");
    auto* an = go->AddComponent<Animator>();
    auto ctl = FighterLikeController();
    // The second layer starts with weight 0 and has no effect until SetLayerWeight raises it.
    auto& upper = ctl->Layer("Upper", 0);
    auto lean = std::make_shared<AnimationClip>();
    lean->name = "lean";
    lean->wrapMode = WrapMode::Loop;
    lean->Curve("", AnimProperty::PositionY, AnimationCurve::Linear({{0, 10}, {1, 10}}));
    upper.states.push_back({"Lean", lean, {}, {}, 1, {}});
    upper.defaultState = "Lean";
    auto ov = std::make_shared<AnimatorOverrideController>();
    ov->controller = ctl;
    auto still = MoveClip("still", 1, WrapMode::Loop);
    // The original idle clip moves x alone, so z = 7 proves that the replacement is the one
    // playing.
    still->Curve("", AnimProperty::PositionZ, AnimationCurve::Constant(7));
    // The key is the name of the clip, "idle", not that of the state, "Idle".
    ov->overrides["idle"] = still;
    an->SetOverrides(ov);
    an->SetLayerWeight(1, 0.29f);
    Loop::Step(1 / 60.f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 7);
    // The base layer leaves y at 0, so the upper layer contributes 0.29 * 10 = 2.9.
    EXPECT_NEAR(go->transform()->localPosition().y, 2.9f, 1e-4f);
}

} // namespace
