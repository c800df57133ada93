// The engine life: Awake/OnEnable/Start/Update order, activation, deferred destruction,
// weak handles, coroutines, delayed calls, events and the frame order.
#include "engine/core/World.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The shared log of the tests below: components and hooks append to it in the order they are
// called, and the tests compare that order.
std::vector<std::string> g_calls;

// Logs each engine callback as its id and the callback's name, such as "a.Awake", so that a whole
// run can be compared as a list of strings.
class Probe : public Component {
public:
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
    bool ReceiveMessage(MessageId m, const MessageArg& a) override {
        static const MessageId kPing("Ping");
        if (m == kPing) {
            // The argument becomes part of the entry: 7 gives "Ping7", and a delayed call, which
            // passes none, shows up as "Ping0".
            g_calls.push_back(id + ".Ping" + std::to_string(ArgInt(a)));
            return true;
        }
        // Other messages go on to the base class, so the probe does not swallow them.
        return Component::ReceiveMessage(m, a);
    }
};

// Gives the position of the first exact match, or -1 when the call was never logged.
int IndexOf(const std::string& s) {
    for (size_t i = 0; i < g_calls.size(); ++i)
        if (g_calls[i] == s) return static_cast<int>(i);
    return -1;
}
int CountOf(const std::string& s) {
    int n = 0;
    for (auto& c : g_calls)
        n += c == s;
    return n;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        // Cleared after the engine reset, so that calls logged while an old world goes down do not
        // count.
        g_calls.clear();
    }
    void TearDown() override { World::Reset(); }
};

TEST_F(WorldTest, SceneIsBuiltBeforeAnyAwakeAndEveryAwakeComesBeforeAnyStart) {
    Scenes::Register("t", [](Scene&) {
        auto* a = GameObject::Create("a");
        a->AddComponent<Probe>("a");
        auto* b = GameObject::Create("b", a->transform());
        b->AddComponent<Probe>("b");
        auto* c = GameObject::Create("c");
        c->AddComponent<Probe>("c");
        // No life yet while the scene is being built.
        EXPECT_TRUE(g_calls.empty());
    });
    // Runs the registered builder and then wakes what it made, all before the call returns.
    Scenes::LoadScene("t");
    EXPECT_EQ(g_calls.size(), 6u); // three Awake + three OnEnable
    Loop::Step(1 / 60.f);
    int lastAwake = std::max({IndexOf("a.Awake"), IndexOf("b.Awake"), IndexOf("c.Awake")});
    int firstStart = std::min({IndexOf("a.Start"), IndexOf("b.Start"), IndexOf("c.Start")});
    // The minimum is -1 if any Start is missing, so this also proves that all three ran.
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(IndexOf("a.Awake"), IndexOf("a.OnEnable"));
    // c was created last and a first, so this order is only possible if Start and Update are
    // separate passes over all components.
    EXPECT_LT(IndexOf("c.Start"), IndexOf("a.Update")); // all Starts of the frame before Updates
    EXPECT_LT(IndexOf("a.Update"), IndexOf("a.LateUpdate"));
}

TEST_F(WorldTest, InactiveObjectAwakesWhenFirstActivatedAndOnlyOnce) {
    Scenes::CreateScene("s");
    auto* go = GameObject::Create("x");
    // The object is switched off before the component is added; on a live object, adding it would
    // call Awake at once.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>("x");
    EXPECT_FALSE(p->awoken());
    Loop::Step(1 / 60.f);
    EXPECT_EQ(CountOf("x.Update"), 0);
    go->SetActive(true);
    // Both calls happen inside SetActive, with no frame step in between.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    // Switching off and on again adds one OnDisable and one OnEnable, but no second Awake.
    EXPECT_EQ(CountOf("x.Awake"), 1);
    EXPECT_EQ(CountOf("x.OnEnable"), 2);
    EXPECT_EQ(CountOf("x.OnDisable"), 1);
}

TEST_F(WorldTest, ActiveInHierarchyFollowsParents) {
    Scenes::CreateScene("s");
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Probe>("c");
    parent->SetActive(false);
    // The child keeps its own flag; only the combined state follows the parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(CountOf("c.OnDisable"), 1);
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    // The first OnEnable came when the probe was added to the live child, the second when the
    // parent was switched on again.
    EXPECT_EQ(CountOf("c.OnEnable"), 2);
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
    Scenes::CreateScene("s");
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    auto* pc = child->AddComponent<Probe>("child");
    Ref<GameObject> rp(parent);
    Ref<Probe> rc(pc);
    Loop::Step(1 / 60.f);
    // Only the parent is named here, yet the child and its probe must go with it.
    Object::Destroy(parent);
    EXPECT_TRUE(rp); // still there until the frame ends
    EXPECT_EQ(CountOf("child.OnDestroy"), 0);
    // The destruction asked for above is carried out at the end of this step.
    Loop::Step(1 / 60.f);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_TRUE(rc.IsDestroyed());
    // A component that is still enabled is disabled first and destroyed afterwards.
    EXPECT_LT(IndexOf("child.OnDisable"), IndexOf("child.OnDestroy"));
    EXPECT_EQ(CountOf("child.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(WorldTest, DestroyWithDelayWaitsForScaledTime) {
    Scenes::CreateScene("s");
    Ref<GameObject> r(GameObject::Create("x"));
    Object::Destroy(r.get(), 0.5f);
    Time::timeScale = 0.5f;
    Loop::StepSeconds(0.9f);
    EXPECT_TRUE(r); // only 0.45 s of scaled time
    // Another 0.1 s of scaled time makes 0.55 s, which is past the delay of 0.5 s.
    Loop::StepSeconds(0.2f);
    EXPECT_FALSE(r);
}

TEST_F(WorldTest, DestroyingAComponentLeavesTheObject) {
    Scenes::CreateScene("s");
    auto* go = GameObject::Create("x");
    auto* p = go->AddComponent<Probe>("x");
    Object::Destroy(p);
    EXPECT_EQ(go->GetComponent<Probe>(), p); // deferred
    Loop::Step(1 / 60.f);
    // The object itself is still there to be asked; only its component is gone.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(CountOf("x.OnDestroy"), 1);
}

// On Awake (or OnDisable), does something to the object it sits on (activation and
// deactivation walk a list that changes).
class Meddler : public Probe {
public:
    enum class Act { DestroyNextSibling, DestroySelf, AddProbe, DestroyObject };
    Act act;
    bool onDisable;
    Meddler(std::string i, Act a, bool inDisable = false)
        : Probe(std::move(i)), act(a), onDisable(inDisable) {}
    void Awake() override {
        // The base logs first, so "a.Awake" stands before whatever the meddling causes.
        Probe::Awake();
        if (!onDisable) Meddle();
    }
    void OnDisable() override {
        Probe::OnDisable();
        if (onDisable) Meddle();
    }
    void Meddle() {
        // Fetched before the switch, since some of the acts destroy this component.
        GameObject* go = gameObject();
        switch (act) {
        case Act::DestroyNextSibling: {
            const auto& list = go->components();
            // The bound i + 1 leaves out the last component, which has no next sibling to destroy.
            for (size_t i = 0; i + 1 < list.size(); ++i)
                if (list[i].get() == this) {
                    Object::DestroyImmediate(list[i + 1].get());
                    // Leaves the walk at once, because the destruction has just changed the list
                    // it runs over.
                    break;
                }
            break;
        }
        case Act::DestroySelf:
            // This component is destroyed by its own call, so no member is used after this point.
            Object::DestroyImmediate(this);
            break;
        case Act::AddProbe:
            // The object is already active during the walk, so the new probe wakes inside this
            // call, before a gets its OnEnable.
            go->AddComponent<Probe>("added");
            break;
        case Act::DestroyObject:
            Object::DestroyImmediate(go);
            break;
        }
    }
};

TEST_F(WorldTest, ActivationWakesWhatIsLeftWhenAwakeChangesTheComponents) {
    using Act = Meddler::Act;
    struct Case {
        Act act;
        std::vector<std::string> calls; // after "a.Awake"
    };
    const std::vector<Case> cases{
        // b is gone before its turn (never awake, so no OnDestroy); c still wakes, in order.
        {Act::DestroyNextSibling, {"a.OnEnable", "c.Awake", "c.OnEnable"}},
        // a goes in its own Awake: no OnEnable for it, the others wake.
        {Act::DestroySelf, {"a.OnDestroy", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}},
        // The added one wakes at once (the object is live) and only once.
        {Act::AddProbe,
         {"added.Awake", "added.OnEnable", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}},
        // The object goes: nothing else wakes.
        {Act::DestroyObject, {"a.OnDestroy"}},
    };
    for (const Case& c : cases) {
        // The reset may log the end of the previous case's objects, so the log is cleared after it
        // and not before.
        World::Reset();
        g_calls.clear();
        Scenes::CreateScene("s");
        auto* go = GameObject::Create("x");
        // Kept inactive while it is filled, so that the later SetActive wakes all three components
        // in one walk, with the meddler first.
        go->SetActive(false);
        go->AddComponent<Meddler>("a", c.act);
        go->AddComponent<Probe>("b");
        go->AddComponent<Probe>("c");
        go->SetActive(true);
        std::vector<std::string> expected{"a.Awake"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        // Prints the number of the act, which tells the cases apart when one fails.
        EXPECT_EQ(g_calls, expected) << static_cast<int>(c.act);
    }
}

TEST_F(WorldTest, DeactivationDisablesWhatIsLeftWhenOnDisableChangesTheComponents) {
    using Act = Meddler::Act;
    struct Case {
        Act act;
        std::vector<std::string> calls; // after "a.OnDisable"
    };
    // In the last case every OnDisable comes before the first OnDestroy, and a is not disabled a
    // second time although its OnDisable started it all.
    const std::vector<Case> cases{
        // b goes (disabled and destroyed on the way); c and the child are still disabled.
        {Act::DestroyNextSibling, {"b.OnDisable", "b.OnDestroy", "c.OnDisable", "k.OnDisable"}},
        {Act::DestroySelf, {"a.OnDestroy", "b.OnDisable", "c.OnDisable", "k.OnDisable"}},
        // The object goes with its child: destruction does the rest, nothing is touched after.
        {Act::DestroyObject,
         {"b.OnDisable", "c.OnDisable", "k.OnDisable", "a.OnDestroy", "b.OnDestroy", "c.OnDestroy",
          "k.OnDestroy"}},
    };
    for (const Case& c : cases) {
        World::Reset();
        Scenes::CreateScene("s");
        auto* go = GameObject::Create("x");
        // The final argument moves the meddling from Awake to OnDisable, so building the object
        // changes nothing.
        go->AddComponent<Meddler>("a", c.act, true);
        go->AddComponent<Probe>("b");
        go->AddComponent<Probe>("c");
        // A child with its own probe shows that the walk goes on below the object after its
        // components have changed.
        GameObject::Create("kid", go->transform())->AddComponent<Probe>("k");
        // The object was live while it was built, so its Awake and OnEnable calls are dropped
        // here.
        g_calls.clear();
        go->SetActive(false);
        std::vector<std::string> expected{"a.OnDisable"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(g_calls, expected) << static_cast<int>(c.act);
    }
}

// A scripted coroutine that logs each stage: it waits for a frame, then for time, then for a child
// coroutine that waits for the flag.
class Runner : public Component {
public:
    // Must be set before Seq is started, because Seq writes to it at once. The test owns the list.
    std::vector<std::string>* log;
    Coroutine Seq() {
        log->push_back("begin");
        co_await NextFrame();
        log->push_back("frame" + std::to_string(Time::frameCount));
        co_await WaitForSeconds(1.0f);
        log->push_back("after1s");
        // Seq stays suspended here until the child has finished.
        co_await Child();
        log->push_back("end");
    }
    Coroutine Child() {
        log->push_back("child");
        // The condition is asked again as frames pass, so the test releases the child just by
        // setting the flag.
        co_await WaitUntil([this] { return flag; });
        log->push_back("child-done");
    }
    bool flag = false;
};

TEST_F(WorldTest, CoroutinesWaitForFramesTimeAndChildren) {
    Scenes::CreateScene("s");
    std::vector<std::string> log;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->log = &log;
    // An ordinary frame first, so that the coroutine starts in frame 1 and its first wait ends in
    // frame 2.
    Loop::Step(1 / 60.f); // frame 1
    auto h = r->StartCoroutine(r->Seq());
    EXPECT_EQ(log, std::vector<std::string>{"begin"}); // runs to its first wait at once
    Loop::Step(1 / 60.f);                              // frame 2
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "frame2");
    Loop::StepSeconds(0.9f);
    EXPECT_EQ(log.size(), 2u);
    // 0.9 s and 0.2 s together pass the wait of one second. Seq then runs straight on into the
    // child, which stops at the flag.
    Loop::StepSeconds(0.2f);
    EXPECT_EQ(log.size(), 4u); // after1s, child
    r->flag = true;
    // One step is enough for the child to see the flag and finish, and for Seq to go on to its
    // end.
    Loop::Step(1 / 60.f);
    EXPECT_EQ(log.back(), "end");
    EXPECT_FALSE(h.Running());
}

TEST_F(WorldTest, CoroutineStopsWhenItsOwnerIsDestroyedOrDeactivated) {
    Scenes::CreateScene("s");
    std::vector<std::string> log;
    auto* go = GameObject::Create("r");
    auto* r = go->AddComponent<Runner>();
    r->log = &log;
    auto h = r->StartCoroutine(r->Seq());
    // Switching the owner off ends the coroutine for good, so a new one is started after it is
    // switched on again.
    go->SetActive(false);
    EXPECT_FALSE(h.Running());
    go->SetActive(true);
    auto h2 = r->StartCoroutine(r->Seq());
    // Long enough for the frame wait and the second of waiting. The flag stays false, so Seq is
    // held by its child, and stopping it has to end both.
    Loop::StepSeconds(1.5f); // inside the child now
    EXPECT_TRUE(h2.Running());
    Object::Destroy(go);
    Loop::Step(1 / 60.f);
    EXPECT_FALSE(h2.Running());
    size_t n = log.size();
    // The runner went with its object and must not be used again; the handle can still be asked.
    r = nullptr;
    Loop::StepSeconds(1.0f);
    EXPECT_EQ(log.size(), n);
}

TEST_F(WorldTest, InvokeCallsTheNamedOperationLaterAndCanBeCancelled) {
    Scenes::CreateScene("s");
    auto* p = GameObject::Create("x")->AddComponent<Probe>("x");
    p->Invoke("Ping", 0.5f);
    // Two calls of one name are pending together. This one is asked for later but is due first.
    p->Invoke("Ping", 0.25f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    Loop::StepSeconds(0.3f);
    EXPECT_EQ(CountOf("x.Ping0"), 1);
    // The call due at 0.25 s has fired, so this removes the one still waiting for 0.5 s.
    p->CancelInvoke("Ping");
    // Goes to about 0.8 s, well past the time of the cancelled call.
    Loop::StepSeconds(0.5f);
    EXPECT_EQ(CountOf("x.Ping0"), 1);
    // SendMessage reaches the same handler at once, without a frame step.
    p->gameObject()->SendMessage("Ping", 7);
    EXPECT_EQ(CountOf("x.Ping7"), 1);
}

TEST_F(WorldTest, EventsCallInOrderSkipDeadOwnersAndSurviveUnsubscribeDuringEmission) {
    Scenes::CreateScene("s");
    Event<int> ev;
    std::vector<std::string> log;
    auto* owner = GameObject::Create("o");
    // Declared ahead of the first handler, which captures it by reference; it is filled in only
    // after that handler is subscribed.
    Subscription second;
    ev.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        // The second handler is still ahead in the running emission and must be skipped in it, not
        // just from the next one on.
        second.Unsubscribe();
    });
    second = ev.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    // This handler is tied to an object and is skipped once that object is destroyed.
    ev.Subscribe(owner, [&](int v) { log.push_back("c" + std::to_string(v)); });
    {
        // Ends with the block, so this handler hears only the first emission.
        ScopedSubscription scoped = ev.Subscribe([&](int v) { log.push_back("d" + std::to_string(v)); });
        ev.Invoke(1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1", "d1"}));
    Object::Destroy(owner);
    Loop::Step(1 / 60.f);
    log.clear();
    ev.Invoke(2);
    // Only the first handler is left: b was unsubscribed, the owner of c is destroyed, and d went
    // out of scope.
    EXPECT_EQ(log, std::vector<std::string>{"a2"});
}

TEST_F(WorldTest, FrameRunsItsPhasesInOrder) {
    Scenes::CreateScene("s");
    auto* p = GameObject::Create("x")->AddComponent<Probe>("x");
    (void)p;
    std::vector<int> ids;
    // The hooks are added out of phase order, so the order found below comes from the phases and
    // not from the registration.
    ids.push_back(Loop::AddHook(FramePhase::Render, [] { g_calls.push_back("Render"); }));
    ids.push_back(Loop::AddHook(FramePhase::Tweens, [] { g_calls.push_back("Tweens"); }));
    ids.push_back(Loop::AddHook(FramePhase::Events, [] { g_calls.push_back("Events"); }));
    ids.push_back(Loop::AddHook(FramePhase::Animation, [] { g_calls.push_back("Animation"); }));
    ids.push_back(Loop::AddHook(FramePhase::EndOfFrame, [] { g_calls.push_back("EndOfFrame"); }));
    Loop::Step(1 / 60.f);
    // Hooks belong to the loop and not to a scene object, so they are taken out by id before the
    // next test runs.
    for (int id : ids)
        Loop::RemoveHook(id);
    // Start and Update fall between Events and Tweens, and LateUpdate between Animation and
    // Render.
    std::vector<std::string> expected{"Events",    "x.Start",      "x.Update", "Tweens",
                                      "Animation", "x.LateUpdate", "Render",   "EndOfFrame"};
    std::vector<std::string> got;
    for (auto& c : g_calls)
        if (c != "x.Awake" && c != "x.OnEnable") got.push_back(c);
    EXPECT_EQ(got, expected);
}

TEST_F(WorldTest, FindObjectsOfTypeSeesActiveObjectsOnlyUnlessAsked) {
    Scenes::CreateScene("s");
    GameObject::Create("a")->AddComponent<Probe>("a");
    auto* b = GameObject::Create("b");
    b->AddComponent<Probe>("b");
    b->SetActive(false);
    EXPECT_EQ(World::Get().FindObjectsOfType<Probe>().size(), 1u);
    // The argument includes the probe on the inactive object.
    EXPECT_EQ(World::Get().FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST_F(WorldTest, AdditiveSceneKeepsTheOthersAndSingleLoadUnloadsThem) {
    Scenes::Register("one", [](Scene&) { GameObject::Create("in-one"); });
    Scenes::Register("two", [](Scene&) { GameObject::Create("in-two"); });
    Scenes::LoadScene("one");
    Scenes::LoadScene("two", LoadSceneMode::Additive);
    // Adding a scene does not change which one is active.
    EXPECT_EQ(Scenes::GetActiveScene()->name(), "one");
    EXPECT_NE(GameObject::Find("in-one"), nullptr);
    EXPECT_NE(GameObject::Find("in-two"), nullptr);
    // Without a mode the load replaces all loaded scenes, including the old copy of "one".
    Scenes::LoadScene("one");
    Loop::Step(1 / 60.f);
    EXPECT_EQ(Scenes::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("in-two"), nullptr);
}

// Runs a hook in its Update: what it changes in the same pass shows where the walk is.
class Hooked : public Component {
public:
    std::string id;
    std::function<void()> hook;
    explicit Hooked(std::string i) : id(std::move(i)) {}
    void Update() override {
        // Logged before the hook runs, so a component that destroys itself in its hook still
        // appears.
        g_calls.push_back(id);
        if (hook) hook();
    }
};

// A component without an Update of its own: it leaves the pass, and nothing changes around it.
class Silent : public Component {};

TEST_F(WorldTest, UpdatePassKeepsCreationOrderWhileComponentsComeAndGoDuringIt) {
    Scenes::CreateScene("s");
    std::vector<Hooked*> h;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) {
        auto* go = GameObject::Create(id);
        // Puts a component with no Update between the hooked ones, so the pass has entries to drop
        // while the order must hold.
        go->AddComponent<Silent>();
        h.push_back(go->AddComponent<Hooked>(id));
    }
    Loop::Step(1 / 60.f);
    // b and e are out of the pass before it starts, which leaves the hooks something to bring
    // back.
    h[1]->SetEnabled(false);
    h[4]->gameObject()->SetActive(false);
    // a disables d (ahead: skipped) and brings back e (ahead: called); c goes at once;
    // f brings back b (behind the walk: from the next frame).
    h[0]->hook = [&] {
        h[3]->SetEnabled(false);
        h[4]->gameObject()->SetActive(true);
    };
    h[2]->hook = [&] { Object::DestroyImmediate(h[2]->gameObject()); };
    h[5]->hook = [&] { h[1]->SetEnabled(true); };
    g_calls.clear();
    Loop::Step(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c", "e", "f"}));
    // The component of c was destroyed in the last pass, so its pointer is left alone.
    for (Hooked* x : {h[0], h[5]})
        x->hook = nullptr;
    // With b back from the last pass and d back now, both must return to their old places and not
    // to the end.
    h[3]->SetEnabled(true);
    g_calls.clear();
    Loop::Step(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "d", "e", "f"}));
}

TEST_F(WorldTest, ComponentsBroughtBackInAnyOrderUpdateInCreationOrder) {
    Scenes::CreateScene("s");
    std::vector<Hooked*> h;
    for (int i = 0; i < 300; ++i)
        h.push_back(GameObject::Create("o")->AddComponent<Hooked>(std::to_string(i)));
    Loop::Step(1 / 60.f);
    // Most of them leave (enough for the list to be compacted) and come back last first, some
    // by their component, some by their object.
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0) (i % 2 ? h[i]->gameObject()->SetActive(false) : h[i]->SetEnabled(false));
    g_calls.clear();
    Loop::Step(1 / 60.f);
    // Only the multiples of 3 stayed, which is 100 of the 300.
    ASSERT_EQ(g_calls.size(), 100u);
    // Going from the last to the first would leave them in reverse if each were simply appended to
    // the pass.
    for (int i = 299; i >= 0; --i)
        if (i % 3 != 0) (i % 2 ? h[i]->gameObject()->SetActive(true) : h[i]->SetEnabled(true));
    g_calls.clear();
    Loop::Step(1 / 60.f);
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(g_calls, expected);
}

} // namespace
