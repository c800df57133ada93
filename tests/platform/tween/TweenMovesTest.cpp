// Punch, shake, jump and path moves: their plans, shapes, forced eases and end values.
#include "tween/PathCurve.h"
#include "tween/Tweening.h"
#include "tween/Vibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

using namespace Tweening;
using Engine::Vector3;

namespace {

// Checks the moves built on vibrations, hops and curves at two levels. Punch and shake plans and
// path curves are first computed directly and compared with hand-worked offsets, durations and
// points, with no tween running. The same features then run as tweens that read and write the
// fixture's vector, and ticks of known length bring them to moments where the value can be worked
// out. The tween registry is static, so the fixture clears it around each test and sets the random
// seed again before anything draws from it.
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

class TweenMovesTest : public ::testing::Test {
protected:
    // Clearing comes first so that a tween left by an earlier test cannot tick here. The fixed
    // seed makes a shake draw the same directions on each run of the test.
    void SetUp() override {
        Tweens::Clear();
        Tweens::SetRandomSeed(1234);
    }
    void TearDown() override { Tweens::Clear(); }

    // Passes the same delta as both time arguments, so scaled and unscaled tweens would advance
    // alike.
    static void Tick(float dt) { Tweens::Update(UpdateType::Normal, dt, dt); }
    // Ticks until the summed time reaches `seconds`. The 1e-6 margin stops rounding in `t` from
    // adding one more tick. The default step is a power of two, so Run(0.25f) makes four ticks
    // that add up exactly, while a length between steps overshoots: Run(0.3f) makes five and ends
    // at 0.3125.
    static void Run(float seconds, float step = 0.0625f) {
        for (float t = 0; t < seconds - 1e-6f; t += step)
            Tick(step);
    }
    // The getter and setter hold `this`, so tweens made from them must be gone before the fixture
    // is. TearDown sees to that.
    auto Get() {
        return [this] { return p; };
    }
    auto Set() {
        return [this](Vector3 v) { p = v; };
    }
    // Compares each component on its own. An `eps` of 0 demands equal values, which the
    // repeatability and exact landing checks rely on.
    static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    Vector3 p{};
};

} // namespace

// ---- Punch ----------------------------------------------------------------------------------

TEST_F(TweenMovesTest, PunchPlanDecaysAndAlternatesWithLongerSegments) {
    std::vector<Vector3> offsets;
    std::vector<float> durations;
    const Vector3 punch{0, 2, 0};
    // One second at a vibrato of 5 gives five segments. The plan is written into the two vectors,
    // which stay parallel: entry i of each describes segment i.
    Vibration::Punch(punch, 1.0f, 5, 0.5f, offsets, durations);
    ASSERT_EQ(offsets.size(), 5u);
    EXPECT_NEAR(std::accumulate(durations.begin(), durations.end(), 0.0f), 1.0f, 1e-6);
    // Segment i has weight i + 1 and the weights sum to 15, so it lasts (i + 1) / 15 s, written
    // here as 2(i + 1) / 30. The first takes 0.067 s and the last 0.333 s.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(durations[i], 2.0f * (i + 1) / 30.0f, 1e-6);
    // The size drops by a fifth of the punch per segment: 2, 1.6, 1.2, 0.8. Odd segments point
    // backwards and are also halved by the elasticity, giving -0.8 and -0.4. The last offset is
    // zero, so the value comes to rest where it began.
    ExpectNear(offsets[0], punch);
    ExpectNear(offsets[1], {0, -2 * 0.8f * 0.5f, 0}); // odd: back, scaled by elasticity
    ExpectNear(offsets[2], {0, 2 * 0.6f, 0});
    ExpectNear(offsets[3], {0, -2 * 0.4f * 0.5f, 0});
    ExpectNear(offsets[4], {0, 0, 0});
    // Vibrato is per second, with at least one out-and-back.
    Vibration::Punch(punch, 0.3f, 0, 1.0f, offsets, durations);
    // The vectors still held five entries from the first call, so a size of 2 also shows that the
    // plan replaces old contents instead of adding to them.
    ASSERT_EQ(offsets.size(), 2u);
    ExpectNear(offsets[0], punch);
    ExpectNear(offsets[1], {});
    EXPECT_EQ(Vibration::SegmentCount(0.3f, 10), 3);
    EXPECT_EQ(Vibration::SegmentCount(2.0f, 10), 20);
}

// The caller asks for InBack, which would first dip below the start. The values below only fit if
// that request has no effect on a punch.
TEST_F(TweenMovesTest, PunchUsesOutQuadWhateverTheCallerAsksAndEndsAtTheStart) {
    p = {1, 1, 1};
    TweenHandle h = Punch(Get(), Set(), {0, 2, 0}, 1.0f, 5, 0.5f).SetEase(Ease::InBack);
    const float first = 2.0f / 30.0f;
    // OutQuad at one half is 1 - 0.5 * 0.5 = 0.75, so y is 1 + 2 * 0.75 = 2.5. The punch is added
    // to the start value of 1.
    Tick(first / 2);
    ExpectNear(p, {1, 1 + 2 * 0.75f, 1}); // OutQuad halfway through the first segment
    Tick(first / 2);
    ExpectNear(p, {1, 3, 1});
    // Together with the first segment this passes the full second, so the tween completes and is
    // killed automatically.
    Run(1.0f);
    ExpectNear(p, {1, 1, 1});
    EXPECT_FALSE(h.IsActive());
}

// With an elasticity of 0 the backward offsets shrink to zero, so the value returns to the start
// between swings without crossing it.
TEST_F(TweenMovesTest, PunchWithoutElasticityNeverSwingsBack) {
    p = {};
    float lowest = 0;
    Punch(Get(), Set(), {0, 1, 0}, 1.0f, 10, 0.0f).OnUpdate([&] { lowest = std::min(lowest, p.y); });
    // The fine step samples inside the short early segments as well. Ten segments have weights
    // that sum to 55, so the first lasts only 1/55 s, a little over four of these ticks.
    Run(1.0f, 1.0f / 240);
    EXPECT_GE(lowest, -1e-5f);
    ExpectNear(p, {});
}

// A duration of zero or less gives back an inactive handle and leaves nothing registered, so
// callers may chain on the result without a tween existing.
TEST_F(TweenMovesTest, PunchesAndShakesOfNoDurationMakeNoTween) {
    const int before = Tweens::TotalActiveTweens();
    EXPECT_FALSE(Punch(Get(), Set(), {1, 0, 0}, 0.0f).IsActive());
    EXPECT_FALSE(Shake(Get(), Set(), -1.0f, ShakeSettings{}).IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), before);
}

// ---- Shake ----------------------------------------------------------------------------------

TEST_F(TweenMovesTest, ShakeMagnitudesFadeAndTheLastOffsetIsZero) {
    for (bool aboutVertical : {false, true}) {
        // A fresh generator with the same seed in each pass keeps the flat and the turning variant
        // independent of how much the other one drew.
        TweenRandom random(7);
        ShakeSettings s;
        s.strength = {2, 2, 2};
        s.vibrato = 10;
        s.aboutVertical = aboutVertical;
        std::vector<Vector3> offsets;
        std::vector<float> durations;
        Vibration::Shake(1.0f, s, random, offsets, durations);
        ASSERT_EQ(offsets.size(), 10u);
        // The strength {2, 2, 2} gives a length of 2, not the vector's own length of 3.46. The
        // fade takes a tenth of it per segment: 2, 1.8, down to 0.4 at index 8. Index 9 would be
        // 0.2 but is set to zero, hence its separate check.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(offsets[i].magnitude(), 2.0f * (1 - i / 10.0f), 1e-4) << i;
        ExpectNear(offsets[9], {});
        EXPECT_NEAR(std::accumulate(durations.begin(), durations.end(), 0.0f), 1.0f, 1e-5);
        EXPECT_LT(durations[0], durations[8]); // fading shakes slow down like punches
        bool anyDepth = false;
        for (auto& o : offsets)
            anyDepth |= o.z != 0;
        // Tests both directions at once: without `aboutVertical` each z must be exactly 0, and
        // with it at least one must differ.
        EXPECT_EQ(anyDepth, aboutVertical); // only the turn about the vertical axis leaves the view plane
    }
}

TEST_F(TweenMovesTest, EachVibrationHeadsRoughlyOppositeTheLast) {
    // One setting with the range of turns it allows. A turn of 180 degrees is an exact reversal.
    struct Case {
        float randomness;
        ShakeRandomness mode;
        float minTurn, maxTurn; // the turn from one offset to the next, in degrees
    };
    // The randomness is the largest departure from a reversal, so 30 allows 180 - 30 = 150 degrees
    // at the least, and 0 allows nothing but a straight back and forth.
    const Case cases[] = {{0, ShakeRandomness::Full, 180, 180},
                          {30, ShakeRandomness::Full, 150, 180},
                          {30, ShakeRandomness::Harmonic, 150, 180}};
    for (const Case& c : cases) {
        TweenRandom random(99);
        ShakeSettings s;
        s.strength = {1, 1, 1};
        s.randomness = c.randomness;
        s.mode = c.mode;
        s.fadeOut = false;
        std::vector<Vector3> offsets;
        std::vector<float> durations;
        Vibration::Shake(2.0f, s, random, offsets, durations);
        // Without the fade the segments share the time equally instead of growing longer.
        for (float d : durations)
            EXPECT_NEAR(d, 2.0f / offsets.size(), 1e-6);
        // The final offset is left out because it is zero and has no direction to measure.
        for (size_t i = 1; i + 1 < offsets.size(); ++i) {
            float cosine = Vector3::Dot(offsets[i - 1].normalized(), offsets[i].normalized());
            // Rounding can push the cosine just past -1, where acos returns NaN, so it is clamped
            // first. Dividing by `kDeg` turns radians into degrees.
            float turn = std::acos(std::clamp(cosine, -1.0f, 1.0f)) / kDeg;
            // Near a reversal acos magnifies rounding: a cosine off by 1.2e-7 already moves the
            // angle by about 0.03 degrees. The margin of 0.05 covers this.
            EXPECT_GE(turn, c.minTurn - 0.05f);
            EXPECT_LE(turn, c.maxTurn + 0.05f);
            EXPECT_NEAR(offsets[i].magnitude(), 1.0f, 1e-5);
        }
    }
}

TEST_F(TweenMovesTest, AVectorStrengthLimitsEachAxis) {
    TweenRandom random(3);
    ShakeSettings s;
    s.strength = {1, 0, 0};
    s.vectorBased = true;
    std::vector<Vector3> offsets;
    std::vector<float> durations;
    Vibration::Shake(1.0f, s, random, offsets, durations);
    // Axes of zero strength must stay at exactly 0, not merely close to it. The last offset is
    // skipped because it is zero rather than the next step of the fade.
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        EXPECT_EQ(offsets[i].y, 0);
        EXPECT_EQ(offsets[i].z, 0);
        // The sign of x changes as the shake goes back and forth, so only its size is compared
        // with the linear fade.
        EXPECT_NEAR(std::fabs(offsets[i].x), 1.0f - static_cast<float>(i) / offsets.size(), 1e-5);
    }
}

TEST_F(TweenMovesTest, ShakeIsLinearEndsAtTheStartAndRepeatsForASeed) {
    // Clears, seeds and resets the start value each time, so two runs can differ only through the
    // seed. OnUpdate holds a reference to the local `path`, so the tween has to finish inside this
    // call, which the run over its full 0.5 s ensures.
    auto run = [&](uint64_t seed) {
        Tweens::Clear();
        Tweens::SetRandomSeed(seed);
        p = {5, 5, 5};
        std::vector<Vector3> path;
        ShakeSettings s;
        s.strength = {1, 1, 1};
        Shake(Get(), Set(), 0.5f, s).SetEase(Ease::InOutElastic).OnUpdate([&] { path.push_back(p); });
        // Steps of 1/64 s add up to 0.5 exactly, so the last of the 32 ticks lands on the end.
        Run(0.5f, 1.0f / 64);
        ExpectNear(p, {5, 5, 5});
        return path;
    };
    const auto a = run(42), b = run(42), c = run(43);
    ASSERT_EQ(a.size(), b.size());
    // A tolerance of 0 makes this a check for identical values, not similar ones.
    for (size_t i = 0; i < a.size(); ++i)
        ExpectNear(a[i], b[i], 0);
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i)
        differs |= (a[i] - c[i]).magnitude() > 1e-3f;
    EXPECT_TRUE(differs);
    // Linear segments: a quarter into the first segment is a quarter of the way to its target.
    const float firstSegment = 0.5f * 2.0f / (5.0f * 6.0f);
    Tweens::Clear();
    Tweens::SetRandomSeed(42);
    // Starting from the origin makes the value equal to the offset itself, so the two readings
    // below can be compared by a plain factor.
    p = {};
    Vector3 seen{};
    ShakeSettings s;
    Shake(Get(), Set(), 0.5f, s);
    // Five segments weigh 1 to 5, 15 in total, so the first lasts 0.5 / 15 = 0.033 s. A quarter of
    // that must give a quarter of the offset; an OutQuad segment would already be at 0.4375 of it.
    Tick(firstSegment / 4);
    seen = p;
    Tick(firstSegment * 3 / 4);
    ExpectNear(seen * 4.0f, p, 1e-4f);
}

// ---- Jump -----------------------------------------------------------------------------------

TEST_F(TweenMovesTest, JumpHopsAndSettlesExactlyOnTheEnd) {
    Tweens::defaultEaseType = Ease::Linear; // so the whole jump runs on plain time
    SequenceHandle s = Jump(Get(), Set(), Vector3{4, 2, -2}, 3.0f, 2, 1.0f);
    // Two hops in one second put the first peak at 0.25 s. x and z have gone a quarter of their
    // way, while the settle in height follows OutQuad: 1 - 0.75 * 0.75 = 0.4375 of the 2 units.
    Run(0.25f);
    // Top of the first hop, plus the settle toward the end height.
    ExpectNear(p, {1, 3 + 2 * 0.4375f, -0.5f});
    // At 0.5 s the first hop has landed and adds nothing, so y is the settle alone: 2 * 0.75 =
    // 1.5.
    Run(0.25f);
    ExpectNear(p, {2, 2 * 0.75f, -1});
    Run(0.5f);
    ExpectNear(p, {4, 2, -2}, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenMovesTest, TheJumpIsEasedAsAWholeWithTheDefaultEase) {
    // The height expected for each way of measuring the settle toward the end height.
    struct Case {
        JumpProgress progress;
        float y;
    };
    // Both cases have a hop height of 3 at this moment and differ only in the settle. Hops eases
    // the already eased progress once more, OutQuad(0.75) = 0.9375, which gives 4.875. Jump uses
    // the eased progress of 0.75 directly, which gives 4.5.
    for (const Case& c :
         {Case{JumpProgress::Hops, 3 + 2 * 0.9375f}, Case{JumpProgress::Jump, 3 + 2 * 0.75f}}) {
        Tweens::Clear();
        p = {};
        Jump(Get(), Set(), Vector3{4, 2, 0}, 3.0f, 2, 1.0f, false, c.progress);
        Run(0.5f, 0.25f);
        // Half the time is three quarters of the way (OutQuad): the top of the second hop.
        EXPECT_NEAR(p.x, 3.0f, 1e-5);
        EXPECT_NEAR(p.y, c.y, 1e-4);
    }
}

TEST_F(TweenMovesTest, ARelativeJumpMovesByTheEndValue) {
    p = {1, 1, 1};
    // The end value is added to the start: {1, 1, 1} + {2, 1, 0}. The hop itself leaves no trace
    // at the end.
    Jump(Get(), Set(), Vector3{2, 1, 0}, 1.0f, 1, 0.5f).SetRelative();
    Run(1);
    ExpectNear(p, {3, 2, 1});
}

// ---- Paths ----------------------------------------------------------------------------------

TEST_F(TweenMovesTest, CatmullRomPassesThroughItsPointsWithAFlatStart) {
    const std::vector<Vector3> pts = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
    PathCurve c;
    c.Build(pts, {});
    // Four points make three segments of equal parameter length, so point i sits at i / 3.
    for (size_t i = 0; i < pts.size(); ++i)
        ExpectNear(c.PointAtParameter(i / 3.0f), pts[i], 1e-5f);
    // Zero start tangent: the distance grows with the square of the parameter.
    float near1 = (c.PointAtParameter(0.001f) - pts[0]).magnitude();
    float near2 = (c.PointAtParameter(0.002f) - pts[0]).magnitude();
    // Doubling a small parameter quadruples the distance only when there is no linear term. A
    // start with a real tangent would give 2.
    EXPECT_NEAR(near2 / near1, 4.0f, 0.05f);
    // The last segment continues toward 2 * last - second to last.
    auto cr = [](Vector3 a, Vector3 b, Vector3 cc, Vector3 d, float u) {
        // The uniform Catmull-Rom segment from the second to the third argument. At u = 0 it gives
        // the second and at u = 1 the third; the outer two only shape the tangents.
        return ((-a + b * 3 - cc * 3 + d) * (u * u * u) + (a * 2 - b * 5 + cc * 4 - d) * (u * u) +
                (cc - a) * u + b * 2) *
               0.5f;
    };
    // The extra control point past the end is {4, 0, 0} * 2 - {3, 2, 1} = {5, -2, -1}. The
    // parameter 2.5 / 3 is the middle of the last segment.
    ExpectNear(c.PointAtParameter(2.5f / 3.0f), cr(pts[1], pts[2], pts[3], pts[3] * 2 - pts[2], 0.5f), 1e-5f);
    // Before the start, the second point serves as the extra control point. It equals the point
    // after the start, so the start tangent, half their difference, is zero.
    ExpectNear(c.PointAtParameter(0.5f / 3.0f), cr(pts[1], pts[0], pts[1], pts[2], 0.5f), 1e-5f);
}

TEST_F(TweenMovesTest, PathsMoveAtConstantSpeed) {
    // Uneven segments: equal steps of the curve parameter are far from equal distances.
    const std::vector<Vector3> pts = {{0, 0, 0}, {1, 0, 0}, {4, 1, 0}, {4.5f, 4, 0}};
    PathCurve c;
    c.Build(pts, {PathType::CatmullRom, 10, false});
    // Measures the straight distance between 41 samples, so either way of asking for a point can
    // be tested for even spacing.
    auto steps = [&](auto pointAt) {
        std::vector<float> out;
        Vector3 prev = pointAt(0.0f);
        for (int k = 1; k <= 40; ++k) {
            Vector3 q = pointAt(k / 40.0f);
            out.push_back((q - prev).magnitude());
            prev = q;
        }
        return out;
    };
    const float mean = c.Length() / 40;
    const auto raw = steps([&](float s) { return c.PointAtParameter(s); });
    // Proves that the path is uneven in its raw parameter. Otherwise the constant speed check
    // below would pass without any correction by distance.
    EXPECT_GT(*std::max_element(raw.begin(), raw.end()) / *std::min_element(raw.begin(), raw.end()), 1.5f);
    // Chords are slightly shorter than the arc they cut off, and the mean comes from the curve's
    // own length, so a margin of two percent is allowed.
    for (float s : steps([&](float f) { return c.PointAtFraction(f); }))
        EXPECT_NEAR(s, mean, mean * 0.02f);
    ExpectNear(c.PointAtFraction(1), pts.back(), 1e-5f);
}

TEST_F(TweenMovesTest, LinearAndClosedPaths) {
    PathCurve line;
    line.Build(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, {PathType::Linear, 10, false});
    // The sides are 1 and 3 long. Half of 4 is 2 units: the whole first side and 1 up the second.
    // An eighth is 0.5 along the first.
    EXPECT_FLOAT_EQ(line.Length(), 4);
    ExpectNear(line.PointAtFraction(0.5f), {1, 1, 0});
    ExpectNear(line.PointAtFraction(0.125f), {0.5f, 0, 0});

    PathCurve loop;
    const std::vector<Vector3> pts = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    loop.Build(pts, {PathType::CatmullRom, 10, true});
    // Closing the path appends the first point again, which makes five from four.
    EXPECT_EQ(loop.Waypoints().size(), 5u);
    ExpectNear(loop.PointAtFraction(1), pts[0], 1e-5f);
    // Closed: the curve leaves the start heading away from the last point, not with a flat tangent.
    float near1 = (loop.PointAtParameter(0.001f) - pts[0]).magnitude();
    float near2 = (loop.PointAtParameter(0.002f) - pts[0]).magnitude();
    // Here the distance grows in step with the parameter, so the ratio is 2 instead of the 4 of an
    // open path.
    EXPECT_NEAR(near2 / near1, 2.0f, 0.05f);
}

TEST_F(TweenMovesTest, APathTweenStartsFromTheCurrentValue) {
    p = {0, 0, 0};
    const std::vector<Vector3> pts = {{2, 0, 0}, {2, 2, 0}};
    // The current value becomes the first waypoint, giving sides of 2 and 2. Half the time
    // therefore reaches the corner, and three quarters reaches the middle of the second side.
    TweenHandle h = ToPath(Get(), Set(), pts, 1.0f, {PathType::Linear, 10, false}).SetEase(Ease::Linear);
    Run(0.5f, 0.25f);
    ExpectNear(p, {2, 0, 0});
    Run(0.25f, 0.25f);
    ExpectNear(p, {2, 1, 0});
    Run(1);
    ExpectNear(p, {2, 2, 0});
    EXPECT_FALSE(h.IsActive());

    // A first point at the current value is not doubled; a single point always gets the start.
    Tweens::Clear();
    p = {2, 0, 0};
    // Auto-kill is off so that the finished tween keeps its path and can still be asked for its
    // waypoints.
    TweenHandle same = ToPath(Get(), Set(), pts, 1.0f).SetAutoKill(false);
    Run(1);
    EXPECT_EQ(same.AsTweener()->Path().Waypoints().size(), 2u);
    const std::vector<Vector3> one = {{2, 0, 0}};
    TweenHandle single = ToPath(Get(), Set(), one, 1.0f).SetAutoKill(false);
    // The start value is read at start-up, so one tick is needed before the waypoints are
    // complete. The value is {2, 2, 0} here, left by the path above, so the two waypoints are that
    // and the given point.
    Tick(0.25f);
    EXPECT_EQ(single.AsTweener()->Path().Waypoints().size(), 2u);
}

TEST_F(TweenMovesTest, IncrementalPathsCarryOnFromTheirEnd) {
    p = {0, 0, 0};
    const std::vector<Vector3> pts = {{1, 0, 0}};
    ToPath(Get(), Set(), pts, 0.5f, {PathType::Linear, 10, false})
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    // One and a half cycles of 0.5 s, each moving on by 1 from where the last ended, give 1.5. The
    // third cycle ends at 3.
    Run(0.75f, 0.25f);
    ExpectNear(p, {1.5f, 0, 0});
    Run(1);
    ExpectNear(p, {3, 0, 0});
}
