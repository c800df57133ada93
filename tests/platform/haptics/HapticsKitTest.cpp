// The haptics library: presets recorded and passed to a device, none and bad kinds ignored.
#include "haptics/HapticsKit.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

using namespace HapticsKit;

namespace {

// The device and the record are reached through free functions, not through an object a test could
// own, so whatever one test leaves there would be seen by the next. Both are therefore cleared
// before and after each test, and the frame-based checks start from a fresh engine.
class HapticsKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        ClearDevice();
        ClearRecord();
    }
    void TearDown() override {
        ClearDevice();
        ClearRecord();
    }
};

TEST_F(HapticsKitTest, KindsKeepTheirAssetNumbersAndNames) {
    const std::tuple<int, HapticKind, const char*> kinds[] = {
        {0, HapticKind::Selection, "Selection"},     {1, HapticKind::Success, "Success"},
        {2, HapticKind::Warning, "Warning"},         {3, HapticKind::Failure, "Failure"},
        {4, HapticKind::LightImpact, "LightImpact"}, {5, HapticKind::MediumImpact, "MediumImpact"},
        {6, HapticKind::HeavyImpact, "HeavyImpact"}, {7, HapticKind::RigidImpact, "RigidImpact"},
        {8, HapticKind::SoftImpact, "SoftImpact"},   {9, HapticKind::None, "None"}};
    for (auto [n, kind, name] : kinds) {
        EXPECT_EQ(static_cast<int>(kind), n);
        EXPECT_STREQ(KindName(kind), name);
        EXPECT_TRUE(IsValidKind(n));
    }
    // The valid numbers run from 0 to 9 with None included, even though Play refuses None.
    EXPECT_FALSE(IsValidKind(-1));
    EXPECT_FALSE(IsValidKind(10));
}

TEST_F(HapticsKitTest, WithoutADeviceEveryPresetIsRecordedInOrder) {
    EXPECT_FALSE(IsSupported());
    for (int n = 0; n <= 8; ++n) {
        // Stepping before each play gives every preset its own frame: kind 0 is played on frame 1
        // and kind 8 on frame 9, hence the n + 1 expected below.
        Engine::Loop::StepFrames(1);
        EXPECT_TRUE(Play(static_cast<HapticKind>(n)));
    }
    ASSERT_EQ(Played().size(), 9u);
    for (int n = 0; n <= 8; ++n) {
        EXPECT_EQ(Played()[n].kind, static_cast<HapticKind>(n));
        EXPECT_EQ(Played()[n].frame, n + 1);
    }
}

TEST_F(HapticsKitTest, NoneAndUnknownKindsPlayNothing) {
    EXPECT_FALSE(Play(HapticKind::None));
    // The capture opens after the None call, so the two warnings counted below belong to 42 and -1
    // alone.
    Engine::LogCapture log;
    EXPECT_FALSE(Play(static_cast<HapticKind>(42)));
    EXPECT_FALSE(Play(static_cast<HapticKind>(-1)));
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(log.Count("HapticsKit: unknown haptic kind 42"), 1);
    EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST_F(HapticsKitTest, ADeviceReceivesPlaysAndStops) {
    std::vector<HapticKind> device;
    int stops = 0;
    // Both callbacks hold references to locals of this test, so the device must not be used once
    // the test body has ended.
    SetDevice({[&](HapticKind k) { device.push_back(k); }, [&] { ++stops; }});
    EXPECT_TRUE(IsSupported());
    Play(HapticKind::HeavyImpact);
    Play(HapticKind::None);
    Play(HapticKind::SoftImpact);
    StopAll();
    EXPECT_EQ(device, (std::vector<HapticKind>{HapticKind::HeavyImpact, HapticKind::SoftImpact}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(StopCount(), 1);
    // None reaches neither the device nor the record, so three calls leave two entries.
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(HapticsKitTest, StopAllWithoutADeviceIsCounted) {
    StopAll();
    StopAll();
    EXPECT_EQ(StopCount(), 2);
    // Clearing the record also sets the stop count back to zero.
    ClearRecord();
    EXPECT_EQ(StopCount(), 0);
}

TEST_F(HapticsKitTest, TheRecordStaysBounded) {
    for (int i = 0; i < 10000; ++i)
        Play(HapticKind::Selection);
    // 10000 plays exceed the limit of 4096. The lower bound lets old entries be dropped in blocks,
    // as long as at least 2048 remain.
    EXPECT_LE(Played().size(), 4096u);
    EXPECT_GE(Played().size(), 2048u);
}

} // namespace
