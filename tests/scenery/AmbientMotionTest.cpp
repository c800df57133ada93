/*
 * Runs scenery components through the engine's frame loop and checks what they do to transforms,
 * sprites, animator parameters and blend-shape weights. Components that need references or
 * settings when they start are put on an inactive object, filled in, and then started by
 * activating it; the tumbleweeds are instead set up between AddComponent and the first frame. Time
 * passes only through StepFrames and Seconds, so positions and timers can be compared with
 * worked-out values. The arena tests build an arena first and act through its pan event or its
 * shakes. The eyes setting is global and is put back after each test.
 */
#include "ArenaFixture.h"

#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Balance.h"
#include "scenery/AmbientMotion.h"
#include "scenery/CloudAnimation.h"
#include "scenery/Tumbleweed.h"

namespace ArenaTesting {

namespace {

struct AmbientMotionTest : ArenaTest {
    void TearDown() override {
        Balance::Config.CharacterEyes = savedEyes;
        ArenaTest::TearDown();
    }
    // Read when the fixture is constructed, before the test body can change the setting. TearDown
    // writes it back, so a test that fails halfway does not affect the next.
    int savedEyes = Balance::Config.CharacterEyes;
};

// ---- Tumbleweed ----

TEST_F(AmbientMotionTest, ATumbleweedHopsRightAndStartsOverPastItsEnd) {
    GameObject* go = GameObject::Create("Tumbleweed");
    go->transform()->SetPosition({-10, 0.4f, 2});
    auto* weed = go->AddComponent<Tumbleweed>();
    weed->endPosition = 0;
    // Lets the weed start from the position set above before its path is sampled.
    Engine::Loop::StepFrames(1);
    float lastX = -10;
    bool cameBack = false;
    float highest = 0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Engine::Loop::StepFrames(1);
        const Vector3 p = go->transform()->position();
        // Hops go to the right in small steps per frame, so a jump of more than 5 units to the
        // left can only be the return to the start.
        if (p.x < lastX - 5) {
            cameBack = true;
            // Back at its start (one frame into the next hop), at its height, not where a hop had it.
            EXPECT_NEAR(p.x, -10.0f, 0.2f);
            EXPECT_NEAR(p.y, 0.4f, 0.25f);
        }
        EXPECT_LE(p.x, 0.0f + 4.0f * 0.1f) << "one frame beyond the end at most";
        // Tracks the peak over all hops, because a single frame may catch the weed near the
        // ground.
        highest = std::max(highest, p.y);
        lastX = p.x;
    }
    EXPECT_TRUE(cameBack);
    EXPECT_GT(highest, 0.4f + 0.5f); // hops of 0.8 to 1.2 units
}

TEST_F(AmbientMotionTest, ATumbleweedSpinsHalfATurnEverySixTenthsOfASecond) {
    GameObject* go = GameObject::Create("Tumbleweed");
    auto* weed = go->AddComponent<Tumbleweed>();
    // So far away that the weed cannot reach it and start over while the turn is measured.
    weed->endPosition = 1000;
    Engine::Loop::StepFrames(1);
    const Engine::Quaternion before = go->transform()->localRotation();
    // Half a turn in 0.6 s is 300 degrees a second, so 0.3 s gives 90. Another 0.9 s makes 360 in
    // all, which is an angle of 0 to the first rotation.
    Seconds(0.3f); // a quarter turn clockwise
    EXPECT_NEAR(Engine::Quaternion::Angle(before, go->transform()->localRotation()), 90.0f, 4.0f);
    Seconds(0.9f); // a whole turn after 1.2 s
    EXPECT_NEAR(Engine::Quaternion::Angle(before, go->transform()->localRotation()), 0.0f, 4.0f);
}

TEST_F(AmbientMotionTest, ATumbleweedIsBlockedOnlyPastTheFirstPanOfALastStage) {
    // The arena has to be there before the weed starts, since the weed learns of pans through the
    // arena's OnPan.
    MakeArena(1);
    GameObject* go = GameObject::Create("Tumbleweed");
    auto* weed = go->AddComponent<Tumbleweed>();
    Engine::Loop::StepFrames(1);
    struct Case {
        EnvironmentType type;
        int pans;
        bool blocked;
    };
    // One weed goes through all cases in order. The first blocks it, so the second also shows that
    // a later pan clears Block again.
    for (const Case& c : {Case{EnvironmentType::End, 2, true}, Case{EnvironmentType::End, 1, false},
                          Case{EnvironmentType::Start, 3, false}, Case{EnvironmentType::Endless, 2, false}}) {
        // Set before the event is sent, because the answer depends on the type at the time of the
        // pan.
        arena->CurrentEnvironmentType = c.type;
        arena->OnPan.Invoke(c.pans); // what the arena tells after each pan
        EXPECT_EQ(weed->Block, c.blocked) << "pans " << c.pans << " type " << static_cast<int>(c.type);
    }
}

TEST_F(AmbientMotionTest, ABlockedTumbleweedRollsAwayForGood) {
    GameObject* go = GameObject::Create("Tumbleweed");
    go->transform()->SetPosition({-2, 0, 0});
    auto* weed = go->AddComponent<Tumbleweed>();
    weed->endPosition = 0;
    // Blocked from the start, the weed still rolls the 2 units to its end and beyond, but does not
    // go back for another round.
    weed->Block = true;
    Seconds(4.0f);
    const float x = go->transform()->position().x;
    EXPECT_GT(x, 0.0f);
    // No tween is left on the transform, and the position 2 s later must be exactly the same.
    EXPECT_FALSE(Tweening::Tweens::IsTweening(go->transform()));
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, x);
}

// ---- Blinking ----

struct Eyes {
    GameObject* go;
    Engine::SpriteRenderer* renderer;
    Blinking* blinking;
    Engine::SpritePtr open, shut;
};

// The object stays inactive until the renderer, sprites and blink count are in place, so Blinking
// does not start with empty references. The caller must set CharacterEyes first, because
// activation is what starts the component.
Eyes MakeEyes(float blinkCount) {
    Eyes e;
    e.go = GameObject::Create("Eyes");
    e.go->SetActive(false);
    e.renderer = e.go->AddComponent<Engine::SpriteRenderer>();
    e.blinking = e.go->AddComponent<Blinking>();
    // Two blank sprites are enough: the tests tell them apart by pointer, not by content.
    e.open = std::make_shared<Engine::Sprite>();
    e.shut = std::make_shared<Engine::Sprite>();
    // One renderer fills both roles, so hiding the eyes and swapping their sprite can be checked
    // on the same object.
    e.blinking->EyeMeshHolder.Reset(e.renderer);
    e.blinking->EyeRenderer.Reset(e.renderer);
    e.blinking->IdleEyes = e.open;
    e.blinking->BlinkedEyes = e.shut;
    e.blinking->BlinkCount = blinkCount;
    e.go->SetActive(true);
    return e;
}

TEST_F(AmbientMotionTest, WithCharacterEyesZeroNoEyesAreDrawnAndNoneBlink) {
    Balance::Config.CharacterEyes = 0;
    Eyes e = MakeEyes(0.5f);
    // Gives the renderer a known sprite, so that a blink would be noticed as a change.
    e.renderer->sprite = e.open;
    // Six times the blink count, long enough for several blinks if the component were running.
    Seconds(3.0f);
    EXPECT_FALSE(e.renderer->enabled());
    EXPECT_FALSE(e.blinking->enabled());
    EXPECT_EQ(e.renderer->sprite, e.open);
    EXPECT_FLOAT_EQ(e.blinking->BlinkTimer, 0.0f);
}

TEST_F(AmbientMotionTest, EyesStayOpenTheirBlinkCountThenShutForATenthOfIt) {
    Balance::Config.CharacterEyes = 1;
    Eyes e = MakeEyes(2.0f);
    Engine::Loop::StepFrames(1);
    ASSERT_TRUE(e.renderer->enabled());
    struct Check {
        float at; // seconds since the eyes started
        bool shut;
    };
    float now = 0;
    // With a count of 2 s the eyes are open for 2.0 s and shut for 0.2 s. That makes them shut
    // from 2.0 to 2.2 and again from 4.2 to 4.4, and the checks fall on both sides of these
    // limits.
    for (const Check& c : {Check{1.9f, false}, Check{2.1f, true}, Check{2.17f, true}, Check{2.3f, false},
                           Check{4.1f, false}, Check{4.3f, true}, Check{4.5f, false}}) {
        // The times in the table count from the start, so only the difference is stepped: from 1.9
        // to 2.1 is 0.2 s.
        Seconds(c.at - now);
        now = c.at;
        EXPECT_EQ(e.renderer->sprite == e.shut, c.shut) << "at " << c.at << " s";
    }
}

TEST_F(AmbientMotionTest, SwitchingTheEyesSettingAndRunningTheSetUpAgainShowsOrHidesThem) {
    Balance::Config.CharacterEyes = 0;
    Eyes e = MakeEyes(1.0f);
    Engine::Loop::StepFrames(1);
    Balance::Config.CharacterEyes = 1;
    // Changing the setting does nothing to these eyes by itself; SetUp reads it again and switches
    // renderer and blinking to match.
    e.blinking->SetUp();
    EXPECT_TRUE(e.renderer->enabled());
    // With a count of 1 s the eyes are shut from 1.0 to 1.1 s, so 1.05 s is in the middle of a
    // blink. Hiding them at that moment must also put the open sprite back.
    Seconds(1.05f);
    EXPECT_EQ(e.renderer->sprite, e.shut);
    Balance::Config.CharacterEyes = 0;
    e.blinking->SetUp();
    EXPECT_FALSE(e.renderer->enabled());
    EXPECT_EQ(e.renderer->sprite, e.open); // never left shut
}

// ---- Random idle variation ----

struct IdleModel {
    Engine::Animator* animator;
    RandomAnimationController* random;
};

// Builds an animator with one looping-point-independent default state of 2 s and a controller that
// declares a float and a trigger. The component is given the same two names, which must match the
// declared ones for its changes to reach the animator.
IdleModel MakeIdleModel(bool bird) {
    GameObject* go = GameObject::Create("Cat");
    go->SetActive(false);
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->Float("Variation").Trigger("Fidget");
    Engine::AnimatorLayer& layer = controller->Layer("Base");
    auto idle = std::make_shared<Engine::AnimationClip>();
    idle->length = 2.0f;
    Engine::AnimatorState idleState;
    idleState.name = "Idle";
    idleState.clip = idle;
    layer.states.push_back(idleState);
    layer.defaultState = "Idle";
    IdleModel m;
    m.animator = go->AddComponent<Engine::Animator>();
    m.animator->SetController(controller);
    m.random = go->AddComponent<RandomAnimationController>();
    m.random->TargetAnimatorController.Reset(m.animator);
    m.random->AnimationFloatName = "Variation";
    m.random->AnimationTriggerName = "Fidget";
    m.random->MaximumAnimationValue = 3;
    m.random->ChangeInterval = {2.0f, 3.0f};
    m.random->BirdRandomiser = bird;
    // Activated last, so the component starts with its animator, names and interval already set.
    go->SetActive(true);
    return m;
}

TEST_F(AmbientMotionTest, TheFirstIdleVariationComesOnTheFirstFrameTheNextWithinItsInterval) {
    IdleModel m = MakeIdleModel(false);
    Engine::Loop::StepFrames(1);
    EXPECT_TRUE(m.animator->IsTriggerSet("Fidget"));
    EXPECT_GE(m.random->ChosenTimeInterval, 2.0f);
    EXPECT_LE(m.random->ChosenTimeInterval, 3.0f);
    // The controller has no transition that would use up the trigger, so it is cleared by hand to
    // make the next one visible.
    m.animator->ResetTrigger("Fidget");
    // 1.9 s is below the shortest interval of 2 s, so nothing may come yet. Another 1.2 s makes
    // 3.1 s, past the longest interval of 3 s, so the trigger must have come.
    Seconds(1.9f);
    EXPECT_FALSE(m.animator->IsTriggerSet("Fidget"));
    Seconds(1.2f);
    EXPECT_TRUE(m.animator->IsTriggerSet("Fidget"));
}

TEST_F(AmbientMotionTest, AVariationPicksAWholeNumberUpToTheMaximumAndABirdGetsNoTrigger) {
    IdleModel m = MakeIdleModel(true);
    std::set<int> seen;
    // Calls the change directly instead of waiting for intervals. With evenly spread picks, 200
    // draws leave practically no chance of missing one of the four values.
    for (int i = 0; i < 200; ++i) {
        m.random->ChangeAnimation();
        const float v = m.animator->GetFloat("Variation");
        EXPECT_FLOAT_EQ(v, std::round(v));
        seen.insert(static_cast<int>(v));
    }
    // The maximum of 3 is itself a possible value, and so is 0.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_FALSE(m.animator->IsTriggerSet("Fidget"));
}

TEST_F(AmbientMotionTest, IdlesStartFromRandomPoints) {
    std::set<int> starts;
    for (int i = 0; i < 8; ++i) {
        IdleModel m = MakeIdleModel(false);
        Engine::Loop::StepFrames(1);
        // Cuts the position in the clip to whole hundredths, so that starts lying close together
        // count as one.
        starts.insert(static_cast<int>(m.animator->GetCurrentAnimatorStateInfo(0).normalizedTime * 100));
    }
    // At least five different starts among eight models: strict enough to catch a shared start,
    // loose enough to allow some chance matches.
    EXPECT_GT(starts.size(), 4u);
}

// ---- Blend-shape loop ----

TEST_F(AmbientMotionTest, ABlendShapeSwingsToItsMaximumAndBackForEver) {
    GameObject* go = GameObject::Create("Flag");
    go->SetActive(false);
    auto* mesh = go->AddComponent<Engine::SkinnedMeshRenderer>();
    mesh->blendShapes.push_back({"Wave", {0, 0, 0}, 10.0f, {0.5f, 0, 0}});
    auto* looper = go->AddComponent<BlendShapeLooper>();
    looper->maxFloat = 80;
    looper->loopTime = 0.5f;
    go->SetActive(true);
    // loopTime is the time for one direction: 0.5 s up to 80 and 0.5 s back to 0, a full swing
    // each second.
    Seconds(0.5f);
    EXPECT_NEAR(mesh->GetBlendShapeWeight(0), 80.0f, 3.0f);
    // The shape also changes the scale: a weight of 80 out of 100 applies 0.8 of the 0.5 in x,
    // giving 1.4.
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f + 0.5f * 0.8f, 0.02f);
    Seconds(0.5f);
    EXPECT_NEAR(mesh->GetBlendShapeWeight(0), 0.0f, 3.0f);
    // The total is now 11.25 s, eleven full swings and a quarter, so the weight is halfway up. It
    // changes fastest there, hence the wider tolerance.
    Seconds(10.25f);
    EXPECT_NEAR(mesh->GetBlendShapeWeight(0), 40.0f, 6.0f); // in-out: half way at half the time
}

TEST_F(AmbientMotionTest, ABlendShapeLooperWithoutAMeshRemovesItself) {
    GameObject* go = GameObject::Create("Nothing to bend");
    // The Ref turns false once the component is gone, where a plain pointer would be left
    // dangling.
    Engine::Ref<BlendShapeLooper> looper(go->AddComponent<BlendShapeLooper>());
    Engine::Loop::StepFrames(1);
    EXPECT_FALSE(looper);
    EXPECT_FALSE(Tweening::Tweens::IsTweening(go));
}

// ---- Cloud layers ----

TEST_F(AmbientMotionTest, AHaltAnimatesOnlyTheLayersActiveProps) {
    GameObject* go = GameObject::Create("Clouds");
    auto* layer = go->AddComponent<Clouds>();
    // Makes a prop with its own animator and registers it with the layer whether active or not, so
    // the layer itself has to leave out the hidden one.
    auto makeProp = [&](bool active) {
        GameObject* prop = GameObject::Create(active ? "Shown" : "Hidden");
        auto* animator = prop->AddComponent<Engine::Animator>();
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->Trigger("Animate Prop");
        animator->SetController(controller);
        prop->SetActive(active);
        layer->LayerAnimators.emplace_back(animator);
        return animator;
    };
    Engine::Animator* shown = makeProp(true);
    Engine::Animator* hidden = makeProp(false);
    // Takes effect within the call; no frame is stepped before the triggers are read.
    layer->HaltClouds();
    EXPECT_TRUE(shown->IsTriggerSet("Animate Prop"));
    EXPECT_FALSE(hidden->IsTriggerSet("Animate Prop"));
}

TEST_F(AmbientMotionTest, TwoShakesApartHaltOnceAndTheCloudsGoOnHalfASecondAfterTheFirst) {
    GameObject* go = GameObject::Create("Clouds");
    go->SetActive(false);
    auto* layer = go->AddComponent<Clouds>();
    layer->rangeX = {-30, 30};
    layer->speed = 6;
    GameObject* cloud = GameObject::Create("Cloud", go->transform());
    layer->clouds.emplace_back(cloud);
    go->SetActive(true);
    MakeArena(1);
    // Shaking the arena halts the layers in this list, so the layer has to be added before the
    // first shake.
    arena->EnvironmentClouds.emplace_back(layer);
    Engine::Loop::StepFrames(2);
    // The cloud must be in flight, or standing still would prove nothing about the halt.
    ASSERT_TRUE(cloud->activeSelf());
    arena->Shake(0.3f, true, nullptr, false);
    const float x = cloud->transform()->position().x;
    Seconds(0.3f);
    // Comes 0.3 s into the halt and must not extend it. If it started a new half second, the
    // clouds would stand until 0.8 s and the check at 0.55 s would fail.
    arena->Shake(0.3f, true, nullptr, false);
    Seconds(0.15f); // 0.45 s after the first
    EXPECT_FLOAT_EQ(cloud->transform()->position().x, x);
    Seconds(0.1f); // 0.55 s
    EXPECT_GT(cloud->transform()->position().x, x);
}

TEST_F(AmbientMotionTest, ALayerBlockedInFlightStaysStoppedUntilSwitchedOffAndOn) {
    GameObject* go = GameObject::Create("Clouds");
    go->SetActive(false);
    auto* layer = go->AddComponent<Clouds>();
    layer->speed = 2;
    for (int i = 0; i < 2; ++i)
        layer->clouds.emplace_back(GameObject::Create("Cloud", go->transform()));
    go->SetActive(true);
    Engine::Loop::StepFrames(2);
    // Counts the layer's clouds whose objects are switched on, which is how a cloud in flight
    // shows.
    auto flying = [&] {
        int n = 0;
        for (const CloudObject& c : layer->actualClouds)
            n += c.Cloud->activeSelf() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(flying(), 1);
    // The cloud already in the air finishes its flight; the block only keeps another from
    // following.
    layer->BlockClouds = true;
    Seconds(2.5f);
    EXPECT_EQ(flying(), 0);
    layer->BlockClouds = false; // remembered as started: nothing new yet
    Seconds(2.5f);
    EXPECT_EQ(flying(), 0);
    // The layer still counts its sequence as running, which is why lifting the block starts
    // nothing. Switching the object off and on clears that, and a cloud flies again.
    EXPECT_TRUE(layer->SequenceRunning());
    go->SetActive(false);
    go->SetActive(true);
    Engine::Loop::StepFrames(2);
    EXPECT_EQ(flying(), 1);
}

// ---- Menu clouds ----

struct MenuClouds {
    CloudHolder* holder;
    CloudAnimation* cloud;
    GameObject* cloudObject;
};

// Builds a holder with one cloud and its start and end markers under a single root, which stays
// inactive until the references are complete. The markers are given in the root's local space.
MenuClouds MakeMenuClouds(Vector3 from, Vector3 to) {
    GameObject* root = GameObject::Create("Menu clouds");
    root->SetActive(false);
    // Created before the markers so that it is the root's first child, the one whose clouds the
    // holder shows and hides.
    GameObject* group = GameObject::Create("Clouds", root->transform());
    MenuClouds m;
    m.holder = root->AddComponent<CloudHolder>();
    m.cloudObject = GameObject::Create("Cloud", group->transform());
    m.cloud = m.cloudObject->AddComponent<CloudAnimation>();
    // Each of the holder's lists gets one entry, so the cloud's ID of 0 fits the only start and
    // end marker.
    m.cloud->cloudID = 0;
    m.cloud->cloudPosHolder.Reset(m.holder);
    GameObject* start = GameObject::Create("Start", root->transform());
    GameObject* end = GameObject::Create("End", root->transform());
    start->transform()->SetLocalPosition(from);
    end->transform()->SetLocalPosition(to);
    m.holder->cloudPos.emplace_back(start->transform());
    m.holder->cloudEndPos.emplace_back(end->transform());
    m.holder->clouds.emplace_back(m.cloud);
    root->SetActive(true);
    return m;
}

TEST_F(AmbientMotionTest, AMenuCloudsFirstCrossingStartsOnTheWayAndTakesWhatIsLeftOfItsTime) {
    for (const float dir : {1.0f, -1.0f}) { // markers left to right, and right to left
        MenuClouds m = MakeMenuClouds({-10 * dir, 5, 0}, {10 * dir, 5, 0});
        Engine::Loop::StepFrames(1);
        const float x0 = m.cloudObject->transform()->localPosition().x;
        // Multiplying by dir mirrors the right-to-left case, so the same limits serve both
        // directions.
        EXPECT_GE(x0 * dir, -10.0f);
        EXPECT_LE(x0 * dir, 10.0f);
        const float s = m.cloudObject->transform()->localScale().x;
        EXPECT_GE(s, 0.5f);
        EXPECT_LE(s, 1.5f);
        EXPECT_GE(m.cloud->time, 20.0f);
        EXPECT_LE(m.cloud->time, 30.0f);
        // The time left is the share of the 20 units still ahead. With a time of 24 s and a start
        // at x = -5 going right, it is 24 * 15 / 20 = 18 s.
        const float left = m.cloud->time * std::fabs(10 * dir - x0) / 20.0f;
        Seconds(left * 0.5f);
        // At half the time left the cloud is midway between its starting point and the end marker,
        // so it moves at an even speed.
        EXPECT_NEAR(m.cloudObject->transform()->localPosition().x, (x0 + 10 * dir) / 2, 0.2f);
        Seconds(left * 0.5f + 0.1f);
        // A new crossing from the start marker.
        EXPECT_NEAR(m.cloudObject->transform()->localPosition().x, -10 * dir, 0.2f * 20 / m.cloud->time);
        EXPECT_LT(m.cloud->runningTime, 0.2f);
    }
}

TEST_F(AmbientMotionTest, APausedMenuCloudStandsAndWhenResetGoesOnInTheTimeLeft) {
    MenuClouds m = MakeMenuClouds({-10, 5, 0}, {10, 5, 0});
    Engine::Loop::StepFrames(1);
    // Skips the random first start, so the crossing begins at the marker and covers the full
    // distance in a known time.
    m.cloud->isFirstTime = false;
    m.cloud->cloudAnim(); // a whole crossing from the start marker
    const float time = m.cloud->time;
    Seconds(4.0f);
    m.holder->pauseAllClouds();
    const float x = m.cloudObject->transform()->localPosition().x;
    // The pause must add nothing: the cloud stays exactly where it was, and runningTime still
    // reads about 4 s afterwards.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(m.cloudObject->transform()->localPosition().x, x);
    EXPECT_NEAR(m.cloud->runningTime, 4.0f, 0.05f);
    m.holder->resetAllClouds();
    // Stops 0.1 s before the end. A crossing of 20 units takes at least 20 s, so at most about 0.1
    // unit is left and x is above 9. The next 0.2 s take the cloud over the end and into a new
    // crossing.
    Seconds(time - 4.0f - 0.1f);
    EXPECT_GT(m.cloudObject->transform()->localPosition().x, 9.0f);
    Seconds(0.2f);
    EXPECT_NEAR(m.cloudObject->transform()->localPosition().x, -10.0f, 0.3f);
}

TEST_F(AmbientMotionTest, TheHolderShowsAndHidesTheCloudsOfItsFirstChild) {
    MenuClouds m = MakeMenuClouds({-10, 5, 0}, {10, 5, 0});
    // Both calls switch the cloud's own object at once, so no frame is needed before looking.
    m.holder->stopGameplayClouds();
    EXPECT_FALSE(m.cloudObject->activeSelf());
    m.holder->resetMenuClouds();
    EXPECT_TRUE(m.cloudObject->activeSelf());
}

} // namespace

} // namespace ArenaTesting
