// Sequences: where Append, Join, Insert, Prepend, intervals and callbacks put their items,
// start values read on arrival, callbacks crossed once, loops, ease, nesting and lifetime.
#include "engine/core/Debug.h"
#include "tween/Tweening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tweening;

namespace {

// Checks how a sequence lays items out on one timeline and how its playhead then drives them. Each
// test builds a timeline from linear tweens over the fixture's array, advances it by ticks of
// exact binary length and compares the array with values worked out from the layout. Start values
// are read when the playhead reaches a tween, so the order of items matters as much as their
// times. Log captures count the warnings for refused operations. The static registry is cleared
// before and after each test.
class TweenSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { Tweens::Clear(); }
    void TearDown() override { Tweens::Clear(); }

    static void Tick(float dt) { Tweens::Update(UpdateType::Normal, dt, dt); }
    // The step of 0.125 is exact in binary, so Run(0.5f) lands on 0.5 s itself after four ticks.
    // Tests that stop exactly on an item's edge depend on this.
    static void Run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds - 1e-6f; t += step)
            Tick(step);
    }
    // A linear tween of values[i] from its current value to `end`.
    TweenHandle Value(int i, float end, float duration) {
        // The getter runs when the tween starts, not here, so one property may be chained through
        // several tweens. The index is copied into the lambdas, while the array is reached through
        // `this`. A linear ease makes each value a direct reading of the time spent in the tween.
        return To([this, i] { return values[i]; }, [this, i](float v) { values[i] = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    float values[6] = {};
    std::vector<std::string> log;
};

} // namespace

TEST_F(TweenSequenceTest, AppendJoinInsertAndIntervalsPlaceTheItems) {
    // The layout is item 0 and item 1 from 0 to 1, a gap to 1.5, item 2 from 1.5 to 2.5, and item
    // 3 from 0.25 to 0.75. Insert neither moves the end nor shifts the others.
    SequenceHandle s = Tweens::Sequence()
                           .Append(Value(0, 1, 1))
                           .Join(Value(1, 1, 1))
                           .AppendInterval(0.5f)
                           .Append(Value(2, 1, 1))
                           .Insert(0.25f, Value(3, 1, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    EXPECT_FLOAT_EQ(values[1], 0.5f);
    EXPECT_FLOAT_EQ(values[3], 0.5f);
    EXPECT_EQ(values[2], 0);
    // Now at 1.75 s, a quarter of a second into item 2.
    Run(1.25f);
    EXPECT_FLOAT_EQ(values[2], 0.25f);
    EXPECT_FLOAT_EQ(values[0], 1);
    Run(2);
    EXPECT_FLOAT_EQ(values[2], 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, JoinUsesTheStartOfTheLastItem) {
    // After an interval, Join starts where the interval started; a tween's delay moves its start.
    Tweens::Sequence()
        .Append(Value(0, 1, 1))
        .AppendInterval(1)
        .Join(Value(1, 1, 1))
        .Append(Value(2, 1, 1).SetDelay(0.5f))
        .Join(Value(3, 1, 1));
    // The interval spans 1 to 2 and item 1 shares its start, so it is halfway at 1.5. Item 2 is
    // appended at 2, but its delay makes it start at 2.5, and item 3 joins it there instead of at
    // 2.
    Run(1.5f);
    EXPECT_FLOAT_EQ(values[1], 0.5f);
    Run(1.0f); // 2.5 s: the delayed tween and the one joined to it start together
    EXPECT_FLOAT_EQ(values[2], 0.0f);
    EXPECT_FLOAT_EQ(values[3], 0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(values[2], 0.5f);
    EXPECT_FLOAT_EQ(values[3], 0.5f);
}

TEST_F(TweenSequenceTest, PrependShiftsEverythingAndJoinsAtZeroAfterwards) {
    // Prepend puts item 1 at 0 and moves item 0 to 0.5, and the Join after it also starts at 0.
    // The last interval shifts the lot by 0.25: items 1 and 2 run from 0.25 to 0.75, item 0 from
    // 0.75 to 1.75.
    SequenceHandle s = Tweens::Sequence()
                           .Append(Value(0, 1, 1))
                           .Prepend(Value(1, 1, 0.5f))
                           .Join(Value(2, 1, 0.5f))
                           .PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(values[1], 0.5f);
    EXPECT_FLOAT_EQ(values[2], 0.5f);
    EXPECT_EQ(values[0], 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(values[0], 0.25f);
}

TEST_F(TweenSequenceTest, ChainedAppendsOnOnePropertyReadTheirStartOnArrival) {
    // The property goes 0 to 10, 10 to 0, then 0 to 4. Had each start been read when the tween was
    // made, the second would run from 0 to 0 and the value at 1.5 s would be 0 instead of 5.
    Tweens::Sequence().Append(Value(0, 10, 1)).Append(Value(0, 0, 1)).Append(Value(0, 4, 1));
    Run(1.5f);
    EXPECT_FLOAT_EQ(values[0], 5);
    Run(1.0f);
    EXPECT_FLOAT_EQ(values[0], 2);
    Run(1.0f);
    EXPECT_FLOAT_EQ(values[0], 4);
}

TEST_F(TweenSequenceTest, CallbacksFireOnceWhenCrossed) {
    int atZero = 0, middle = 0, atEnd = 0, prepended = 0;
    Tweens::Sequence()
        .Append(Value(0, 1, 1))
        .InsertCallback(0, [&] { ++atZero; })
        .InsertCallback(0.5f, [&] { ++middle; })
        .AppendCallback([&] { ++atEnd; })
        .PrependCallback([&] { ++prepended; });
    // The first tick leaves time 0, where both the inserted and the prepended callback sit. They
    // must fire although the playhead starts on them instead of passing them.
    Tick(0.125f);
    EXPECT_EQ(atZero, 1);
    EXPECT_EQ(prepended, 1);
    Tick(0.375f); // lands exactly on the middle callback
    EXPECT_EQ(middle, 1);
    // Leaves the middle callback's time. Having fired on arrival, it must not fire again on
    // departure.
    Tick(0.125f);
    Run(2);
    EXPECT_EQ(atZero, 1);
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(atEnd, 1);
}

TEST_F(TweenSequenceTest, AnItemPassedWithinOneTickStillStartsAndCompletes) {
    int starts = 0, completes = 0, crossed = 0;
    Tweens::Sequence()
        .AppendInterval(0.25f)
        .Append(Value(0, 5, 0.125f).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; }))
        .AppendCallback([&] { ++crossed; })
        .AppendInterval(1);
    Tick(0.125f);
    EXPECT_EQ(starts, 0);
    // Goes from 0.125 to 0.875 s in one step, over the whole tween at 0.25 to 0.375 and the
    // callback at its end. The tween still has to start, reach its end value and complete.
    Tick(0.75f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(crossed, 1);
    EXPECT_FLOAT_EQ(values[0], 5);
}

TEST_F(TweenSequenceTest, NestedTweensKeepTheirOwnEaseAndLoops) {
    Tweens::Sequence()
        .Append(Value(0, 10, 0.5f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo))
        .Append(Value(1, 1, 1));
    // Halfway through a cycle of 0.5 s, InQuad gives 0.5 * 0.5 = 0.25 of the way to 10.
    Run(0.25f);
    EXPECT_FLOAT_EQ(values[0], 2.5f);
    Run(0.375f); // 0.625 s: on the way back, mirrored to 0.375 s of the cycle
    EXPECT_FLOAT_EQ(values[0], 10 * 0.75f * 0.75f);
    // At exactly 1 s both yoyo cycles are over and the next tween has not moved yet.
    Run(0.375f);
    EXPECT_FLOAT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(values[1], 0.5f);
}

TEST_F(TweenSequenceTest, RestartLoopsRewindTheNestedTweens) {
    int nestedCompletes = 0, steps = 0, completes = 0;
    Tweens::Sequence()
        .Append(Value(0, 10, 1).OnComplete([&] { ++nestedCompletes; }))
        .Append(Value(1, 10, 1))
        .SetLoops(2, LoopType::Restart)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // A cycle lasts 2 s, so this is 0.25 s into the second. Item 0 has been rewound and has run to
    // 2.5 again. Rewinding it does not count as a completion, so that counter stays at 1 until the
    // second pass ends.
    Run(2.25f);
    EXPECT_FLOAT_EQ(values[0], 2.5f);
    EXPECT_EQ(values[1], 0); // rewound, not reached again yet
    EXPECT_EQ(nestedCompletes, 1);
    Run(2);
    EXPECT_FLOAT_EQ(values[0], 10);
    EXPECT_FLOAT_EQ(values[1], 10);
    EXPECT_EQ(nestedCompletes, 2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayTheTimelineBackAndCallbacksFireBothWays) {
    int crossed = 0;
    Tweens::Sequence()
        .Append(Value(0, 10, 1))
        .Append(Value(1, 10, 1))
        .InsertCallback(1.5f, [&] { ++crossed; })
        .SetLoops(2, LoopType::Yoyo);
    // A cycle lasts 2 s, so 2.5 s is mirrored to 1.5 s on the timeline. That is exactly the
    // callback's time, reached once forwards and once backwards.
    Run(2.5f);
    EXPECT_FLOAT_EQ(values[1], 5);
    EXPECT_FLOAT_EQ(values[0], 10);
    EXPECT_EQ(crossed, 2);
    // 3.5 s mirrors to 0.5 s: item 1 is fully undone and item 0 is halfway back.
    Run(1.0f);
    EXPECT_FLOAT_EQ(values[0], 5);
    EXPECT_FLOAT_EQ(values[1], 0);
    Run(2);
    EXPECT_FLOAT_EQ(values[0], 0);
}

TEST_F(TweenSequenceTest, IncrementalLoopsCarryOn) {
    Tweens::Sequence().Append(Value(0, 10, 1)).SetLoops(3, LoopType::Incremental);
    // One whole cycle adds 10 and half of the next adds 5. After three cycles the value rests at
    // 30.
    Run(1.5f);
    EXPECT_FLOAT_EQ(values[0], 15);
    Run(5);
    EXPECT_FLOAT_EQ(values[0], 30);
}

TEST_F(TweenSequenceTest, TheSequenceEaseWarpsItsWholeTimeline) {
    Tweens::Sequence().Append(Value(0, 10, 1)).SetEase(Ease::InQuad);
    // The ease bends the playhead, not the values: half the time maps to 0.25 s on the timeline,
    // where the linear item stands at 2.5.
    Run(0.5f);
    EXPECT_FLOAT_EQ(values[0], 2.5f);
}

TEST_F(TweenSequenceTest, ASequenceDelayIsAnIntervalInFront) {
    int starts = 0;
    SequenceHandle s = Tweens::Sequence().Append(Value(0, 10, 1)).SetDelay(0.5f).OnStart([&] { ++starts; });
    // The delay lengthens the cycle itself, 0.5 + 1, unlike a plain tween's delay.
    EXPECT_FLOAT_EQ(s.Duration(false), 1.5f);
    Tick(0.125f);
    EXPECT_EQ(starts, 1); // at once: the delay is part of the timeline
    EXPECT_EQ(values[0], 0);
    Run(0.875f);
    EXPECT_FLOAT_EQ(values[0], 5);
}

TEST_F(TweenSequenceTest, EmptySequencesDieAtStartUpUnlessTheyHaveCallbacks) {
    SequenceHandle empty = Tweens::Sequence();
    int completes = 0;
    SequenceHandle withCallback = Tweens::Sequence().OnComplete([&] { ++completes; });
    // Start-up takes place on the first tick. A sequence with neither items nor callbacks simply
    // dies there, while one with an OnComplete completes, reports it and is then killed.
    Tick(0.125f);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(withCallback.IsActive());
}

TEST_F(TweenSequenceTest, NothingJoinsAStartedSequenceOrASecondSequence) {
    Engine::LogCapture capture;
    TweenHandle shared = Value(0, 1, 1);
    SequenceHandle a = Tweens::Sequence().Append(shared);
    // The shared tween already belongs to the first sequence, so this append is refused and takes
    // up no time. Only the second append counts, hence a duration of 1.
    SequenceHandle b = Tweens::Sequence().Append(shared).Append(Value(1, 1, 1));
    EXPECT_FLOAT_EQ(b.Duration(), 1);
    Tick(0.125f);
    TweenHandle late = Value(2, 1, 1);
    a.Append(late);
    EXPECT_FLOAT_EQ(a.Duration(), 1);
    EXPECT_TRUE(late.IsActive()); // still a root tween of its own
    Tick(0.125f);
    EXPECT_FLOAT_EQ(values[2], 0.125f);
    TweenHandle started = Value(3, 1, 1);
    // This tick starts the tween before it is offered to a sequence, which is the third kind of
    // refusal.
    Tick(0.125f);
    Tweens::Sequence().Append(started);
    // One warning for each refusal: the tween already in a sequence, the append to a started
    // sequence, and the started tween.
    EXPECT_EQ(capture.Warnings().size(), 3u);
}

TEST_F(TweenSequenceTest, KillWithCompleteSkipsInternalCallbacksCompleteWithCallbacksDoesNot) {
    int internal = 0, nestedComplete = 0, complete = 0;
    // Makes a new sequence for each way of finishing, since the first is gone once killed. The
    // counters add up over both.
    auto build = [&] {
        return Tweens::Sequence()
            .Append(Value(0, 10, 1).OnComplete([&] { ++nestedComplete; }))
            .AppendCallback([&] { ++internal; })
            .Append(Value(1, 10, 1))
            .OnComplete([&] { ++complete; });
    };
    // Never ticked, yet both values are driven to their ends and the nested tween reports its
    // completion. Only the callback placed on the timeline is passed over in silence.
    build().Kill(true);
    EXPECT_FLOAT_EQ(values[0], 10);
    EXPECT_FLOAT_EQ(values[1], 10);
    EXPECT_EQ(internal, 0);
    EXPECT_EQ(nestedComplete, 1);
    EXPECT_EQ(complete, 1);
    // The same jump to the end, but with callbacks asked for, so the one on the timeline fires as
    // well.
    build().Complete(true);
    EXPECT_EQ(internal, 1);
    EXPECT_EQ(complete, 2);
}

TEST_F(TweenSequenceTest, KillingASequenceKillsItsTweens) {
    int nestedKills = 0;
    TweenHandle inner = Value(0, 10, 1).OnKill([&] { ++nestedKills; });
    SequenceHandle s = Tweens::Sequence().Append(inner);
    Tick(0.25f);
    // Killing the owner reaches the nested tween, which reports its own OnKill once. The value
    // stays at 2.5, where the tick left it.
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(nestedKills, 1);
    Run(1);
    EXPECT_FLOAT_EQ(values[0], 2.5f);
}

TEST_F(TweenSequenceTest, NestedTweensCannotBeControlledOnTheirOwn) {
    Engine::LogCapture capture;
    TweenHandle inner = Value(0, 10, 1).SetTimeScale(4).SetUpdate(true);
    Tweens::Sequence().Append(inner);
    // Both calls are refused with a warning each, because the sequence controls the tween's time
    // and lifetime.
    inner.Kill();
    inner.Pause();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(capture.Warnings().size(), 2u);
    // Only scaled time passes. Following its own update mode the tween would get a delta of 0 and
    // stay at 0, and with its own time scale of 4 it would reach 10. It shows 2.5.
    Tweens::Update(UpdateType::Normal, 0.25f, 0.0f); // nested time scale and update mode are ignored
    EXPECT_FLOAT_EQ(values[0], 2.5f);
}

TEST_F(TweenSequenceTest, ARelativeSequenceMakesItsTweensRelative) {
    values[0] = 5;
    // The setting reaches the tweens already appended, and each adds to the value it finds on
    // arrival: 5 + 2 = 7, then 7 + 3 = 10.
    Tweens::Sequence().Append(Value(0, 2, 1)).Append(Value(0, 3, 1)).SetRelative();
    Run(3);
    EXPECT_FLOAT_EQ(values[0], 10);
}

TEST_F(TweenSequenceTest, SequencesNestInSequences) {
    int innerSteps = 0;
    SequenceHandle inner =
        Tweens::Sequence().Append(Value(0, 10, 0.5f)).SetLoops(2).OnStepComplete([&] { ++innerSteps; });
    // The inner sequence takes both its loops, 1 s in total, as one item, so an outer cycle is 0.5
    // + 1 = 1.5 s.
    SequenceHandle outer = Tweens::Sequence().Append(Value(1, 10, 0.5f)).Append(inner).SetLoops(2);
    EXPECT_FLOAT_EQ(outer.Duration(false), 1.5f);
    // 1.25 s is 0.75 s into the inner sequence, halfway through its second loop.
    Run(1.25f);
    EXPECT_FLOAT_EQ(values[1], 10);
    EXPECT_FLOAT_EQ(values[0], 5);
    Run(1.75f);
    EXPECT_FLOAT_EQ(values[0], 10);
    // Two inner loops in each of two outer loops.
    EXPECT_EQ(innerSteps, 4);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenSequenceTest, ASequenceCanBePausedFromItsOwnCallback) {
    // Declared before it is assigned so that the callback can refer to it. The callback holds a
    // reference, so the handle has to outlive the sequence's run.
    SequenceHandle s;
    s = Tweens::Sequence()
            .Append(Value(0, 10, 1))
            .InsertCallback(0.5f, [&] { s.Pause(); })
            .Append(Value(1, 10, 1));
    // The playhead stops at 0.5 s, where the callback sits, and the later ticks of this run have
    // no effect. Play then resumes from there, and 2 s cover the remaining 1.5.
    Run(1.5f);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FLOAT_EQ(values[0], 5);
    s.Play();
    Run(2);
    EXPECT_FLOAT_EQ(values[1], 10);
}
