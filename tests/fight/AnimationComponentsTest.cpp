// The small components clips and scene events call: named events, clip events by number, the
// reset hook, particle steps and the fighter's animation bridge.
#include "engine/anim/Animation.h"
#include "fight/AnimationEventsManager.h"
#include "fight/AnimationResetHook.h"
#include "fight/AnimatorEvents.h"
#include "fight/CharacterParticles.h"
#include "fight/FightFixture.h"

namespace FightTesting {
namespace {

// Remembers the named messages its object receives.
class MessageLog : public Engine::Component {
public:
    std::vector<std::string> received;
    // Every message is recorded by name in order of arrival and reported as handled; the argument
    // is ignored, so tests can check names and order but not values.
    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg&) override {
        received.push_back(id.name());
        return true;
    }
};

// The clip lasts exactly one second, which tests rely on when they step time past its end.
Engine::ClipPtr Clip(const std::string& name) {
    auto c = std::make_shared<Engine::AnimationClip>();
    c->name = name;
    c->length = 1.0f;
    c->Curve("", Engine::AnimProperty::PositionX, Engine::AnimationCurve::Linear({{0, 0}, {1, 1}}));
    return c;
}

// The effect does not start by itself, so it plays only when a test or the component under test
// starts it. It loops so that it cannot run out while frames are stepped, which would look like a
// stop.
Engine::ParticleSystem* Effect(const std::string& name, Engine::Transform* parent = nullptr) {
    auto* ps = Engine::GameObject::Create(name, parent)->AddComponent<Engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    return ps;
}

// The tests take capture (logged warnings), subscriptions and player from the fixture.
class AnimationComponentsTest : public FightTest {};

TEST_F(AnimationComponentsTest, LaunchEventRunsEveryEntryOfThatNameInListOrder) {
    auto* events = Engine::GameObject::Create("Fighter")->AddComponent<AnimatorEvents>();
    auto* target = Engine::GameObject::Create("Target");
    auto* log = target->AddComponent<MessageLog>();
    Engine::ParticleSystem* dust = Effect("Dust");
    // Three Land entries surround one of another name and mix both event types, so the log shows
    // filtering and order at once: First and Second arrive, Never does not.
    events->AnimatedEvents = {
        {"Land", Engine::Ref<Engine::GameObject>(target), AnimatedEvent::EventType::NamedMessage, "First"},
        {"Other", Engine::Ref<Engine::GameObject>(target), AnimatedEvent::EventType::NamedMessage, "Never"},
        {"Land",
         Engine::Ref<Engine::GameObject>(dust->gameObject()),
         AnimatedEvent::EventType::ParticleEffect,
         {}},
        {"Land", Engine::Ref<Engine::GameObject>(target), AnimatedEvent::EventType::NamedMessage, "Second"}};
    // Clips call it by name with the event's name as argument.
    events->gameObject()->SendMessage("LaunchEvent", std::string("Land"));
    EXPECT_EQ(log->received, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(dust->isPlaying());
    // The direct call must do the same as the message above: two more messages make four.
    events->LaunchEvent("Land");
    EXPECT_EQ(log->received.size(), 4u) << "every launch runs them again";
}

TEST_F(AnimationComponentsTest, ClipEventsByNumberPlayQueueFadeStopAndSetSpeed) {
    auto* go = Engine::GameObject::Create("Clips");
    auto* player = go->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    player->AddClip(Clip("Show"));
    player->AddClip(Clip("Hide"));
    // The player's default clip is Hide, and event 2 relies on it: that event sets DefaultClip and
    // gives no name.
    player->clip = player->GetClip("Hide");
    auto* manager = go->AddComponent<AnimationEventsManager>();
    using Type = AnimationEventsManager::Event::Type;
    Engine::Ref<Engine::Animation> ref(player);
    // An event's number is its index here, so the order of the entries is what clips refer to.
    manager->Events.resize(6);
    manager->Events[0].EventType = Type::PlayAnimation;
    manager->Events[0].ClipPlayer = ref;
    manager->Events[0].ClipName = "Show";
    manager->Events[0].ClipWrapMode = Engine::WrapMode::Loop;
    manager->Events[1].EventType = Type::SetSpeed;
    manager->Events[1].ClipPlayer = ref;
    manager->Events[1].ClipName = "Show";
    manager->Events[1].Speed = 2.5f;
    manager->Events[2].EventType = Type::CrossFadeAnimation;
    manager->Events[2].ClipPlayer = ref;
    manager->Events[2].DefaultClip = true; // "Hide"
    manager->Events[3].EventType = Type::StopAnimation;
    manager->Events[3].ClipPlayer = ref;
    int actions = 0;
    manager->Events[4].EventType = Type::Action;
    // The callback holds a reference to the local actions, so event 4 may fire only while this
    // test body runs.
    subscriptions.emplace_back(manager->Events[4].Action.Subscribe([&] { ++actions; }));
    manager->Events[5].EventType = Type::PlayAnimationQueued;
    manager->Events[5].ClipPlayer = ref;
    manager->Events[5].ClipName = "Hide";

    // The calls build on each other: Show must be started before its state is given a speed, and
    // the fade to Hide needs something to stop afterwards.
    manager->InvokeEvent(0);
    EXPECT_TRUE(player->IsPlaying("Show"));
    EXPECT_EQ(player->State("Show")->wrapMode, Engine::WrapMode::Loop);
    manager->InvokeEvent(1);
    EXPECT_FLOAT_EQ(player->State("Show")->speed, 2.5f);
    manager->InvokeEvent(2);
    EXPECT_TRUE(player->IsPlaying("Hide"));
    manager->InvokeEvent(3);
    EXPECT_FALSE(player->isPlaying());
    // The same entry point reached as a message, with the event's number as the argument.
    go->SendMessage("InvokeEvent", 4);
    EXPECT_EQ(actions, 1);
    // Event 3 stopped everything, so Show is started again to give the queued clip something to
    // wait behind. Event 0 makes it loop, so it does not end and let Hide begin.
    manager->InvokeEvent(0);
    manager->InvokeEvent(5);
    EXPECT_FALSE(player->IsPlaying("Hide")) << "queued behind the playing clip";
    EXPECT_TRUE(capture->Warnings().empty());
}

TEST_F(AnimationComponentsTest, ClipEventsReportBadNumbersAndMissingClipData) {
    auto* manager = Engine::GameObject::Create("Clips")->AddComponent<AnimationEventsManager>();
    using Type = AnimationEventsManager::Event::Type;
    manager->Events.resize(3);
    // The three entries fail in different ways: a name without a player, neither of them, and a
    // player without a name.
    manager->Events[0].EventType = Type::PlayAnimation; // no clip player at all
    manager->Events[0].ClipName = "Show";
    manager->Events[1].EventType = Type::StopAnimation;
    auto* player = manager->gameObject()->AddComponent<Engine::Animation>();
    manager->Events[2].EventType = Type::SetSpeed;
    manager->Events[2].ClipPlayer.Reset(player); // but no clip name
    // With three entries the valid numbers are 0 to 2, so 3 and -1 are the nearest misses on
    // either side.
    manager->InvokeEvent(3);
    manager->InvokeEvent(-1);
    for (int i = 0; i < 3; ++i)
        manager->InvokeEvent(i);
    // The whole list is compared, so the order of the calls and the absence of further warnings
    // are checked as well.
    EXPECT_EQ(capture->Warnings(),
              (std::vector<std::string>{
                  "<i>InvokeEvent</i> requested event <b>3</b>. <i>Events</i> array length is 3",
                  "<i>InvokeEvent</i> requested event <b>-1</b>. <i>Events</i> array length is 3",
                  "Invalid data supplied for animated event <b>0</b>",
                  "Invalid data supplied for animated event <b>1</b>",
                  "Invalid data supplied for animated event <b>2</b>"}));
    // With no clip name set there is nothing to return, and the result is empty rather than an
    // empty string.
    EXPECT_FALSE(manager->GetClipName(manager->Events[2]).has_value());
}

TEST_F(AnimationComponentsTest, TheResetHookRestartsShowWheneverItsObjectIsSwitchedOn) {
    auto* go = Engine::GameObject::Create("Popup");
    // The object is off while its parts are added, so the hook is first switched on with the
    // player and its clip already in place.
    go->SetActive(false);
    auto* player = go->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    player->AddClip(Clip("Show"));
    go->AddComponent<AnimationResetHook>();
    go->SetActive(true);
    EXPECT_TRUE(player->IsPlaying("Show"));
    // Two seconds run past the one-second clip, so it has ended by itself; if it plays again
    // below, the hook restarted it.
    Engine::Loop::StepSeconds(2.0f);
    EXPECT_FALSE(player->IsPlaying("Show"));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(player->IsPlaying("Show"));
    // Without a clip player the hook removes itself.
    auto* bare = Engine::GameObject::Create("Bare");
    bare->AddComponent<AnimationResetHook>();
    // The removal is checked after a frame has passed, not straight after the component is added.
    Engine::Loop::StepFrames(1);
    EXPECT_EQ(bare->GetComponent<AnimationResetHook>(), nullptr);
}

TEST_F(AnimationComponentsTest, ParticleStepsStopAllButTheLastGroupAndPlayByStep) {
    auto* go = Engine::GameObject::Create("Steps");
    // Switched off until the groups are filled, so the component comes to life with its complete
    // list.
    go->SetActive(false);
    auto* steps = go->AddComponent<CharacterParticles>();
    std::vector<std::vector<Engine::ParticleSystem*>> groups(3);
    for (int g = 0; g < 3; ++g) {
        StepsItems items;
        for (int i = 0; i < 2; ++i) {
            // Names carry group and index, p00 to p21, and the steps object is the parent, so
            // switching it on or off covers all the effects.
            Engine::ParticleSystem* ps = Effect("p" + std::to_string(g) + std::to_string(i), go->transform());
            ps->Play();
            groups[static_cast<size_t>(g)].push_back(ps);
            items.Particles.emplace_back(ps);
        }
        steps->StepsItems.push_back(items);
    }
    go->SetActive(true);
    // The first and last groups are started again now that their parent is active, so there is
    // something to stop in group 0 and something to leave running in group 2.
    for (auto* p : groups[0])
        p->Play();
    for (auto* p : groups[2])
        p->Play();
    // The component's initial stop is given one frame to happen before the groups are checked.
    Engine::Loop::StepFrames(1);
    EXPECT_EQ(CharacterParticles::Inst.get(), steps);
    for (auto* p : groups[0])
        EXPECT_FALSE(p->isEmitting());
    for (auto* p : groups[2])
        EXPECT_TRUE(p->isEmitting()) << "the last group is left alone";
    steps->Play(1);
    for (auto* p : groups[1])
        EXPECT_TRUE(p->isEmitting());
    // One effect's object is switched off to show that PlayContinuously also switches it back on,
    // which starting the particles alone would not do.
    groups[1][0]->gameObject()->SetActive(false);
    steps->PlayContinuously(1);
    EXPECT_TRUE(groups[1][0]->gameObject()->activeSelf());
    for (auto* p : groups[1])
        EXPECT_TRUE(p->isEmitting());
    // Moving to step 0 stops group 1, while the last group keeps emitting through every change of
    // step.
    steps->PlayContinuously(0);
    for (auto* p : groups[1])
        EXPECT_FALSE(p->isEmitting());
    for (auto* p : groups[2])
        EXPECT_TRUE(p->isEmitting());
}

TEST_F(AnimationComponentsTest, TheFightersAnimationBridgeCallsItsSlotsAndMovesLimbEffects) {
    // This must come first, since the bridge under test is taken from the fixture's player.
    BareFight();
    CharacterAnimations* a = player.anims;
    int hits = 0;
    a->OnOpponentHit = [&] { ++hits; };
    a->gameObject()->SendMessage("HitOpponent");
    a->gameObject()->SendMessage("AnimationEnd"); // an empty slot does nothing
    EXPECT_EQ(hits, 1);

    Engine::GameObject* holder = Engine::GameObject::Create("Holder", a->transform());
    // Away from the origin, so that the reset to zero by MoveVFXToLimb can be seen.
    holder->transform()->SetLocalPosition({3, 3, 3});
    Engine::ParticleSystem* trail = Effect("Trail", holder->transform());
    a->VFXSystems = {Engine::Ref<Engine::ParticleSystem>(trail)};
    // The effect's parent is what moves, not the effect: the trail hangs under Holder, and the
    // checks look at Holder's parent, position and scale.
    a->MoveVFXToLimb(0, 0);
    EXPECT_EQ(holder->transform()->parent(), a->transform()) << "limb 0 leaves it where it is";
    EXPECT_EQ(holder->transform()->localPosition(), Engine::Vector3::zero());
    EXPECT_EQ(holder->transform()->localScale(), Engine::Vector3(2, 2, 2));
    Engine::Transform* fist = Engine::GameObject::Create("Fist")->transform();
    a->LeftHand.Reset(fist);
    // Limb 3 is the left hand, so Holder ends up under the fist just assigned to LeftHand.
    a->MoveVFXToLimb(0, 3);
    EXPECT_EQ(holder->transform()->parent(), fist);
    a->EnableVFX(0);
    EXPECT_TRUE(trail->isEmitting());
    a->DisableAllVFX();
    EXPECT_FALSE(trail->isEmitting());
    a->MoveVFXToLimb(5, 3); // no such effect: nothing happens

    int coins = 0;
    // The sound's slot is replaced by a counter, so the test can tell that the coin sound was
    // asked for exactly once.
    FightSounds::upgradeCoins.Play = [&](float) { ++coins; };
    a->UpgradeCoinAnimation();
    EXPECT_TRUE(player.animator->IsTriggerSet("UpgradeCoin"));
    EXPECT_EQ(coins, 1);
    a->AnimateCharacterEntrance(7);
    EXPECT_TRUE(player.animator->IsTriggerSet("CharEntranceTrigger"));

    Engine::ParticleSystem* coin = Effect("Coin");
    Engine::ParticleSystem* damage = Effect("Damage");
    Engine::ParticleSystem* health = Effect("Health");
    Engine::ParticleSystem* punch = Effect("Punch");
    a->CoinUpgradeVFX.Reset(coin);
    a->DamageUpgradeVFX.Reset(damage);
    a->HealthUpgradeVFX.Reset(health);
    a->PunchUpgradeVFX.Reset(punch);
    // Damage is running beforehand, so the check below shows that CoinVFX stops the other upgrade
    // effect as well as starting its own.
    damage->Play();
    a->gameObject()->SendMessage("CoinVFX");
    EXPECT_TRUE(coin->isEmitting());
    EXPECT_FALSE(damage->isEmitting());
    // LeftHand still refers to this fist, so LeftPunch must put the punch effect at the fist's
    // world position before it plays.
    fist->SetPosition({1, 2, 3});
    a->LeftPunch();
    EXPECT_EQ(punch->transform()->position(), Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(punch->isEmitting());
}

} // namespace
} // namespace FightTesting
