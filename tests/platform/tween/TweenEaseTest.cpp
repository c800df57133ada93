// Easing functions against their formulas at several points, the exact ends, the elastic and
// flash parameters, and ease names as designers write them.
#include "tween/Ease.h"
#include "tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace Tweening;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Sets how far the back formulas swing past their ends.
constexpr double kS = 1.70158;

// Reference forms, written independently (std::pow, no shared helpers with the library).
double OutBounceRef(double t) {
    // Four parabolas that meet at height 1. At t = 1 / 2.75 the first gives 1, and the second
    // gives 0.25 + 0.75, also 1.
    const double k = 7.5625;
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) return k * std::pow(t - 1.5 / 2.75, 2) + 0.75;
    if (t < 2.5 / 2.75) return k * std::pow(t - 2.25 / 2.75, 2) + 0.9375;
    return k * std::pow(t - 2.625 / 2.75, 2) + 0.984375;
}

// An ease with its reference over the fraction of the tween that has passed, from 0 to 1.
struct Formula {
    Ease ease;
    std::function<double(double)> f;
};

std::vector<Formula> Formulas() {
    // Makes the in-out reference for power n. Both halves give 0.5 at t = 0.5; for n = 2 and t =
    // 0.25 the result is 2 * 0.0625 = 0.125. The inner lambda copies n because it outlives this
    // call.
    auto inOutPow = [](int n) {
        return [n](double t) {
            return t < 0.5 ? std::pow(2, n - 1) * std::pow(t, n) : 1 - std::pow(2 - 2 * t, n) / 2;
        };
    };
    // The in-out form uses a larger overshoot, about 2.595. The lambda below captures it by value,
    // since it is called after this function has returned.
    const double s2 = kS * 1.525;
    return {
        {Ease::Linear, [](double t) { return t; }},
        {Ease::InSine, [](double t) { return 1 - std::cos(kPi * t / 2); }},
        {Ease::OutSine, [](double t) { return std::sin(kPi * t / 2); }},
        {Ease::InOutSine, [](double t) { return (1 - std::cos(kPi * t)) / 2; }},
        {Ease::InQuad, [](double t) { return std::pow(t, 2); }},
        {Ease::OutQuad, [](double t) { return 1 - std::pow(1 - t, 2); }},
        {Ease::InOutQuad, inOutPow(2)},
        {Ease::InCubic, [](double t) { return std::pow(t, 3); }},
        {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
        {Ease::InOutCubic, inOutPow(3)},
        {Ease::InQuart, [](double t) { return std::pow(t, 4); }},
        {Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
        {Ease::InOutQuart, inOutPow(4)},
        {Ease::InQuint, [](double t) { return std::pow(t, 5); }},
        {Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
        {Ease::InOutQuint, inOutPow(5)},
        {Ease::InExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
        {Ease::OutExpo, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
        {Ease::InOutExpo,
         [](double t) {
             // The ends need their own case: at t = 0 the formula would give 2^-10 / 2, about
             // 0.0005, far outside the tolerance of the test.
             if (t == 0 || t == 1) return t;
             return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, 10 - 20 * t)) / 2;
         }},
        {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
        {Ease::OutCirc, [](double t) { return std::sqrt(1 - std::pow(t - 1, 2)); }},
        {Ease::InOutCirc,
         [](double t) {
             // u runs from 0 to 2, and the branch at 1 keeps both square roots on non-negative
             // numbers.
             double u = 2 * t;
             return u < 1 ? (1 - std::sqrt(1 - u * u)) / 2 : (std::sqrt(1 - std::pow(u - 2, 2)) + 1) / 2;
         }},
        {Ease::InBack, [](double t) { return t * t * ((kS + 1) * t - kS); }},
        {Ease::OutBack, [](double t) { return 1 + std::pow(t - 1, 2) * ((kS + 1) * (t - 1) + kS); }},
        {Ease::InOutBack,
         [s2](double t) {
             double u = 2 * t;
             if (u < 1) return u * u * ((s2 + 1) * u - s2) / 2;
             return (std::pow(u - 2, 2) * ((s2 + 1) * (u - 2) + s2) + 2) / 2;
         }},
        {Ease::OutBounce, OutBounceRef},
        {Ease::InBounce, [](double t) { return 1 - OutBounceRef(1 - t); }},
        {Ease::InOutBounce,
         [](double t) {
             // Each half runs a whole bounce at half height, the first one mirrored; both give 0.5
             // in the middle.
             return t < 0.5 ? (1 - OutBounceRef(1 - 2 * t)) / 2 : OutBounceRef(2 * t - 1) / 2 + 0.5;
         }},
    };
}

// Includes both ends, and 0.49, 0.5 and 0.51 to catch a jump where the in-out eases change halves.
const double kPoints[] = {0.0, 0.05, 0.1, 0.25, 0.3, 0.4, 0.49, 0.5, 0.51, 0.6, 0.75, 0.9, 0.99, 1.0};

} // namespace

TEST(TweenEaseTest, StandardEasesMatchTheirFormulas) {
    for (const Formula& f : Formulas()) {
        for (double t : kPoints) {
            // Over a 2 s tween, so the ease really works on time / duration.
            float got = Easing::Evaluate(f.ease, static_cast<float>(t * 2.0), 2.0f);
            // The tolerance leaves room for a float result against a reference computed in double.
            EXPECT_NEAR(got, f.f(t), 2e-5) << EaseName(f.ease) << " at t=" << t;
        }
    }
}

TEST(TweenEaseTest, KnownValues) {
    // Second parabola: 7.5625 * (0.5 - 1.5 / 2.75)^2 = 0.015625, plus 0.75.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutBounce, 0.5f, 1.0f), 0.765625f);
    // 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975; the out form below is its mirror, 1 minus
    // this value.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 1.0f), -0.0876975f, 1e-6);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 1.0f), 1.0876975f, 1e-6);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InOutQuad, 0.25f, 1.0f), 0.125f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f, 1.0f), 0.75f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutBack, 0.25f, 1.0f), -0.0996818f, 1e-5);
}

TEST(TweenEaseTest, EveryEaseStartsAtZeroAndEndsAtOneExceptFlashes) {
    for (int i = 1; i < EaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        // Where a flash ends depends on its number of swings: an even number finishes at 0.
        if (IsFlashEase(e)) continue;
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0.0f, 0.7f), 0.0f) << EaseName(e);
        EXPECT_NEAR(Easing::Evaluate(e, 0.7f, 0.7f), 1.0f, 1e-6) << EaseName(e);
    }
}

// A duration of zero or less must give exactly 1, even at time 0, where a division would yield no
// number. The fallback is the out-quad formula, here 1 - 0.49 = 0.51.
TEST(TweenEaseTest, ZeroDurationIsAlwaysAtTheEndAndUnknownEaseIsOutQuad) {
    EXPECT_EQ(Easing::Evaluate(Ease::InQuad, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(Ease::Linear, 5.0f, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(200), 0.3f, 1.0f), 1.0f - 0.7f * 0.7f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Unset, 0.3f, 1.0f), 1.0f - 0.7f * 0.7f);
}

TEST(TweenEaseTest, ExpoEndsAreExact) {
    EXPECT_EQ(Easing::Evaluate(Ease::InExpo, 0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InExpo, 1e-4f, 1.0f), std::pow(2.0, -10), 1e-5); // not 0 right after
    EXPECT_EQ(Easing::Evaluate(Ease::OutExpo, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(Ease::InOutExpo, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(Ease::InOutExpo, 3.0f, 3.0f), 1.0f);
}

// Rebuilds the elastic curves in double from the parameters in seconds and compares all three
// forms at several points.
TEST(TweenEaseTest, ElasticFollowsAmplitudeAndPeriodInSeconds) {
    struct Case {
        float duration, amplitude, period;
    };
    const Case cases[] = {
        {1.0f, 1.70158f, 0.0f}, {2.0f, 1.70158f, 0.0f}, {1.0f, 0.5f, 0.0f}, {1.5f, 2.0f, 0.4f}};
    for (const Case& c : cases) {
        // The ends are left out because the bare formula misses them: with amplitude 1 and the
        // default period the out form gives about 1.0005 at t = 1, while the ease must end at 1.
        for (double tf : {0.1, 0.33, 0.5, 0.8, 0.95}) {
            const double d = c.duration, t = tf;
            double a = c.amplitude;
            auto shape = [&](double defaultFactor, double& p, double& sigma, double& amp) {
                // A period of 0 selects the default, a share of the duration.
                p = c.period == 0 ? defaultFactor * d : c.period;
                amp = a;
                // An amplitude below 1 could not reach the end values, so it is raised to 1. The
                // shift sigma makes amp * sin equal -1 at the start of the out form, which the
                // added 1 brings to 0.
                if (amp < 1) {
                    amp = 1;
                    sigma = p / 4;
                } else {
                    sigma = p / (2 * kPi) * std::asin(1 / amp);
                }
            };
            double p, sg, amp;
            shape(0.3, p, sg, amp);
            // t is a fraction of the tween, so period and shift become fractions too. For the last
            // case, 0.4 s of 1.5 s gives pn = 0.267.
            double pn = p / d, sn = sg / d;
            double in = -amp * std::pow(2, 10 * (t - 1)) * std::sin(2 * kPi * (t - 1 - sn) / pn);
            double out = amp * std::pow(2, -10 * t) * std::sin(2 * kPi * (t - sn) / pn) + 1;
            // Overwrites the results of the first call, so in and out must be computed before
            // this.
            shape(0.45, p, sg, amp);
            pn = p / d;
            sn = sg / d;
            // v runs from -1 to 1: the wave grows up to the middle and dies away after it, and
            // both branches give 0.5 at v = 0.
            double v = 2 * t - 1;
            double inOut = v < 0 ? -0.5 * amp * std::pow(2, 10 * v) * std::sin(2 * kPi * (v - sn) / pn)
                                 : 0.5 * amp * std::pow(2, -10 * v) * std::sin(2 * kPi * (v - sn) / pn) + 1;
            const float time = static_cast<float>(t * d);
            EXPECT_NEAR(Easing::Evaluate(Ease::InElastic, time, c.duration, c.amplitude, c.period), in, 1e-4);
            EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, time, c.duration, c.amplitude, c.period), out,
                        1e-4);
            EXPECT_NEAR(Easing::Evaluate(Ease::InOutElastic, time, c.duration, c.amplitude, c.period), inOut,
                        1e-4);
        }
    }
    // An explicit period is in seconds: the same period over a longer tween gives more waves.
    float shortTween = Easing::Evaluate(Ease::OutElastic, 0.25f, 1.0f, 1.0f, 0.3f);
    // Both calls are a quarter of the way through, so a period taken as a fraction would give
    // equal results. In seconds they come to about 0.912 and 1.088.
    float longTween = Easing::Evaluate(Ease::OutElastic, 0.5f, 2.0f, 1.0f, 0.3f);
    EXPECT_GT(std::fabs(shortTween - longTween), 1e-3f);
}

// For the flash eases the overshoot argument carries the number of flashes and the period argument
// the weight.
TEST(TweenEaseTest, FlashWithOneFlashAndNoWeightEqualsTheBasicEases) {
    for (double t : kPoints) {
        float time = static_cast<float>(t);
        EXPECT_NEAR(Easing::Evaluate(Ease::Flash, time, 1.0f, 1.0f, 0.0f), t, 1e-6);
        EXPECT_NEAR(Easing::Evaluate(Ease::InFlash, time, 1.0f, 1.0f, 0.0f), t * t, 1e-6);
        EXPECT_NEAR(Easing::Evaluate(Ease::OutFlash, time, 1.0f, 1.0f, 0.0f), 1 - (1 - t) * (1 - t), 1e-6);
        EXPECT_NEAR(Easing::Evaluate(Ease::InOutFlash, time, 1.0f, 1.0f, 0.0f),
                    Easing::Evaluate(Ease::InOutQuad, time, 1.0f), 1e-6);
    }
    // The default overshoot truncates to one flash.
    EXPECT_NEAR(Easing::Evaluate(Ease::InFlash, 0.3f, 0.3f * 2, Easing::DefaultOvershoot, 0), 0.25, 1e-6);
}

TEST(TweenEaseTest, FlashSwingsBackAndForthAndIsWeightedByPeriod) {
    // Reference: step k = ceil(tN), x rising in odd steps and falling in even ones, weighted by W.
    auto flash = [](double t, int n, double w) {
        // With n = 3 and t = 0.45, k is 2 and x is 0.35, turned to 0.65 because the step falls. A
        // weight of 0.5 then gives 0.65 * 0.667 + 0.667 = 1.1, which the limit at the end cuts to
        // 1.
        int k = static_cast<int>(std::ceil(t * n));
        double x = 0;
        if (k > 0) {
            double tau = t - (k - 1) / static_cast<double>(n);
            x = tau * n;
            if (k % 2 == 0) x = 1 - x;
        }
        double r = x, kn = static_cast<double>(k) / n;
        // A positive weight flattens later steps, and with an odd count also lifts them by kn so
        // that the last one still ends at 1.
        if (w > 0) r = r * (1 - w * kn) + (n % 2 != 0 ? kn : 0);
        // A negative weight flattens the early steps instead; in the last one kn is 1 and the
        // factor is 1.
        if (w < 0) r = r * (1 - (-w) * (1 - kn));
        return std::min(r, 1.0);
    };
    for (int n : {2, 3, 4}) {
        for (double w : {0.0, 0.5, -0.5, 1.0}) {
            // No point lies on an inner step boundary such as 1/4, 1/3 or 1/2, where float and
            // double rounding could pick different steps.
            for (double t : {0.1, 0.2, 0.3, 0.45, 0.55, 0.7, 0.85, 0.95, 1.0}) {
                EXPECT_NEAR(Easing::Evaluate(Ease::Flash, static_cast<float>(t * 2), 2.0f,
                                             static_cast<float>(n), static_cast<float>(w)),
                            flash(t, n, w), 1e-5)
                    << "n=" << n << " w=" << w << " t=" << t;
            }
        }
    }
    // Even counts end back at the start, odd ones at the end.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f, 1.0f, 2.0f, 0.0f), 0.0, 1e-6);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f, 1.0f, 3.0f, 0.0f), 1.0, 1e-6);
    // Fewer than one flash is treated as one (never a division by zero).
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.5f, 1.0f, 0.2f, 0.0f), 0.5, 1e-6);
}

// Case, hyphens, underscores and spaces make no difference, but a direction without a curve is not
// a name.
TEST(TweenEaseTest, NamesParseInEveryWritingDesignersUse) {
    EXPECT_EQ(ParseEase("InOutQuad"), Ease::InOutQuad);
    EXPECT_EQ(ParseEase("in-out-quad"), Ease::InOutQuad);
    EXPECT_EQ(ParseEase("out_elastic"), Ease::OutElastic);
    EXPECT_EQ(ParseEase("IN FLASH"), Ease::InFlash);
    EXPECT_EQ(ParseEase("linear"), Ease::Linear);
    EXPECT_FALSE(ParseEase("in-out").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
    // Every value must come back from its own name, so two eases sharing a name would fail here.
    for (int i = 0; i < EaseCount; ++i)
        EXPECT_EQ(ParseEase(EaseName(static_cast<Ease>(i))), static_cast<Ease>(i));
}

TEST(TweenEaseTest, EasedValueInterpolates) {
    // Out quad at one half is 0.75, so the value is 2 + 4 * 0.75 = 5.
    EXPECT_FLOAT_EQ(Easing::EasedValue(2.0f, 6.0f, 0.5f, Ease::OutQuad), 5.0f);
    EXPECT_FLOAT_EQ(Easing::EasedValue(2.0f, 6.0f, 1.0f, Ease::InBack), 6.0f);
}
