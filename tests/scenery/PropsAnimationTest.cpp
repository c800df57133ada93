/*
 * Throws props with PropsAnimation and checks how they move, in what order, and when a throw is
 * refused. MakeProps builds a lone holder for the tests of a single throw; the last two tests go
 * through a whole arena, where Shake decides whether to throw and to halt the clouds. Several
 * checks depend on timing: 60 frames make a second, props start 0.03 s apart, and a single prop's
 * throw lasts half a second. Tests step to a moment just before or after one of these limits.
 */
#include "ArenaFixture.h"

#include "engine/anim/Animator.h"

namespace ArenaTesting {

namespace {

struct PropsAnimationTest : ArenaTest {
    // A props holder with props at the given local positions (z decides who is thrown first).
    PropsAnimation* MakeProps(const std::vector<Vector3>& places) {
        GameObject* holder = GameObject::Create("Props");
        for (size_t i = 0; i < places.size(); ++i) {
            GameObject* prop = GameObject::Create("Prop " + std::to_string(i), holder->transform());
            prop->transform()->SetLocalPosition(places[i]);
            props.push_back(prop->transform());
        }
        auto* animation = holder->AddComponent<PropsAnimation>();
        PropsItems items;
        // Runs after the children are made, since it lists those present at the time.
        items.RefreshProps(holder->transform());
        animation->propsItems.emplace_back(items);
        return animation;
    }
    // Kept in the order given to MakeProps, whereas the list inside propsItems runs nearest first
    // once a throw has started.
    std::vector<Engine::Transform*> props;
};

TEST_F(PropsAnimationTest, AThrowSquashesHopsAndSettlesBackWhereThePropWas) {
    PropsAnimation* animation = MakeProps({{1, 0, 4}});
    Engine::Transform* prop = props[0];
    prop->SetLocalScale({2, 2, 2});
    animation->ThrowProps();
    EXPECT_TRUE(animation->isRunning);

    Engine::Loop::StepFrames(6); // 0.1 s: the squash is done
    // The squash widens x by a fifth and flattens y by a fifth: 2 becomes 2.4 and 1.6.
    EXPECT_NEAR(prop->localScale().x, 2.4f, 0.05f);
    EXPECT_NEAR(prop->localScale().y, 1.6f, 0.05f);
    float highest = prop->localPosition().y;
    // Follows the hop for 0.4 s and keeps the highest point, so the check doesn't depend on which
    // frame has the peak.
    for (int f = 0; f < 24; ++f) {
        Engine::Loop::StepFrames(1);
        highest = std::max(highest, prop->localPosition().y);
    }
    EXPECT_GT(highest, 1.0f); // a jump of 1.5 units
    // Brings the time to 0.8 s, well past the end, where place, scale and rotation must be back.
    Seconds(0.3f);
    EXPECT_FALSE(animation->isRunning);
    EXPECT_LT((prop->localPosition() - Vector3{1, 0, 4}).magnitude(), 1e-3f);
    EXPECT_LT((prop->localScale() - Vector3{2, 2, 2}).magnitude(), 1e-3f);
    EXPECT_LT(Engine::Quaternion::Angle(prop->localRotation(), Engine::Quaternion::identity()), 0.01f);
}

TEST_F(PropsAnimationTest, PropsAreThrownNearestFirstOneAfterAnother) {
    // Listed far to near; thrown near to far, 0.03 s apart.
    PropsAnimation* animation = MakeProps({{0, 0, 5}, {1, 0, 3}, {2, 0, 1}});
    animation->ThrowProps();
    const std::vector<Engine::Ref<Engine::Transform>>& order = animation->propsItems[0]->props;
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].get(), props[2]);
    EXPECT_EQ(order[1].get(), props[1]);
    EXPECT_EQ(order[2].get(), props[0]);
    // Starts fall at 0, 0.03 and 0.06 s, so 0.05 s lies between the second and the third.
    Engine::Loop::StepFrames(3); // 0.05 s: the nearest and the middle one have started, the farthest not
    EXPECT_LT(props[2]->localScale().y, 0.99f);
    EXPECT_LT(props[1]->localScale().y, 0.99f);
    EXPECT_FLOAT_EQ(props[0]->localScale().y, 1.0f);
}

TEST_F(PropsAnimationTest, AThrowWhileOneIsRunningDoesNothing) {
    PropsAnimation* animation = MakeProps({{0, 0, 2}});
    animation->ThrowProps();
    Seconds(0.3f);
    // Counted in mid-throw; equal counts show that the second call added no tween.
    const int before = Tweening::Tweens::TotalActiveTweens();
    animation->ThrowProps();
    EXPECT_EQ(Tweening::Tweens::TotalActiveTweens(), before);
    // At 0.6 s the first throw is over, while one begun at 0.3 s would still run until 0.8 s.
    Seconds(0.3f);
    EXPECT_FALSE(animation->isRunning);
    EXPECT_FALSE(Tweening::Tweens::IsTweening(props[0]));
}

TEST_F(PropsAnimationTest, AMissingEntryIsReportedAndTheOthersAreThrown) {
    PropsAnimation* animation = MakeProps({{0, 0, 2}});
    // Pushes the real entry to index 1, so the throw must get past the empty one at index 0 to
    // reach it.
    animation->propsItems.insert(animation->propsItems.begin(), std::nullopt);
    animation->ThrowProps();
    ASSERT_EQ(capture->Errors().size(), 1u);
    EXPECT_EQ(capture->Errors()[0].rfind("[PROPS ANIMATION]", 0), 0u);
    EXPECT_NE(capture->Errors()[0].find("entry 0"), std::string::npos);
    EXPECT_TRUE(Tweening::Tweens::IsTweening(props[0]));
}

TEST_F(PropsAnimationTest, NothingToThrowLeavesTheAnimationFreeForLater) {
    // One entry with no props in it. If isRunning stayed set, later throws would be ignored.
    PropsAnimation* animation = MakeProps({});
    animation->ThrowProps();
    EXPECT_FALSE(animation->isRunning);
}

TEST_F(PropsAnimationTest, RefreshingListsTheChildrenButStaticOnesAndFindsAnimatedControllers) {
    GameObject* holder = GameObject::Create("Props");
    GameObject* bin = GameObject::Create("Bin", holder->transform());
    GameObject* shadow = GameObject::Create("Shadow", holder->transform());
    shadow->SetTag("Static");
    GameObject* sign = GameObject::Create("Sign", holder->transform());
    sign->SetTag("Animated");
    // The animator sits on a child of the tagged prop, so the search must look below the prop
    // itself; the prop also stays in the throw list.
    GameObject* board = GameObject::Create("Board", sign->transform());
    auto* animator = board->AddComponent<Engine::Animator>();

    PropsItems items;
    items.RefreshProps(holder->transform());
    ASSERT_EQ(items.props.size(), 2u);
    EXPECT_EQ(items.props[0].get(), bin->transform());
    EXPECT_EQ(items.props[1].get(), sign->transform());
    ASSERT_EQ(items.propsAnimators.size(), 1u);
    EXPECT_EQ(items.propsAnimators[0].get(), animator);
    EXPECT_FALSE(items.refreshDate.empty());
}

TEST_F(PropsAnimationTest, AThrowAnimatesTheAnimatedProps) {
    PropsAnimation* animation = MakeProps({{0, 0, 2}});
    GameObject* sign = GameObject::Create("Sign");
    auto* animator = sign->AddComponent<Engine::Animator>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->Trigger("Animate Prop");
    animator->SetController(controller);
    animation->propsItems[0]->propsAnimators.emplace_back(animator);
    animation->ThrowProps();
    EXPECT_TRUE(animator->IsTriggerSet("Animate Prop"));
}

TEST_F(PropsAnimationTest, AFinisherShakeThrowsTheActiveEnvironmentsPropsAndHaltsTheClouds) {
    MakeArena(2);
    arena->SetEnvironment(1, EnvironmentType::Endless);
    Clouds* layer = AddCloudLayer(false);
    // One prop on chunk 0 of each environment.
    std::vector<Engine::Transform*> thrown;
    for (int e = 0; e < 2; ++e) {
        PropsAnimation* props = Env(e).groundsItems[0].props.get();
        GameObject* prop = GameObject::Create("Prop", props->transform());
        PropsItems items;
        items.RefreshProps(props->transform());
        props->propsItems.emplace_back(items);
        // The props were added after the arena woke, so its list is gathered again; it holds one
        // animation per chunk, hence 4 for Env(1) below.
        Env(e).GatherAllProps();
        thrown.push_back(prop->transform());
    }
    EXPECT_EQ(Env(1).AnimatedProps.size(), 4u);

    arena->Shake(0.2f, false, nullptr, false);
    EXPECT_FALSE(Tweening::Tweens::IsTweening(thrown[1]));
    EXPECT_FLOAT_EQ(layer->NextHaltTime, 0.0f);

    // Same call with the second argument true, which is what starts the throw and the halt.
    arena->Shake(0.2f, true, nullptr, false);
    EXPECT_TRUE(Tweening::Tweens::IsTweening(thrown[1]));
    EXPECT_FALSE(Tweening::Tweens::IsTweening(thrown[0])); // not the active environment
    EXPECT_GT(layer->NextHaltTime, 0.0f);
}

TEST_F(PropsAnimationTest, AFinisherWhileThePropsAreFlyingHaltsTheCloudsButThrowsNothing) {
    MakeArena(1);
    arena->SetEnvironment(0, EnvironmentType::Endless);
    Clouds* layer = AddCloudLayer(false);
    PropsAnimation* props = Env(0).groundsItems[0].props.get();
    GameObject* prop = GameObject::Create("Prop", props->transform());
    PropsItems items;
    items.RefreshProps(props->transform());
    props->propsItems.emplace_back(items);
    Env(0).GatherAllProps();

    arena->ThrowProps(true); // a throw of half a second
    Seconds(0.2f);
    arena->Shake(0.2f, true, nullptr, false);
    EXPECT_GT(layer->NextHaltTime, 0.0f);
    // Now at 0.55 s, just past the end of the first throw.
    Seconds(0.35f);
    // Had the shake thrown again, the prop would fly until 0.7 s.
    EXPECT_FALSE(Tweening::Tweens::IsTweening(prop->transform()));
    EXPECT_FALSE(props->isRunning);
}

} // namespace

} // namespace ArenaTesting
