// Widgets and dialogs: transitions, input during transitions, open/close/forward order,
// buttons, toggles, selectables, the animation controller and the frame-rate readout.
#include "audio/HapticEffect.h"
#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/DelayedAction.h"
#include "framework/ui/AnimationController.h"
#include "framework/ui/Button.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/FpsCounter.h"
#include "framework/ui/Selectable.h"
#include "framework/ui/Toggle.h"
#include "haptics/HapticsKit.h"
#include "platform/FreshEngine.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Keel::UI;

namespace {

// Hook calls of the test dialogs in the order they ran, as "A.OnOpen". All of them write here, so
// SetUp empties it and some tests clear it again midway to look only at what follows.
std::vector<std::string> g_log;

// The single curve runs the X scale from 0.5 to 1 in a straight line and ends at length, which
// sets how long the clip lasts. The tests depend on that duration, not on the scale.
ClipPtr ScaleClip(const std::string& name, float length) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->Curve("", AnimProperty::ScaleX, AnimationCurve::Linear({{0, 0.5f}, {length, 1}}));
    return c;
}

// Puts the id before each hook's name, so one log can tell two dialogs apart and show order and
// repeats.
class TestDialog : public Dialog {
public:
    std::string id;
    void OnOpen() override { g_log.push_back(id + ".OnOpen"); }
    void OnOpenOver() override { g_log.push_back(id + ".OnOpenOver"); }
    void OnClose() override { g_log.push_back(id + ".OnClose"); }
    void OnCloseOver() override { g_log.push_back(id + ".OnCloseOver"); }
};

// Overrides the inner PointerClick while the tests call OnPointerClick, so the count holds just
// the clicks that the widget let through.
class ClickCounter : public Widget {
public:
    int clicks = 0;

protected:
    void PointerClick(PointerEventData&) override { ++clicks; }
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        g_log.clear();
        Scenes::CreateScene("ui");
        // The list of dialogs is static and does not belong to a scene, so it is emptied
        // separately.
        Dialog::ActiveDialogs().clear();
    }
    void TearDown() override {
        World::Reset();
        // Tweens are held outside the world; clearing them keeps one that is still running from
        // reaching into the next test.
        Tweening::Tweens::Clear();
    }
    // A hidden dialog with "Show" and "Close" clips of the given lengths (0: no clip).
    TestDialog* MakeDialog(const std::string& id, float show = 0.5f, float close = 0.5f) {
        auto* go = GameObject::Create(id);
        // The object is switched off before it gets its components, so the dialog has its id and
        // its animation before Open first turns it on.
        go->SetActive(false);
        auto* anim = go->AddComponent<Animation>();
        anim->playAutomatically = false;
        // A length of 0 leaves the clip out altogether instead of adding an empty one; that is how
        // tests reach the path for a missing clip.
        if (show > 0) anim->AddClip(ScaleClip("Show", show));
        if (close > 0) anim->AddClip(ScaleClip("Close", close));
        auto* d = go->AddComponent<TestDialog>();
        d->id = id;
        d->Animations = Ref<Animation>(anim);
        return d;
    }
    // The list is first copied into a local, so begin and end are sure to belong to the same
    // vector.
    static bool InList(Dialog* d) {
        auto v = Dialog::OpenDialogs();
        return std::find(v.begin(), v.end(), d) != v.end();
    }
    PointerEventData click;
};

// No frame is stepped: both hooks and the completion have to run inside Open. A missing clip costs
// one warning and must not keep the dialog from showing.
TEST_F(WidgetTest, OpeningWithoutAShowClipCompletesAtOnceWithTheWarning) {
    LogCapture capture;
    auto* d = MakeDialog("A", 0, 0.5f);
    bool done = false;
    d->Open(
        "Show", [&] { done = true; }, nullptr);
    EXPECT_TRUE(done);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.OnOpen", "A.OnOpenOver"}));
    EXPECT_EQ(capture.Count("Animation clip <b>Show</b> for <i>Widget</i> cannot be found"), 1);
    EXPECT_TRUE(d->gameObject()->activeSelf());
}

TEST_F(WidgetTest, ClicksDuringShowAreDroppedAndTakenOnceTheClipHasEnded) {
    auto* d = MakeDialog("A", 0.5f);
    auto* child = GameObject::Create("button", d->transform());
    auto* w = child->AddComponent<ClickCounter>();
    d->Open("Show", nullptr, nullptr);
    // Halfway through the 0.5 second clip. The later 0.3 brings the total to 0.55, just past its
    // end.
    Loop::StepSeconds(0.25f);
    w->OnPointerClick(click);
    EXPECT_EQ(w->clicks, 0);
    // The button has no clip of its own; it is the dialog above it that is in transition, so the
    // block has to reach down to children.
    EXPECT_FALSE(w->Interactive());
    Loop::StepSeconds(0.3f); // the clip has ended and been seen as ended
    Loop::Step(1 / 60.f);
    w->OnPointerClick(click);
    EXPECT_EQ(w->clicks, 1);
}

TEST_F(WidgetTest, CloseCallsOnDialogCloseAtOnceAndOnCompleteAfterTheClipWithTheObjectOff) {
    auto* d = MakeDialog("A", 0.2f, 0.4f);
    // Starts at a value the test never closes with, so a callback that did not run cannot pass for
    // one that did.
    int closedWith = -1;
    d->Open("Show", nullptr, [&](int r) { closedWith = r; });
    Loop::StepSeconds(0.3f);
    bool completeSawInactive = false;
    bool completed = false;
    d->Close(7, "Close", [&] {
        completed = true;
        // Read inside the callback, because afterwards both things have happened and their order
        // can no longer be seen.
        completeSawInactive = !d->gameObject()->activeSelf();
    });
    // Checked before any frame: the result callback and the removal from the list belong to Close
    // itself, while the completion waits for the 0.4 second clip. It is still pending at 0.3 and
    // done by 0.5.
    EXPECT_EQ(closedWith, 7);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(InList(d));
    Loop::StepSeconds(0.3f);
    EXPECT_FALSE(completed);
    Loop::StepSeconds(0.2f);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(completeSawInactive);
    EXPECT_EQ(d->Result, 7);
}

TEST_F(WidgetTest, ClosingDuringShowNeverRunsTheOpenCompletion) {
    auto* d = MakeDialog("A", 0.5f, 0.2f);
    bool opened = false;
    d->Open(
        "Show", [&] { opened = true; }, nullptr);
    Loop::StepSeconds(0.1f);
    d->Close(0);
    // One second outlasts both the 0.4 left of the Show clip and the 0.2 of the Close clip, so a
    // completion that was merely late would be caught as well.
    Loop::StepSeconds(1.0f);
    EXPECT_FALSE(opened);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "A.OnOpenOver"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "A.OnCloseOver"), 1);
}

TEST_F(WidgetTest, ForwardHandsOverAndTheForwardingDialogComesBackWithoutOnOpen) {
    auto* a = MakeDialog("A", 0.2f, 0.3f);
    auto* b = MakeDialog("B", 0.2f, 0.3f);
    a->Open("Show", nullptr, nullptr);
    Loop::StepSeconds(0.3f);
    // Drops A's own opening from the log. The final count of zero then means that coming back does
    // not count as being opened.
    g_log.clear();
    a->Forward(b);
    Loop::StepSeconds(0.15f);
    EXPECT_FALSE(b->gameObject()->activeSelf()); // B waits for A's clip
    // 0.45 seconds after Forward: A's 0.3 second Close clip is over and B has been switched on.
    // The next 0.3 lets B's Show clip finish before B is closed.
    Loop::StepSeconds(0.3f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(InList(a)); // handed over, still in the list
    EXPECT_TRUE(b->gameObject()->activeSelf());
    // With no return dialog given, Forward records the forwarding one. The link is used up when B
    // closes, so it must be null at the end.
    EXPECT_EQ(b->ReturnDialog.get(), a);
    Loop::StepSeconds(0.3f);
    b->Close(1);
    Loop::StepSeconds(0.5f);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(b->ReturnDialog.get(), nullptr);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "A.OnOpen"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "B.OnOpen"), 1);
}

TEST_F(WidgetTest, ForwardWithAnExplicitReturnDialogShowsThatOne) {
    auto* a = MakeDialog("A", 0.1f, 0.1f);
    auto* b = MakeDialog("B", 0.1f, 0.1f);
    auto* c = MakeDialog("C", 0.1f, 0.1f);
    a->Open("Show", nullptr, nullptr);
    Loop::StepSeconds(0.2f);
    // C has never been opened, yet B's closing must show it, and A stays hidden although it did
    // the forwarding. The 0.4 seconds cover A's Close clip and B's Show clip, 0.1 each.
    a->Forward(b, c, nullptr);
    Loop::StepSeconds(0.4f);
    b->Close(0);
    Loop::StepSeconds(0.4f);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(WidgetTest, OpeningTwiceKeepsOneEntry) {
    auto* a = MakeDialog("A", 0.1f);
    a->Open("Show", nullptr, nullptr);
    // Comes before any frame, while the first opening is still under way; the dialog must not be
    // listed a second time.
    a->Open("Show", nullptr, nullptr);
    EXPECT_EQ(Dialog::OpenDialogs().size(), 1u);
}

TEST_F(WidgetTest, AnimateTransitionAllWaitsForTheLongestClip) {
    int calls = 0;
    // No dialog is open, so there is nothing to wait for and no call. The counter is shared with
    // the second use below, so a late call from here would spoil the final count of 1.
    Dialog::AnimateTransitionAll("Pulse", [&](Widget*) { ++calls; });
    EXPECT_EQ(calls, 0);
    // Without Show and Close clips both dialogs open at once, and Pulse is the only clip that
    // takes time. The capture below takes in the warnings this causes.
    auto* a = MakeDialog("A", 0, 0);
    auto* b = MakeDialog("B", 0, 0);
    a->Animations->AddClip(ScaleClip("Pulse", 0.5f));
    b->Animations->AddClip(ScaleClip("Pulse", 0.8f));
    {
        LogCapture quiet;
        a->Open("Show", nullptr, nullptr);
        b->Open("Show", nullptr, nullptr);
    }
    // The clips last 0.5 and 0.8 seconds. At 0.7 A's is over but the call must still wait; at 0.9
    // it has come, once, with B as the widget whose clip was longest.
    Dialog::AnimateTransitionAll("Pulse", [&](Widget* w) {
        ++calls;
        EXPECT_EQ(w, b);
    });
    Loop::StepSeconds(0.7f);
    EXPECT_EQ(calls, 0);
    Loop::StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    // Extra time to show that no second call follows, such as one for A.
    Loop::StepSeconds(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(WidgetTest, ToggleIgnoresASecondClickWhileSlidingAndFollowsCodeWrites) {
    auto* go = GameObject::CreateWith<RectTransform>("toggle");
    // Kept off while the references and colours are filled in, because the toggle takes up its
    // starting position when it is switched on.
    go->SetActive(false);
    auto* knob = GameObject::CreateWith<RectTransform>("knob", go->transform());
    auto* on = GameObject::CreateWith<RectTransform>("on", go->transform());
    auto* off = GameObject::CreateWith<RectTransform>("off", go->transform());
    static_cast<RectTransform*>(on->transform())->SetAnchoredPosition({40, 0});
    static_cast<RectTransform*>(off->transform())->SetAnchoredPosition({-40, 0});
    auto* bg = go->AddComponent<Image>();
    auto* t = go->AddComponent<Toggle>();
    t->Handle = Ref<RectTransform>(static_cast<RectTransform*>(knob->transform()));
    t->PosOn = Ref<RectTransform>(static_cast<RectTransform*>(on->transform()));
    t->PosOff = Ref<RectTransform>(static_cast<RectTransform*>(off->transform()));
    t->BackgroundImage = Ref<Image>(bg);
    t->ColorOn = Color::green();
    t->ColorOff = Color::red();
    int events = 0;
    t->ToggleEvent.Subscribe([&](bool) { ++events; });
    go->SetActive(true);
    auto knobX = [&] { return t->Handle->anchoredPosition().x; };
    // Read without stepping a frame: switching the object on already puts the knob at the off
    // position.
    EXPECT_FLOAT_EQ(knobX(), -40);
    t->OnPointerClick(click);
    Loop::StepSeconds(0.1f);
    t->OnPointerClick(click); // ignored: still sliding
    // 0.3 seconds after the first click the slide is over. Had the second click been taken, On
    // would be false again or there would be two events.
    Loop::StepSeconds(0.2f);
    EXPECT_TRUE(t->On);
    EXPECT_EQ(events, 1);
    EXPECT_FLOAT_EQ(knobX(), 40);
    EXPECT_EQ(bg->color, Color::green());
    // A write from code does not slide: a single frame is enough for the knob and the colour to
    // reach the off state.
    t->On = false;
    Loop::Step(1 / 60.f);
    EXPECT_FLOAT_EQ(knobX(), -40);
    EXPECT_EQ(bg->color, Color::red());
}

TEST_F(WidgetTest, AToggleWithoutAKnobSwitchesAtOnceAndFadesToTheNewStatesColour) {
    auto* go = GameObject::CreateWith<RectTransform>("toggle");
    go->SetActive(false);
    // Handle, PosOn and PosOff stay unset, so nothing can slide and the colour is the only thing
    // that changes over time.
    auto* bg = go->AddComponent<Image>();
    auto* t = go->AddComponent<Toggle>();
    t->BackgroundImage = Ref<Image>(bg);
    t->ColorOn = Color::green();
    t->ColorOff = Color::red();
    t->ToggleHaptics = std::make_shared<Belmaro::HapticEffect>();
    std::vector<bool> events;
    t->ToggleEvent.Subscribe([&](bool on) { events.push_back(on); });
    go->SetActive(true);
    EXPECT_EQ(bg->color, Color::red());
    // Goes on first and then off. The second round starts from the state and colour the first one
    // ended with, so the order matters.
    for (bool expected : {true, false}) {
        // Emptied in each round, so that the size checked below counts this switch alone.
        HapticsKit::ClearRecord();
        t->OnPointerClick(click);
        EXPECT_EQ(t->On, expected);
        EXPECT_EQ(events.back(), expected);
        const Color goal = expected ? Color::green() : Color::red();
        const Color start = expected ? Color::red() : Color::green();
        EXPECT_EQ(bg->color, start) << "the colour fades, it does not jump";
        // At 0.1 seconds the colour lies between the two states and by 0.25 it has arrived, so the
        // fade must take longer than the first and no longer than the second.
        Loop::StepSeconds(0.1f);
        EXPECT_NE(bg->color, start);
        EXPECT_NE(bg->color, goal);
        Loop::StepSeconds(0.15f);
        EXPECT_EQ(bg->color, goal) << "ends on the colour of the state it switched to";
        EXPECT_EQ(HapticsKit::Played().size(), 1u) << "one vibration per switch";
    }
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(WidgetTest, ButtonWithOneSizeClickEndsAtUnitScale) {
    auto* go = GameObject::Create("btn");
    // A starting scale other than 1 tells the two possible endings apart: the click shrinks 2 to
    // 1.8 at once, and the tween then ends at 1, not back at 2.
    go->transform()->SetLocalScale({2, 2, 2});
    auto* b = go->AddComponent<Button>();
    b->TweenOneSizeClick = true;
    bool clicked = false;
    b->ClickEvent.Subscribe([&](bool v) { clicked = v; });
    b->OnPointerClick(click);
    EXPECT_TRUE(clicked);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.8f);
    Loop::StepSeconds(0.5f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(WidgetTest, SelectableIgnoresTheRightButtonAndEverythingWhenBlocked) {
    auto* go = GameObject::Create("sel");
    go->AddComponent<Image>();
    auto* s = go->AddComponent<Keel::Selectable>();
    int downs = 0, ups = 0;
    s->PressDownAction = [&] { ++downs; };
    s->PressUpAction = [&] { ++ups; };
    PointerEventData right;
    right.button = PointerEventData::InputButton::Right;
    s->OnPointerDown(right);
    EXPECT_EQ(downs, 0);
    // The flag is static and shared by every Selectable, so it has to be false again before the
    // presses below, and before other tests.
    Keel::Selectable::isBlocked = true;
    s->OnPointerDown(click);
    s->OnPointerUp(click);
    // Neither count can be negative, so a sum of zero covers both.
    EXPECT_EQ(downs + ups, 0);
    Keel::Selectable::isBlocked = false;
    s->OnPointerDown(click);
    EXPECT_TRUE(s->isPressed);
    // The pressed size is applied inside the call, without a frame.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.8f);
    s->OnPointerUp(click);
    EXPECT_FALSE(s->isPressed);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(WidgetTest, AnimationControllerCallsBackWhenTheClipEnds) {
    auto* go = GameObject::Create("anim");
    auto* player = go->AddComponent<Animation>();
    player->playAutomatically = false;
    player->AddClip(ScaleClip("Pop", 0.3f));
    auto* ac = go->AddComponent<Keel::AnimationController>();
    ac->ClipPlayer = Ref<Animation>(player);
    int done = 0;
    ac->Play(std::string("Pop"), [&] { ++done; });
    // The clip lasts 0.3 seconds: at 0.2 the callback must still be waiting, at 0.4 it has run and
    // the controller no longer counts as playing.
    Loop::StepSeconds(0.2f);
    EXPECT_EQ(done, 0);
    Loop::StepSeconds(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ac->StartedPlaying);
}

TEST_F(WidgetTest, FpsCounterShowsTwiceTheFramesOfEachHalfSecond) {
    // The readout stays up only in a development build. The flag is global, so the test ends with
    // it switched off.
    Application::SetDevelopmentBuild(true);
    auto* go = GameObject::CreateWith<RectTransform>("fps");
    go->SetActive(false);
    auto* text = go->AddComponent<Text>();
    auto* fps = go->AddComponent<Keel::FpsCounter>();
    fps->ReadoutText = Ref<Text>(text);
    go->SetActive(true);
    Loop::StepFrames(31, 1 / 60.f); // 30 frames fill the half second, the 31st writes
    EXPECT_EQ(text->text, "60.0");
    Application::SetDevelopmentBuild(false);
    auto* hidden = GameObject::CreateWith<RectTransform>("fps2");
    hidden->SetActive(false);
    hidden->AddComponent<Keel::FpsCounter>();
    // Switching the object on lets the counter see that this is not a development build and switch
    // its own object off again, hence the false right after a true.
    hidden->SetActive(true);
    EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(WidgetTest, AnAnimationControllerWithoutAClipPlayerCompletesOnTheNextFrame) {
    auto* go = GameObject::Create("anim");
    auto* ac = go->AddComponent<Keel::AnimationController>();
    int done = 0;
    // Unlike a dialog with a missing clip, the controller does not call back inside Play. It
    // counts as playing until the next frame, so the caller's own code finishes first.
    ac->Play(std::string("Pop"), [&] { ++done; });
    EXPECT_TRUE(ac->StartedPlaying);
    EXPECT_EQ(done, 0);
    Loop::Step(1 / 60.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ac->StartedPlaying);
    Loop::StepSeconds(0.2f);
    EXPECT_EQ(done, 1) << "called once";
}

TEST_F(WidgetTest, FpsCounterWithoutAPositiveIntervalReadsTheMeasuredRate) {
    Application::SetDevelopmentBuild(true);
    // Zero and a negative value must behave alike: no division by the interval, but a rate from
    // the frames themselves, so frames of 1/30 second read 30.0.
    for (float interval : {0.0f, -1.0f}) {
        auto* go = GameObject::CreateWith<RectTransform>("fps");
        go->SetActive(false);
        auto* text = go->AddComponent<Text>();
        auto* fps = go->AddComponent<Keel::FpsCounter>();
        fps->ReadoutText = Ref<Text>(text);
        fps->UpdateInterval = interval;
        go->SetActive(true);
        EXPECT_EQ(text->text, "0.0") << interval; // nothing measured yet
        Loop::StepFrames(3, 1 / 30.f);
        EXPECT_EQ(text->text, "30.0") << interval;
        // Removed at once, so the second round does not run beside the first round's counter.
        Object::DestroyImmediate(go);
    }
    Application::SetDevelopmentBuild(false);
}

TEST_F(WidgetTest, ATransitionWhoseClipPlayerIsGoneEndsOnTheNextFrame) {
    auto* d = MakeDialog("A", 0.5f, 0.5f);
    auto* child = GameObject::Create("button", d->transform());
    auto* w = child->AddComponent<ClickCounter>();
    bool opened = false;
    d->Open(
        "Show", [&] { opened = true; }, nullptr);
    Loop::StepSeconds(0.1f);
    // Stops the test if no transition is running, since the checks after it would then prove
    // nothing.
    ASSERT_TRUE(w->InTransition());
    // Destroys the component alone; the dialog lives on with a reference to a player that is gone.
    // About 0.4 seconds of the clip were left, yet one frame must end the transition and still run
    // the open completion.
    Object::DestroyImmediate(d->Animations.get());
    Loop::Step(1 / 60.f);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(w->InTransition());
    w->OnPointerClick(click);
    EXPECT_EQ(w->clicks, 1) << "the dialog takes input again";
}

TEST_F(WidgetTest, ADestroyedDialogLeavesTheOpenList) {
    auto* a = MakeDialog("A", 0.2f, 0.2f);
    auto* b = MakeDialog("B", 0.2f, 0.2f);
    a->Open("Show", nullptr, nullptr);
    b->Open("Show", nullptr, nullptr);
    Loop::StepSeconds(0.3f);
    ASSERT_EQ(Dialog::OpenDialogs().size(), 2u);
    // Destroyed without Close, so no closing step has taken the dialog off the list.
    Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(Dialog::OpenDialogs(), std::vector<Dialog*>{b});
    // Playing a clip on every open dialog reaches the live one only, and calls back once.
    int calls = 0;
    Dialog::AnimateTransitionAll("Show", [&](Widget* w) {
        ++calls;
        EXPECT_EQ(w, b);
    });
    Loop::StepSeconds(0.3f);
    EXPECT_EQ(calls, 1);
    Object::DestroyImmediate(b->gameObject());
    Dialog::AnimateTransitionAll("Show", [&](Widget*) { ++calls; });
    Loop::StepSeconds(0.3f);
    EXPECT_EQ(calls, 1) << "no open dialog: no call";
}

TEST_F(WidgetTest, ForwardingToNoDialogChangesNothing) {
    auto* a = MakeDialog("A", 0.2f, 0.2f);
    a->Open("Show", nullptr, nullptr);
    Loop::StepSeconds(0.3f);
    // Removes the entries of the opening, so an empty log at the end means that Forward ran no
    // hook.
    g_log.clear();
    a->Forward(nullptr);
    // Longer than the 0.2 second Close clip, so a hide that had started would be finished and
    // visible by now.
    Loop::StepSeconds(0.5f);
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "the dialog is not hidden for nothing";
    EXPECT_TRUE(InList(a));
    EXPECT_FALSE(a->InTransition());
    EXPECT_TRUE(g_log.empty());
}

TEST_F(WidgetTest, ACancelledDelayedActionNeverRuns) {
    int ran = 0;
    com::DelayedAction(0.5f, [&] { ++ran; });
    // Adds 10 instead of 1 so the total names the culprit: 1 is right, 11 means both ran, 10 that
    // the wrong one was cancelled. The first action's handle is dropped, which must not stop it.
    auto cancelled = com::DelayedAction(0.5f, [&] { ran += 10; });
    Loop::StepSeconds(0.25f);
    cancelled.Kill();
    Loop::StepSeconds(0.5f);
    EXPECT_EQ(ran, 1);
}

} // namespace
