// The tween core: timing, delay, loops, callbacks and their order, kill and completion,
// playback control, ids, relative and From values, whole numbers, handles and the pool.
#include "engine/core/Debug.h"
#include "tween/Tweening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tweening;

namespace {

// Checks single tweens from creation to their return to the pool. Most tests tween the fixture's
// float, advance it by ticks of exact binary length, and compare both the value and a log of
// callback names with hand-worked results. Settings are read at start-up, on the first tick that
// gets past any delay, and several tests change the value or the settings around that moment to
// show it. Other tests drive the static registry by key, time source or capacity. It is shared, so
// the fixture clears it on both sides of each test.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Tweens::Clear(); }
    void TearDown() override { Tweens::Clear(); }

    static void Tick(float dt) { Tweens::Update(UpdateType::Normal, dt, dt); }
    // A length that is no multiple of the step rounds up to whole ticks: Run(0.3f) ticks twice and
    // passes 0.5 s. The lengths used with it are therefore mostly multiples of 0.25.
    static void Run(float seconds, float step = 0.25f) {
        for (float t = 0; t < seconds - 1e-6f; t += step)
            Tick(step);
    }
    // Leaves the ease at its default, so tests that want values proportional to time set a linear
    // one. The start value is whatever `x` holds when the getter is called, not when the tween is
    // made.
    TweenHandle Float(float end, float duration) {
        return To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    // Records every callback of a tween by name.
    TweenHandle Record(TweenHandle h, const char* prefix = "") {
        // The prefix is copied into a string, and each callback then holds its own copy, so the
        // log does not depend on how long the caller's text lives. The returned handle lets a test
        // add further settings.
        std::string p = prefix;
        return h.OnStart([this, p] { log.push_back(p + "start"); })
            .OnPlay([this, p] { log.push_back(p + "play"); })
            .OnPause([this, p] { log.push_back(p + "pause"); })
            .OnUpdate([this, p] { log.push_back(p + "update"); })
            .OnStepComplete([this, p] { log.push_back(p + "step"); })
            .OnComplete([this, p] { log.push_back(p + "complete"); })
            .OnKill([this, p] { log.push_back(p + "kill"); });
    }
    // Counts exact names, so entries logged under a prefix have to be asked for with it. The
    // comparison adds 0 or 1.
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& s : log)
            n += s == name;
        return n;
    }

    float x = 0;
    std::vector<std::string> log;
};

} // namespace

TEST_F(TweenTest, CreatingChangesNothingAndTheFirstTickMovesByItsDelta) {
    // A new tween is active and playing at once, but it is not initialised and has not touched its
    // target. The first tick does both, and it uses its full delta instead of being spent on
    // start-up.
    TweenHandle h = Float(10, 1).SetEase(Ease::Linear);
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_FALSE(h.IsInitialized());
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_TRUE(h.IsInitialized());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Float(1, 1);
    Tick(0.5f);
    // OutQuad at one half is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenTest, DelayLeavesTheTargetAloneAndTheStartIsReadWhenItEnds) {
    Record(Float(10, 1).SetEase(Ease::Linear).SetDelay(0.5f));
    Tick(0.25f);
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(log.empty());
    x = 3;        // changed during the delay: this is the start value
    // 0.25 + 0.375 is 0.625 s, which leaves 0.125 s after the delay. From the start value of 3
    // that is 3 + 7 * 0.125 = 3.875. No callback comes before the delay is over.
    Tick(0.375f); // 0.125 s past the delay is used at once
    EXPECT_FLOAT_EQ(x, 3 + 7 * 0.125f);
    EXPECT_EQ((std::vector<std::string>{"start", "play", "update"}), log);
}

TEST_F(TweenTest, LoopTypes) {
    // One loop setting, the time to run it for and the value expected then. All runs are linear
    // from 0 to 10 in cycles of 1 s.
    struct Case {
        LoopType type;
        int loops;
        float at;
        float expected;
    };
    // Restart repeats 0 to 10, Yoyo turns back and Incremental adds 10 per cycle, so 1.5 s shows
    // 5, 5 and 15. At 9 s the finite ones are over: Yoyo rests at 10 after three cycles but at 0
    // after two. A count of -1 never ends, so 4.5 s of Incremental gives 45.
    const Case cases[] = {
        {LoopType::Restart, 3, 0.5f, 5},      {LoopType::Restart, 3, 1.5f, 5},
        {LoopType::Restart, 3, 2.25f, 2.5f},  {LoopType::Restart, 3, 9.0f, 10},
        {LoopType::Yoyo, 3, 1.25f, 7.5f},     {LoopType::Yoyo, 3, 2.5f, 5},
        {LoopType::Yoyo, 3, 9.0f, 10},        {LoopType::Yoyo, 2, 9.0f, 0},
        {LoopType::Incremental, 3, 1.5f, 15}, {LoopType::Incremental, 3, 2.5f, 25},
        {LoopType::Incremental, 3, 9.0f, 30}, {LoopType::Restart, -1, 7.75f, 7.5f},
        {LoopType::Yoyo, -1, 7.75f, 2.5f},    {LoopType::Incremental, -1, 4.5f, 45},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        x = 0;
        Float(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Run(c.at);
        EXPECT_FLOAT_EQ(x, c.expected) << static_cast<int>(c.type) << " loops " << c.loops << " at " << c.at;
    }
}

TEST_F(TweenTest, YoyoMirrorsTimeSoTheEaseRunsInReverse) {
    Float(10, 1).SetLoops(2, LoopType::Yoyo); // OutQuad
    // 0.25 s into the way back is mirrored to 0.75 s, where OutQuad gives 1 - 0.0625, so the value
    // is 9.375. Easing the way back afresh would give 10 * (1 - 0.4375) = 5.625.
    Run(1.25f);
    EXPECT_FLOAT_EQ(x, 10 * (1 - 0.25f * 0.25f)); // f(D - p) with p = 0.25
}

TEST_F(TweenTest, ACycleBoundaryShowsTheCycleEndAndIsCountedOnce) {
    TweenHandle h = Record(Float(10, 1).SetEase(Ease::Linear).SetLoops(3));
    Tick(0.5f);
    // Lands exactly on the end of the first cycle. The value shown is that cycle's end, 10, not
    // the start of the next, and the loop already counts as completed. The following tick must not
    // count it again.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_EQ(h.CompletedLoops(), 1);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(h.CompletedLoops(), 1);
    EXPECT_EQ(Count("step"), 1);
}

TEST_F(TweenTest, TicksLandingExactlyOnBoundariesStillFinish) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
        Tweens::Clear();
        log.clear();
        x = 0;
        TweenHandle h = Record(Float(10, 0.25f).SetEase(Ease::Linear).SetLoops(2, type));
        // Each tick is exactly one cycle long, so no tick ever goes past a boundary. The step and
        // the completion must still come on the tick that reaches it.
        Tick(0.25f);
        EXPECT_EQ(Count("step"), 1);
        Tick(0.25f);
        EXPECT_EQ(Count("step"), 2);
        EXPECT_EQ(Count("complete"), 1);
        EXPECT_FALSE(h.IsActive());
        // After two cycles Yoyo is back at its start, Incremental has added 10 twice and Restart
        // shows its end value.
        EXPECT_FLOAT_EQ(x, type == LoopType::Yoyo ? 0.0f : type == LoopType::Incremental ? 20.0f : 10.0f);
    }
}

TEST_F(TweenTest, OneTickAcrossSeveralCyclesFiresEachStepButAppliesOnlyTheLastValue) {
    int updates = 0;
    Record(Float(10, 0.125f).SetEase(Ease::Linear).SetLoops(10)).OnUpdate([&] { ++updates; });
    // 0.4375 / 0.125 = 3.5, so three step callbacks fire but the setter's result is reported by a
    // single update, at half of the fourth cycle.
    Tick(0.4375f); // three and a half cycles
    EXPECT_EQ(Count("step"), 3);
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(x, 5);
    Run(10);
    EXPECT_EQ(Count("step"), 10);
    EXPECT_EQ(Count("complete"), 1);
}

TEST_F(TweenTest, LoopCountsAreNormalised) {
    // Zero loops becomes one, and any negative count tried here becomes -1, the mark for endless
    // loops.
    EXPECT_EQ(Float(1, 1).SetLoops(0).Loops(), 1);
    EXPECT_EQ(Float(1, 1).SetLoops(-7).Loops(), -1);
    EXPECT_EQ(Float(1, 1).SetLoops(4).Loops(), 4);
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    TweenHandle h = Record(Float(10, 0.5f).SetLoops(-1, LoopType::Yoyo));
    Run(20);
    EXPECT_EQ(Count("complete"), 0);
    // 20 s in cycles of 0.5 s make 40 steps.
    EXPECT_EQ(Count("step"), 40);
    EXPECT_TRUE(std::isinf(h.Duration()));
    // There is no last cycle to jump to, so this changes nothing and the tween goes on.
    h.Complete();
    EXPECT_TRUE(h.IsActive());
    h.Kill(true); // cannot complete: just killed
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(Count("kill"), 1);
}

TEST_F(TweenTest, CallbacksComeInTheirOrder) {
    Record(Float(10, 0.5f).SetLoops(2));
    Run(1.0f);
    // Four ticks of 0.25 s cover two cycles of 0.5 s. Start and play come before the first update,
    // a step follows the update that reached the boundary, and on the last tick complete comes
    // after the step and before the kill.
    const std::vector<std::string> expected = {"start",  "play",   "update", "update",   "step",
                                               "update", "update", "step",   "complete", "kill"};
    EXPECT_EQ(expected, log);
}

TEST_F(TweenTest, WithoutAutoKillATweenSurvivesItsEndPausesAndCanRunAgain) {
    TweenHandle h = Record(Float(10, 0.5f).SetEase(Ease::Linear).SetAutoKill(false));
    // Twice the tween's length. On completion it pauses and stays alive instead of being killed.
    Run(1.0f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(Count("pause"), 1);
    EXPECT_EQ(Count("kill"), 0);
    // Plays back from the end, so 0.25 s of a 0.5 s tween returns it to the middle.
    h.PlayBackwards();
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 5);
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 0);
    // Runs it a second time, yet the start callback is not repeated.
    h.Restart();
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_EQ(Count("start"), 1); // once per lifetime
}

TEST_F(TweenTest, KillLeavesTheValueAndSkipsComplete) {
    TweenHandle h = Record(Float(10, 1).SetEase(Ease::Linear));
    Tick(0.25f);
    // A plain kill stops the tween where it is: the value stays at 2.5 and the only notice is the
    // kill itself.
    h.Kill();
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(log.back(), "kill");
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndWithoutStartOrSteps) {
    // Never ticked: the start value is read now, then the tween jumps to the end of its last cycle.
    TweenHandle h = Record(Float(20, 1).SetLoops(3), "b.");
    h.Kill(true);
    EXPECT_FLOAT_EQ(x, 20);
    // The value is written once and reported as an update, but neither start nor the three steps
    // are. Completion and kill follow.
    EXPECT_EQ((std::vector<std::string>{"b.update", "b.complete", "b.kill"}), log);
}

TEST_F(TweenTest, CompleteWithCallbacksAlsoFiresStartAndSteps) {
    // Reaches the same end as a kill with completion, but also reports the start and one step for
    // each of the three loops.
    Record(Float(10, 1).SetLoops(3)).Complete(true);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_EQ(
        (std::vector<std::string>{"start", "play", "update", "step", "step", "step", "complete", "kill"}),
        log);
}

TEST_F(TweenTest, KillsDuringATickWaitForItsEnd) {
    // Declared first and assigned later, so that the callback of the earlier tween can reach it by
    // reference.
    TweenHandle b;
    Float(1, 1).OnUpdate([&] {
        // During a tick the handle becomes inactive at once, but the OnKill callback is held back
        // until the tick ends. That is why "after kill" is logged first.
        b.Kill();
        log.push_back("after kill");
        EXPECT_FALSE(b.IsActive());
    });
    float y = 0;
    b = To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).OnKill([&] { log.push_back("b killed"); });
    Tick(0.25f);
    EXPECT_EQ((std::vector<std::string>{"after kill", "b killed"}), log);
    EXPECT_EQ(y, 0); // killed before its turn in the tick
    // Outside a tick the kill is immediate.
    log.clear();
    TweenHandle c = Float(2, 1).OnKill([&] { log.push_back("c killed"); });
    c.Kill();
    log.push_back("after kill");
    EXPECT_EQ((std::vector<std::string>{"c killed", "after kill"}), log);
}

TEST_F(TweenTest, TweensMadeInACallbackFirstMoveOnTheNextTick) {
    float y = 0;
    // The new tween is made while the tick of 0.25 s is running. It gets none of that delta and
    // moves for the first time with the next one.
    Float(1, 0.25f).OnComplete(
        [&] { To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear); });
    Tick(0.25f);
    EXPECT_EQ(y, 0);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);
}

TEST_F(TweenTest, AnExceptionInACallbackIsLoggedAndTheTweenCarriesOn) {
    Engine::LogCapture capture;
    int completes = 0;
    // The update throws on each of the two ticks. The exception must not leave the update loop,
    // and the tween must still reach its end and complete.
    Float(10, 0.5f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete([&] { ++completes; });
    Run(0.5f);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(x, 10);
    // Stops here if nothing was logged, as the search for the text would then have no entries to
    // look at.
    ASSERT_FALSE(capture.Warnings().empty());
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(TweenTest, IdsAndTargetsAreSeparateKeys) {
    int owner = 0, other = 0;
    // The same 5 as a number and as text, and the same pointer as an id and as a target. The casts
    // to a const void pointer select the overload for objects.
    TweenHandle byInt = Float(1, 1).SetId(5);
    TweenHandle byString = Float(1, 1).SetId("5");
    TweenHandle byObjectId = Float(1, 1).SetId(static_cast<const void*>(&owner));
    TweenHandle byTarget = Float(1, 1).SetTarget(static_cast<const void*>(&owner));
    TweenHandle unrelated = Float(1, 1).SetTarget(static_cast<const void*>(&other));
    EXPECT_TRUE(Tweens::IsTweening(5));
    // The number matches only the numeric id, so the tween named "5" lives on. The pointer, in
    // contrast, is matched against both ids and targets and kills two.
    EXPECT_EQ(Tweens::Kill(5), 1);
    EXPECT_FALSE(byInt.IsActive());
    EXPECT_TRUE(byString.IsActive());
    EXPECT_EQ(Tweens::Kill("5"), 1);
    EXPECT_EQ(Tweens::Kill(static_cast<const void*>(&owner)), 2);
    EXPECT_FALSE(byObjectId.IsActive());
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
    EXPECT_EQ(Tweens::Kill("nothing"), 0);
    EXPECT_FALSE(Tweens::IsTweening(5));
}

TEST_F(TweenTest, KillByKeyCanComplete) {
    int completes = 0;
    Float(10, 1).SetId("intro").OnComplete([&] { ++completes; });
    Tick(0.25f);
    // The second argument completes each matching tween first, so the value jumps to 10 and
    // OnComplete fires before it dies.
    EXPECT_EQ(Tweens::Kill("intro", true), 1);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, TweensInsideASequenceAreNotMatchedOnTheirOwn) {
    TweenHandle inner = Float(1, 1).SetId(9);
    Tweens::Sequence().Append(inner).SetId(10);
    // A nested tween is not found by its own id, and the count is 0. Killing the sequence by its
    // id counts as one although the tween inside dies with it.
    EXPECT_EQ(Tweens::Kill(9), 0);
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(Tweens::Kill(10), 1);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, PauseStopsTimeDelayIncludedAndPlayResumes) {
    TweenHandle h = Record(Float(10, 1).SetEase(Ease::Linear).SetDelay(0.25f));
    Tick(0.125f);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    Run(1);
    EXPECT_FLOAT_EQ(h.ElapsedDelay(), 0.125f);
    h.Play();
    // Half of the delay was used before the pause and none during it. Of 0.375 s, the first 0.125
    // s ends the delay and the remaining 0.25 s moves the value to 2.5.
    Tick(0.375f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    h.Pause();
    Run(1);
    EXPECT_FLOAT_EQ(x, 2.5f);
    h.Play();
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 5);
    // A pause is reported even during the delay, but the Play that ends it is not. The first
    // "play" comes after "start", when the tween really begins to move.
    EXPECT_EQ((std::vector<std::string>{"pause", "start", "play", "update", "pause", "play", "update"}), log);
}

TEST_F(TweenTest, RestartReturnsToTheStartAndRearmsTheDelayRewindPauses) {
    TweenHandle h = Float(10, 1).SetEase(Ease::Linear).SetDelay(0.5f).SetAutoKill(false);
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 5);
    // The value returns to 0 at once, without waiting for a tick, and the delay of 0.5 s has to
    // pass again.
    h.Restart();
    EXPECT_FLOAT_EQ(x, 0);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 0); // delay again
    // 0.25 + 0.5 s less the delay leaves 0.25 s of movement.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    // Also returns at once, but leaves the tween paused, so the second that follows changes
    // nothing.
    h.Rewind();
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FALSE(h.IsPlaying());
    Run(1);
    EXPECT_FLOAT_EQ(x, 0);
}

TEST_F(TweenTest, GotoJumpsWithoutStartingAndCanPlayOn) {
    TweenHandle h = Record(Float(10, 1).SetEase(Ease::Linear).SetLoops(2));
    // 1.5 s lies halfway through the second loop. The value is written and reported as an update,
    // but a jump does not count as starting and leaves the tween paused.
    h.Goto(1.5f);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(h.CompletedLoops(), 1);
    EXPECT_EQ(Count("start"), 0);
    EXPECT_EQ(Count("update"), 1);
    // The second argument lets the tween play on after the jump, so the next tick takes it from
    // 0.25 to 0.5 s.
    h.Goto(0.25f, true);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 5);
    h.Goto(5.0f); // past the end: completes and, with auto-kill, dies
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Count("complete"), 1);
}

TEST_F(TweenTest, DurationAndElapsed) {
    TweenHandle h = Float(10, 2).SetLoops(3);
    EXPECT_FLOAT_EQ(h.Duration(), 6);
    EXPECT_FLOAT_EQ(h.Duration(false), 2);
    // 2.5 s is 0.5 s into the second cycle of 2 s. Passing false asks about the current cycle
    // alone: 0.5 s elapsed, or a quarter of it, against 2.5 / 6 of the whole.
    Run(2.5f);
    EXPECT_FLOAT_EQ(h.Elapsed(), 2.5f);
    EXPECT_FLOAT_EQ(h.Elapsed(false), 0.5f);
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 2.5f / 6);
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(false), 0.25f);
    Run(1.5f); // exactly at the end of the second cycle
    EXPECT_FLOAT_EQ(h.Elapsed(), 4);
}

TEST_F(TweenTest, RelativeEndIsTakenAtStartUp) {
    x = 5;
    Float(3, 1).SetRelative().SetDelay(0.25f);
    // Uses up the delay exactly, with nothing left over, so start-up has not happened yet. The
    // change to 7 still counts as the start and the end becomes 7 + 3 = 10, not 8.
    Tick(0.25f);
    x = 7;
    Run(2);
    EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenTest, FromSwapsTheValuesAtOnce) {
    x = 2;
    // From turns the tween round when it is called: the given 10 becomes the start and is written
    // at once, and the current 2 becomes the end.
    Float(10, 1).SetEase(Ease::Linear).SetDelay(0.5f).From();
    EXPECT_FLOAT_EQ(x, 10); // before the delay
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 10);
    // 0.75 s less the delay is a quarter of the way from 10 to 2: 10 - 8 * 0.25 = 8.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(x, 8);
    Run(2);
    EXPECT_FLOAT_EQ(x, 2);

    Tweens::Clear();
    x = 2;
    // With true, the given value is an offset, so the tween runs from 2 + 3 = 5 back to 2.
    Float(3, 1).From(true); // from current + 3
    EXPECT_FLOAT_EQ(x, 5);
    Run(2);
    EXPECT_FLOAT_EQ(x, 2);
}

TEST_F(TweenTest, FromAGivenValue) {
    x = 2;
    // Here the end stays at 10 and only the start is replaced, so halfway between 4 and 10 is 7.
    Float(10, 1).SetEase(Ease::Linear).From(4.0f);
    EXPECT_FLOAT_EQ(x, 4);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(x, 7);

    Tweens::Clear();
    x = 2;
    // With false as the second argument the start value is not written before the tween starts up.
    // The path afterwards is the same.
    Float(10, 1).SetEase(Ease::Linear).From(4.0f, false);
    EXPECT_FLOAT_EQ(x, 2); // waits for start-up
    Tick(0.5f);
    EXPECT_FLOAT_EQ(x, 7);

    Tweens::Clear();
    x = 2;
    // The third argument makes the value an offset from the current one: 2 + 1 = 3, and halfway to
    // 10 is 6.5.
    Float(10, 1).SetEase(Ease::Linear).From(1.0f, true, true);
    EXPECT_FLOAT_EQ(x, 3);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(x, 6.5f);
}

TEST_F(TweenTest, LockedSettingsAfterTheFirstTick) {
    TweenHandle h = Float(10, 1).SetEase(Ease::Linear);
    Tick(0.25f);
    // These settings have already gone into the start-up, so the calls leave them as they were.
    // The chain still works, because each call returns the handle.
    h.SetLoops(5).SetDelay(3).SetRelative().SetAutoKill(false).From();
    EXPECT_EQ(h.Loops(), 1);
    EXPECT_EQ(h.Delay(), 0);
    EXPECT_FALSE(h.IsRelative());
    EXPECT_FLOAT_EQ(x, 2.5f);
    h.SetEase(Ease::InQuad); // still allowed
    // The new ease applies to the whole time elapsed: InQuad at 0.5 s gives 0.25, so the value
    // stays at 2.5, where linear would show 5.
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    Run(1);
    // Killed at the end of its only loop, which shows that SetLoops and SetAutoKill(false) had no
    // effect.
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, IntegerTweensRoundHalfToEven) {
    int n = 0;
    To([&] { return n; }, [&](int v) { n = v; }, 6, 1.0f).SetEase(Ease::Linear);
    // Both halves go to the even neighbour: 1.5 up to 2 and 4.5 down to 4. Rounding halves upwards
    // would give 5 for the second.
    Tick(0.25f); // 1.5
    EXPECT_EQ(n, 2);
    Tick(0.5f); // 4.5
    EXPECT_EQ(n, 4);
    Run(1);
    EXPECT_EQ(n, 6);
    // Counts beyond a float's exact range stay exact.
    int coins = 100000000;
    // The nearest float to 123456789 is 123456792, so a calculation in floats would miss the end
    // by 3.
    To([&] { return coins; }, [&](int v) { coins = v; }, 123456789, 0.5f);
    Run(1);
    EXPECT_EQ(coins, 123456789);
}

TEST_F(TweenTest, SnappingRoundsEveryComponent) {
    Engine::Vector3 v{};
    To([&] { return v; }, [&](Engine::Vector3 p) { v = p; }, Engine::Vector3{10, 20, -10}, 1.0f)
        .SetEase(Ease::Linear)
        .SetSnapping();
    // The exact values are 3.3, 6.6 and -3.3. Each is rounded to the nearest whole number, so the
    // negative one becomes -3, not -4.
    Tick(0.33f);
    EXPECT_EQ(v, (Engine::Vector3{3, 7, -3}));
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstTick) {
    // Even with no duration nothing happens on creation. The first tick then plays the full course
    // of callbacks, with one step for each of the three loops.
    Record(Float(10, 0).SetLoops(3));
    EXPECT_EQ(x, 0);
    Tick(0.01f);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_EQ(
        (std::vector<std::string>{"start", "play", "update", "step", "step", "step", "complete", "kill"}),
        log);
}

TEST_F(TweenTest, ADelayedActionRunsOnceAfterItsDelayAndNeverOnceKilled) {
    // A tween from 0 to 0 whose setter discards the value serves as a plain timer: its length is
    // the delay and its OnComplete is the action. Killing it without completion drops the action.
    auto delayed = [](float delay, std::function<void()> action) {
        return To([] { return 0.0f; }, [](float) {}, 0.0f, delay).OnComplete(std::move(action));
    };
    int ran = 0;
    delayed(1.0f, [&] { ++ran; });
    Run(0.75f);
    EXPECT_EQ(ran, 0);
    Run(0.5f);
    EXPECT_EQ(ran, 1);
    Run(2);
    EXPECT_EQ(ran, 1);

    int cancelled = 0;
    TweenHandle h = delayed(1.0f, [&] { ++cancelled; });
    Run(0.5f);
    h.Kill();
    Run(2);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DelayedCallRunsOnRealTimeByDefault) {
    int ran = 0;
    Tweens::DelayedCall(1.0f, [&] { ++ran; });
    // Scaled time stands still while 1.5 s of real time pass, which is enough for the call to run
    // once.
    for (int i = 0; i < 3; ++i)
        Tweens::Update(UpdateType::Normal, 0.0f, 0.5f); // game paused
    EXPECT_EQ(ran, 1);
    int scaled = 0;
    // With false the call follows scaled time, so the same three updates bring it no closer.
    Tweens::DelayedCall(
        1.0f, [&] { ++scaled; }, false);
    for (int i = 0; i < 3; ++i)
        Tweens::Update(UpdateType::Normal, 0.0f, 0.5f);
    EXPECT_EQ(scaled, 0);
}

TEST_F(TweenTest, ScaledAndUnscaledTime) {
    float y = 0;
    Float(10, 1).SetEase(Ease::Linear);
    To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // The first delta is scaled and the second unscaled time. After 0.125 s the one tween is at
    // 1.25, and after 0.5 s the other is at 5.
    Tweens::Update(UpdateType::Normal, 0.125f, 0.5f); // slow motion: game time runs at a quarter
    EXPECT_FLOAT_EQ(x, 1.25f);
    EXPECT_FLOAT_EQ(y, 5);
    Tweens::timeScale = 2; // the library's own scale applies to both
    // Both deltas are doubled to 0.25 s, which adds 2.5 to each value.
    Tweens::Update(UpdateType::Normal, 0.125f, 0.125f);
    EXPECT_FLOAT_EQ(x, 3.75f);
    EXPECT_FLOAT_EQ(y, 7.5f);
}

TEST_F(TweenTest, PerTweenTimeScaleAndUpdateTypes) {
    float y = 0, z = 0;
    Float(10, 1).SetEase(Ease::Linear).SetTimeScale(0.5f);
    To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Late);
    To([&] { return z; }, [&](float v) { z = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Manual);
    // The scale of 0.5 turns half a second into a quarter, so `x` is 2.5. The other two belong to
    // different update types and do not move.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
    Tweens::Update(UpdateType::Late, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(y, 2.5f);
    // Moves only the manual tween, so `x` and the late one keep their values.
    Tweens::ManualUpdate(0.75f, 0.75f);
    EXPECT_FLOAT_EQ(z, 7.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenDiesAndItsObjectIsReused) {
    TweenHandle old = Float(10, 0.25f);
    Run(0.5f);
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Elapsed(), 0);
    EXPECT_EQ(old.Get(), nullptr);
    float y = 0;
    TweenHandle fresh = To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // The new tween occupies the same slot as the dead one, so the slot index alone cannot tell
    // their handles apart.
    EXPECT_EQ(fresh.SlotIndex(), old.SlotIndex()); // the pooled object came back
    // Calls through the old handle must not reach the tween that now uses the slot. Setters do
    // nothing and still return a handle for chaining.
    old.Kill();
    old.SetLoops(3).Pause();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(fresh.Loops(), 1);
    // A handle that never pointed at a tween behaves in the same way.
    TweenHandle none;
    none.Kill();
    EXPECT_FALSE(none.SetEase(Ease::InQuad).IsActive());
}

TEST_F(TweenTest, CapacityGrowsWithAWarningAndSequencesNeverExceedTweeners) {
    Engine::LogCapture capture;
    Tweens::SetTweensCapacity(2, 1);
    EXPECT_EQ(Tweens::TweenersCapacity(), 2);
    // The third tween no longer fits into a capacity of 2. The capacity grows by 200 to 202, with
    // a single warning.
    for (int i = 0; i < 3; ++i)
        Float(1, 1);
    EXPECT_EQ(capture.Warnings().size(), 1u);
    EXPECT_TRUE(capture.Contains("Tween capacity reached"));
    EXPECT_EQ(Tweens::TweenersCapacity(), 202);
    // More sequences than tweeners are asked for, so the tweener capacity is raised to 20 to
    // match.
    Tweens::SetTweensCapacity(10, 20);
    EXPECT_EQ(Tweens::TweenersCapacity(), 20);
    EXPECT_EQ(Tweens::SequencesCapacity(), 20);
    // Leaves room for larger batches again, such as the fifty tweens made together further down.
    Tweens::SetTweensCapacity(200, 50);
}

TEST_F(TweenTest, AFlashEaseStoresItsWholeCountForLaterEases) {
    TweenHandle h = Float(1, 1).SetEase(Ease::Flash).SetEase(Ease::OutBack);
    Tick(0.5f);
    // OutBack with an overshoot of 1 (the stored flash count): 1 + 0.25 * (2 * -0.5 + 1)
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, CustomEaseCurves) {
    // A plain function of progress serves as the ease: 0.5 cubed is 0.125, a tenth of the 1.25
    // expected.
    Float(10, 1).SetEase([](float t) { return t * t * t; });
    Tick(0.5f);
    EXPECT_FLOAT_EQ(x, 1.25f);
    Tweens::Clear();
    x = 0;
    // The curve climbs from 0 to 1 in the first half and then stays flat, so a quarter of the time
    // gives one half, and 5 of 10.
    Float(10, 1).SetEase(Engine::AnimationCurve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}}));
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenTest, ColourAlphaOnlyReadsTheLiveColour) {
    Engine::Color c{1, 0, 0, 1};
    ToAlpha([&] { return c; }, [&](Engine::Color v) { c = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tick(0.25f);
    // Each step takes the colour as it is now and replaces only the alpha. A start colour kept
    // from the first tick would put green back to 0.
    c.g = 1; // someone else changes the colour meanwhile
    Tick(0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 1);
    EXPECT_FLOAT_EQ(c.r, 1);
}

TEST_F(TweenTest, ColoursAreNotClamped) {
    Engine::Color c{0, 0, 0, 1};
    To([&] { return c; }, [&](Engine::Color v) { c = v; }, Engine::Color{1, 1, 1, 1}, 1.0f)
        .SetEase(Ease::OutBack);
    // OutBack has already passed its end at half the time, so red exceeds 1 and must reach the
    // setter that way.
    Tick(0.5f);
    EXPECT_GT(c.r, 1.0f);
}

TEST_F(TweenTest, ControlByKey) {
    float y = 0;
    TweenHandle a = Float(10, 1).SetEase(Ease::Linear).SetId("ui").SetAutoKill(false);
    TweenHandle b =
        To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetId("ui");
    Tick(0.25f);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 2);
    // The result is the number of tweens whose state changed, which is why the repeated call gives
    // 0.
    EXPECT_EQ(Tweens::Pause("ui"), 2);
    EXPECT_EQ(Tweens::Pause("ui"), 0); // already paused
    EXPECT_TRUE(Tweens::IsTweening("ui"));
    // With true only playing tweens count, so paused ones are not reported although they exist.
    EXPECT_FALSE(Tweens::IsTweening("ui", true));
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(Tweens::TogglePause("ui"), 2);
    // The 0.25 s spent paused does not count, so the elapsed time is 0.5 s and the value 5.
    Tick(0.25f);
    EXPECT_FLOAT_EQ(y, 5);
    EXPECT_EQ(Tweens::Goto("ui", 0.75f), 2);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_EQ(Tweens::Rewind("ui"), 2);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(Tweens::Restart("ui"), 2);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(y, 5);
    // Finishes both, but only the one with auto-kill dies. The other stays behind at its end,
    // where PlayAll finds nothing to resume and KillAll still counts it.
    EXPECT_EQ(Tweens::Complete("ui"), 2);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_TRUE(a.IsActive()); // auto-kill off
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(Tweens::PlayAll(), 0); // a completed tween does not play again by Play
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, PlayRewindAndPauseNotices) {
    TweenHandle h = Record(Float(10, 1).SetEase(Ease::Linear)).OnRewind([&] { log.push_back("rewind"); });
    Tick(0.25f);
    log.clear();
    h.Pause();
    h.Play();
    // Rewinding first writes the start value, which is reported as an update, then pauses, and
    // reports the rewind last.
    h.Rewind();
    EXPECT_EQ((std::vector<std::string>{"pause", "play", "update", "pause", "rewind"}), log);
    log.clear();
    // Playing on after a rewind is reported as play alone; the start is not repeated.
    h.Play();
    Tick(0.25f);
    EXPECT_EQ((std::vector<std::string>{"play", "update"}), log);
}

TEST_F(TweenTest, ManyTweensComeBackFromThePool) {
    // Three rounds of fifty make the later rounds draw on objects that earlier tweens gave back.
    // Each tween lasts two loops of 0.25 s, so one second ends them all, and none may be left in
    // the count.
    for (int round = 0; round < 3; ++round) {
        std::vector<TweenHandle> handles;
        for (int i = 0; i < 50; ++i)
            handles.push_back(Float(1, 0.25f).SetLoops(2));
        Run(1);
        for (auto& h : handles)
            EXPECT_FALSE(h.IsActive());
    }
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}
