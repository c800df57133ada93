// Sound effects on the audio manager's pools: clip choice, rate and concurrency limits.
#include "audio/AudioManager.h"
#include "audio/SoundEffect.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Engine;
using Belmaro::AudioManager;
using Belmaro::SoundEffect;

namespace {

// A constant 0.1 in mono at 48 kHz: 0.01 s makes 480 samples, and a capture can tell the clip from
// silence at its first sample.
AudioClipPtr Clip(const std::string& name, float seconds = 1) {
    return AudioClip::Create(name, 48000, 1, std::vector<float>(static_cast<size_t>(seconds * 48000), 0.1f));
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        AudioDevice::OpenNull();
        Scenes::CreateScene("s");
        // One frame runs after the manager is added, so it has been through a loop step before a
        // test plays anything.
        manager = GameObject::Create("Audio")->AddComponent<AudioManager>();
        Loop::Step(1 / 60.f);
    }
    void TearDown() override { World::Reset(); }
    // Counts the sources mapped to this effect that still sound. A map entry alone is not enough,
    // as its source may have ended.
    int Playing(const SoundEffect& fx) {
        int n = 0;
        for (auto& [src, e] : manager->sourceEffectMap)
            if (e == &fx)
                for (auto& r : manager->audioSources)
                    if (r.get() == src && r->isPlaying()) ++n;
        return n;
    }
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, MinDelayLimitsThePlaysPerSecond) {
    SoundEffect fx;
    fx.name = "tap";
    fx.clips = {Clip("a", 0.01f)};
    fx.minDelay = 0.1f;
    // Zero lifts the concurrency limit, leaving the delay as the one thing that can refuse a play.
    fx.maxConcurrentSounds = 0;
    int played = 0;
    for (int f = 0; f < 60; ++f) {
        if (fx.Play(1, nullptr)) ++played;
        Loop::Step(1 / 60.f);
    }
    // The loop covers one second, which holds at most ten plays 0.1 s apart. Nine is accepted too,
    // since a play can slip by a frame when the summed frame times fall just short of the delay.
    EXPECT_LE(played, 10);
    EXPECT_GE(played, 9);
}

// The gaps are 0.5, 0.4, 0.3 and 1.8 s. The short ones walk on to clip 3 and then stay there, as
// the fourth play shows; the long one starts over at clip 1.
TEST_F(AudioManagerTest, SequentialAutoResetWalksTheClipsAndStartsOver) {
    SoundEffect fx;
    fx.mode = SoundEffect::Mode::SequentialAutoReset;
    fx.clips = {Clip("1"), Clip("2"), Clip("3")};
    fx.maxConcurrentSounds = 0;
    std::vector<int> got;
    float t0 = Time::unscaledTime;
    for (float at : {0.0f, 0.5f, 0.9f, 1.2f, 3.0f}) {
        // Steps by the distance to an absolute time, so rounding does not add up from one play to
        // the next.
        Loop::StepSeconds(t0 + at - Time::unscaledTime);
        fx.Play(1, nullptr);
        got.push_back(fx.LastIndex() + 1);
    }
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 3, 1}));
}

// With a single clip there is no other to switch to, so the rule against repeating the last one
// has to give way, play after play.
TEST_F(AudioManagerTest, RandomNonLastWithOneClipAlwaysPlaysIt) {
    SoundEffect fx;
    fx.mode = SoundEffect::Mode::RandomNonLast;
    fx.clips = {Clip("only")};
    fx.maxConcurrentSounds = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(fx.Play(1, nullptr), nullptr);
        EXPECT_EQ(fx.LastIndex(), 0);
    }
}

// The clip started at 1.0 ends at 1.3. The play at 1.2 is refused by the limit but restarts the
// delay, so at 1.34 only 0.14 s of the needed 0.15 have passed. That second refusal comes from the
// delay itself and does not restart it: otherwise 1.4, just 0.06 s later, would be refused as
// well.
TEST_F(AudioManagerTest, DontPlayRefusesAtTheLimitAndTheRefusalStillDelaysTheNextPlay) {
    SoundEffect fx;
    fx.clips = {Clip("short", 0.3f)};
    fx.concurrentLimit = SoundEffect::ConcurrentLimit::DontPlay;
    fx.maxConcurrentSounds = 1;
    fx.minDelay = 0.15f;
    float t0 = Time::unscaledTime;
    auto at = [&](float t) { Loop::StepSeconds(t0 + t - Time::unscaledTime); };
    at(1.0f);
    ASSERT_NE(fx.Play(1, nullptr), nullptr);
    at(1.2f);
    EXPECT_EQ(fx.Play(1, nullptr), nullptr); // one plays already
    at(1.34f);
    EXPECT_EQ(Playing(fx), 0);               // it has ended...
    EXPECT_EQ(fx.Play(1, nullptr), nullptr); // ...but the refused play restarted the delay
    at(1.4f);
    EXPECT_NE(fx.Play(1, nullptr), nullptr);
}

// Both 3 s clips still run at the third play, the first for 1.0 s and the second for 0.5 s, so the
// limit of two hands back the first source.
TEST_F(AudioManagerTest, RestartOldestReusesTheSourceThatPlayedLonger) {
    SoundEffect fx;
    fx.clips = {Clip("long", 3)};
    fx.concurrentLimit = SoundEffect::ConcurrentLimit::RestartOldest;
    fx.maxConcurrentSounds = 2;
    Loop::StepSeconds(0.2f);
    AudioSource* first = fx.Play(1, nullptr);
    Loop::StepSeconds(0.5f);
    AudioSource* second = fx.Play(1, nullptr);
    Loop::StepSeconds(0.5f);
    ASSERT_NE(first, second);
    EXPECT_EQ(fx.Play(1, nullptr), first);
}

// The switch mutes a play instead of refusing it: the caller still gets a running source.
TEST_F(AudioManagerTest, WithSoundsOffEffectsStillUseSourcesAtVolumeZero) {
    manager->OnSoundStateChanged(false);
    EXPECT_FALSE(manager->SoundsEnabled());
    SoundEffect fx;
    fx.clips = {Clip("x")};
    AudioSource* s = fx.Play(1, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume, 0);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioManagerTest, AnEffectWithoutClipsOnlyWarns) {
    LogCapture capture;
    SoundEffect fx;
    fx.name = "empty";
    EXPECT_EQ(fx.Play(1, nullptr), nullptr);
    EXPECT_EQ(capture.Warnings(),
              std::vector<std::string>{"Trying to play sound effect empty, but no clips are assigned"});
}

// 0.5 of the effect times 0.5 of the caller, with the switch on, gives 0.25.
TEST_F(AudioManagerTest, VolumeMultipliesTheEffectTheSwitchAndTheCaller) {
    SoundEffect fx;
    fx.name = "level";
    fx.clips = {Clip("a")};
    fx.volume = 0.5f;
    fx.maxConcurrentSounds = 0;
    AudioSource* s = fx.Play(0.5f, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
}

TEST_F(AudioManagerTest, PitchIsDrawnFromItsRangeOrClampedWhenFixed) {
    SoundEffect fx;
    fx.name = "pitch";
    fx.clips = {Clip("a", 0.01f)};
    fx.maxConcurrentSounds = 0;
    fx.pitchRange = true;
    fx.pitchSlider = {0.8f, 1.2f};
    // Both start outside the range, so the first draw replaces them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 200; ++i) {
        AudioSource* s = fx.Play(1, nullptr);
        ASSERT_NE(s, nullptr);
        lo = std::min(lo, s->pitch);
        hi = std::max(hi, s->pitch);
        // Stopped at once, since no frame passes between the 200 plays and they would pile up.
        s->Stop();
    }
    EXPECT_GE(lo, 0.8f);
    EXPECT_LE(hi, 1.2f);
    // The range is 0.4 wide, so an even draw lands in its lowest 0.05 one time in eight, and
    // likewise at the top. Over 200 draws both ends are all but certain to be hit, which a fixed
    // pitch would not manage.
    EXPECT_LT(lo, 0.85f);
    EXPECT_GT(hi, 1.15f);
    fx.pitchRange = false;
    // A fixed pitch is held to -3..3, so 5 becomes 3 while 1.5 passes unchanged.
    for (auto [given, used] : {std::pair{5.0f, 3.0f}, {-5.0f, -3.0f}, {1.5f, 1.5f}}) {
        fx.pitch = given;
        AudioSource* s = fx.Play(1, nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->pitch, used);
        s->Stop();
    }
}

TEST_F(AudioManagerTest, ADelayedPlayIsHeardAfterItsDelayOnTheAudioClock) {
    SoundEffect fx;
    fx.name = "late";
    fx.clips = {Clip("a")};
    fx.playDelayed = true;
    // Equal ends leave the drawn delay no choice but 0.25 s.
    fx.playDelayedSlider = {0.25f, 0.25f};
    // Capture starts before the play, so an index into it counts from the moment of playing.
    AudioDevice::SetCapture(true);
    const double start = AudioSettings::dspTime();
    ASSERT_NE(fx.Play(1, nullptr), nullptr);
    for (int f = 0; f < 30; ++f)
        Loop::Step(1 / 60.f);
    std::vector<float> out = AudioDevice::TakeCapture();
    AudioDevice::SetCapture(false);
    // The capture is interleaved stereo, hence the doubled index: `first` counts frames, and at 48
    // kHz a delay of 0.25 s puts it near 12000.
    size_t first = 0;
    while (first * 2 < out.size() && std::fabs(out[first * 2]) < 1e-4f)
        ++first;
    ASSERT_LT(first * 2, out.size()) << "never heard";
    const double heardAt = static_cast<double>(first) / AudioSettings::outputSampleRate();
    EXPECT_NEAR(heardAt, 0.25, 0.005) << "captured from " << start;
}

// Only the rate limit refuses here, 0.05 s after the first play. Had that refusal restarted the
// 0.1 s delay, the play at 0.1 s would fail too.
TEST_F(AudioManagerTest, ThreeDPlaysMoveTheirSourceAndARefusedOneDoesNotDelayTheNext) {
    SoundEffect fx;
    fx.name = "spot";
    fx.clips = {Clip("a", 0.05f)};
    fx.minDelay = 0.1f;
    fx.maxConcurrentSounds = 0;
    for (int f = 0; f < 12; ++f)
        Loop::Step(1 / 60.f); // past the first minDelay
    AudioSource* s = fx.Play3D({3, 0, 0}, 1, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform()->position(), Vector3(3, 0, 0));
    EXPECT_FLOAT_EQ(s->spatialBlend, 1);
    EXPECT_EQ(s->rolloffMode, AudioRolloff::Linear);
    const float first = Time::unscaledTime;
    while (Time::unscaledTime < first + 0.05f)
        Loop::Step(1 / 60.f);
    EXPECT_EQ(fx.Play3D({0, 0, 0}, 1, nullptr), nullptr); // inside the rate limit
    while (Time::unscaledTime < first + 0.1f)
        Loop::Step(1 / 60.f);
    EXPECT_NE(fx.Play3D({0, 0, 0}, 1, nullptr), nullptr); // the refusal did not move the limit on
}

// The first number after seed 42 is noted, then the seed is set again and 50 plays choose clips
// and pitches. The same number must come next, so sounds may not draw from the game's generator.
TEST_F(AudioManagerTest, PlayingSoundsLeavesTheGamesRandomSequenceAlone) {
    SoundEffect fx;
    fx.name = "busy";
    fx.clips = {Clip("a", 0.01f), Clip("b", 0.01f), Clip("c", 0.01f)};
    fx.mode = SoundEffect::Mode::RandomNonLast;
    fx.pitchRange = true;
    fx.pitchSlider = {0.9f, 1.1f};
    fx.maxConcurrentSounds = 0;
    Random::InitState(42);
    const uint32_t quiet = Random::NextUInt();
    Random::InitState(42);
    for (int i = 0; i < 50; ++i)
        fx.Play(1, nullptr);
    EXPECT_EQ(Random::NextUInt(), quiet);
}

} // namespace
