/*
 * Checks which haptic requests reach the kit, by reading its record of played presets, its stop
 * count and the logged warnings. The switch and the record are static and outlive a test, so the
 * fixture enables haptics and clears the record both before and after each one.
 */
#include "audio/Haptics.h"

#include "engine/core/Debug.h"
#include "haptics/HapticsKit.h"

#include <gtest/gtest.h>

using Belmaro::HapticEffect;
using Belmaro::Haptics;
using HapticsKit::HapticKind;

namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::Enable(true, false);
        HapticsKit::ClearRecord();
    }
    void TearDown() override {
        Haptics::Enable(true, false);
        HapticsKit::ClearRecord();
    }
    // Keeps the order of playing, so comparing the whole list also catches an extra vibration.
    static std::vector<HapticKind> PlayedKinds() {
        std::vector<HapticKind> kinds;
        for (const auto& p : HapticsKit::Played())
            kinds.push_back(p.kind);
        return kinds;
    }
};

TEST_F(HapticsTest, NewEffectIsGenericSoftImpact) {
    HapticEffect effect;
    EXPECT_EQ(effect.EffectType, HapticEffect::Type::Generic);
    EXPECT_EQ(effect.Generic, HapticKind::SoftImpact);
}

TEST_F(HapticsTest, GenericEffectPlaysItsPreset) {
    for (HapticKind kind : {HapticKind::Selection, HapticKind::HeavyImpact, HapticKind::SoftImpact}) {
        // Emptied on each round, so the list holds this preset alone.
        HapticsKit::ClearRecord();
        HapticEffect effect;
        effect.Generic = kind;
        Haptics::PlayEffect(effect);
        EXPECT_EQ(PlayedKinds(), std::vector<HapticKind>{kind});
    }
}

TEST_F(HapticsTest, SwitchedOffPlaysNothingAndSwitchingOnNeedsNoRestart) {
    HapticEffect effect;
    Haptics::Enable(false, false);
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::PlayEffect(effect);
    EXPECT_TRUE(HapticsKit::Played().empty());

    Haptics::Enable(true, false);
    EXPECT_TRUE(Haptics::IsEnabled());
    Haptics::PlayEffect(effect);
    EXPECT_EQ(PlayedKinds(), std::vector<HapticKind>{HapticKind::SoftImpact});
}

// The second call leaves the switch off as it was and still stops, so the stop follows the flag
// and not a change of state.
TEST_F(HapticsTest, EnableStopsRunningVibrationsOnlyWhenAsked) {
    Haptics::Enable(false, false);
    EXPECT_EQ(HapticsKit::StopCount(), 0);
    Haptics::Enable(false, true);
    EXPECT_EQ(HapticsKit::StopCount(), 1);
}

TEST_F(HapticsTest, CustomEffectWarnsAndDoesNotVibrate) {
    Engine::LogCapture log;
    HapticEffect effect;
    effect.EffectType = HapticEffect::Type::Custom;
    Haptics::PlayEffect(effect);
    EXPECT_TRUE(HapticsKit::Played().empty());
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Unsupported haptic effect type: Custom"});
}

TEST_F(HapticsTest, NoEffectOrNonePresetPlaysNothing) {
    // Captured to show that these two cases stay silent in the log, unlike an unsupported type.
    Engine::LogCapture log;
    // The cast gives the null a type, which picks the overload taking a pointer.
    Haptics::PlayEffect(static_cast<const HapticEffect*>(nullptr));
    HapticEffect none;
    none.Generic = HapticKind::None;
    Haptics::PlayEffect(none);
    EXPECT_TRUE(HapticsKit::Played().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

} // namespace
