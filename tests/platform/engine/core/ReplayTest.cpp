// The replay file: what is encoded comes back whole; every shorter or damaged copy is refused
// with a reason and never half read; while playing, live input is dropped and the recorded input,
// clock and frame deltas stand in, and a run that asks for more than was recorded is flagged.
#include "engine/core/Replay.h"
#include "engine/core/DateTime.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Fills the fields with distinct, awkward values (a negative offset, text with a zero byte,
// several event types), so that a field lost or swapped in the encoding breaks the comparison. The
// playing test relies on the same numbers.
ReplayData Sample() {
    ReplayData d;
    d.start.build = 0x1234567890abcdefull;
    d.start.seed = 42;
    d.start.width = 540;
    d.start.height = 960;
    d.start.recordedInWindow = true;
    d.start.scene = "fight";
    d.start.ads = "decline";
    d.start.localOffsetTicks = -36000000000ll;
    // The length is given because the text starts with a zero byte; without it the string would
    // end there and be empty.
    d.start.files = {{"app.dat", std::string("\0\1\2 binary", 10)}, {"app.time", "t"}};
    d.start.hasRemoteConfig = true;
    d.start.remoteConfig = R"({"game_settings":{}})";
    d.start.remoteConfigOrigin = "data/remote_config.json";
    d.deltas = {1.0f / 60, 0.02f, 0.5f};
    // The first number of an event is its frame, counted from 0 like the entries of deltas.
    d.events = {{0, ReplayEventType::Screen, 540, 960, 96, 0},
                {1, ReplayEventType::Pointer, 0, 0, 10.5f, 20.5f},
                {1, ReplayEventType::Button, 0, 1, 0, 0},
                {2, ReplayEventType::Focus, 0, 0, 0, 0}};
    d.clock = {638000000000000000ll, 638000000010000000ll};
    d.realtime = {0.25, 1.5};
    return d;
}

TEST(ReplayTest, EncodedRunsComeBackWholeAndEveryDamagedCopyIsRefused) {
    const ReplayData d = Sample();
    const std::vector<std::uint8_t> bytes = Replay::Encode(d);
    std::string error;
    const std::optional<ReplayData> back = Replay::Decode(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == d);

    // Tries every proper prefix, from no bytes at all to all but the last one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::optional<ReplayData> cut = Replay::Decode(std::span(bytes).first(n), error);
        EXPECT_FALSE(cut) << "a copy cut at " << n << " bytes was taken";
        EXPECT_FALSE(error.empty());
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each round starts from an intact copy, so exactly one bit is wrong. The flip must be
        // noticed even inside a float or a text, where the changed bytes would still be readable.
        std::vector<std::uint8_t> flipped = bytes;
        flipped[i] ^= 0x04;
        EXPECT_FALSE(Replay::Decode(flipped, error)) << "a bit flipped at " << i << " went unnoticed";
    }
}

TEST(ReplayTest, PlayingHandsOutTheRecordedInputClockAndFramesAndIgnoresLiveInput) {
    FreshEngine(1);
    Replay::StartPlaying(Sample());
    float dt = 0;
    ASSERT_TRUE(Replay::NextDelta(dt));
    EXPECT_FLOAT_EQ(dt, 1.0f / 60);

    Input::FeedPointer(500, 500); // a live pointer while playing: dropped
    Input::FeedButton(0, true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The counter is set by hand because no loop runs here. It selects the events recorded with
    // frame 1: the pointer at 10.5, 20.5 and the button press.
    Time::frameCount = 1;
    Replay::InjectFrame(); // the recorded press of frame 2
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.5f);

    // Each read takes the next recorded clock value, so two equal calls give two different times.
    EXPECT_EQ(DateTime::UtcNow().ticks, 638000000000000000ll);
    EXPECT_EQ(DateTime::UtcNow().ticks, 638000000010000000ll);
    EXPECT_FALSE(Replay::Diverged());
    DateTime::UtcNow(); // one read more than the recording made
    EXPECT_TRUE(Replay::Diverged());

    // The first delta was taken at the start of the test, so two of the three are left.
    ASSERT_TRUE(Replay::NextDelta(dt));
    ASSERT_TRUE(Replay::NextDelta(dt));
    EXPECT_FALSE(Replay::NextDelta(dt)) << "the recording has three frames";
    // Leaves playing mode before the engine is reset, so that later tests get live input and the
    // real clock again.
    Replay::Stop();
    FreshEngine(1);
}

TEST(ReplayTest, RecordingKeepsWholeFramesWithinItsBound) {
    FreshEngine(1);
    ReplayStart start;
    // The bound is the size of an empty recording plus 40 bytes, far too little for a hundred
    // frames with a pointer event each.
    Replay::StartRecording(start, Replay::Encode(ReplayData{}).size() + 40);
    for (int frame = 0; frame < 100; ++frame) {
        Input::FeedPointer(static_cast<float>(frame), 0);
        Replay::NoteDelta(1.0f / 60);
        // The counter moves on after the delta is noted, so the next pointer event belongs to the
        // next frame.
        Time::frameCount = frame + 1;
    }
    const ReplayData& d = Replay::Data();
    EXPECT_TRUE(d.truncated);
    EXPECT_LT(d.deltas.size(), 100u);
    // An event's frame is an index into deltas: with three deltas kept, only events of frames 0 to
    // 2 may remain.
    for (const ReplayEvent& e : d.events)
        EXPECT_LT(e.frame, d.deltas.size()) << "an event of a frame that was cut";
    Replay::Stop();
    FreshEngine(1);
}

} // namespace
