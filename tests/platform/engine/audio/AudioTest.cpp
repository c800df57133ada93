// The mixer on the null device: levels, pitch, filters, dB, scheduled starts and the voice pool.
#include "engine/audio/Audio.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Plays generated tones through audio sources on a device without sound hardware and measures the
// captured stereo output. Sound is produced just when MixNull is called, so a measurement goes in
// the order play or change, mix, then TakeCapture. The fixture gives each mixer test a fresh
// world, an empty scene and capture switched on. Other tests need no device and check how the
// synth renders a patch and how clips loaded from WAV files hold and return their samples.
constexpr int kRate = 48000;

// A mono sine with peak `amp`, so its RMS is amp / sqrt(2): about 0.354 for the default 0.5. The
// levels expected below start from that figure.
AudioClipPtr Tone(float hz, float seconds, float amp = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amp * std::sin(2 * Mathf::PI * hz * static_cast<float>(i) / kRate);
    return AudioClip::Create("tone", kRate, 1, std::move(s));
}

// Measures the left channel alone, stepping over interleaved pairs. `fromFrame` counts frames, not
// floats: 1000 starts at index 2000, which keeps the settling of a filter or level out of the
// result. With no frames left it returns 0 instead of dividing by zero.
float Rms(const std::vector<float>& stereo, size_t fromFrame = 0) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = fromFrame * 2; i < stereo.size(); i += 2, ++n)
        sum += double(stereo[i]) * stereo[i];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

// Zero crossings per second of the left channel: twice the frequency of a pure tone.
float Frequency(const std::vector<float>& stereo) {
    int crossings = 0;
    for (size_t i = 2; i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++crossings;
    // Two crossings make one cycle: 440 crossings in 12000 frames (0.25 s) give 440 / 2 / 0.25 =
    // 880 Hz.
    return crossings / 2.0f / (static_cast<float>(stereo.size() / 2) / kRate);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Scenes::CreateScene("s");
        AudioDevice::OpenNull(kRate);
        AudioMixer::Reset();
        AudioDevice::SetCapture(true);
    }
    void TearDown() override {
        // Capture goes off first, so the closing block below is not recorded.
        AudioDevice::SetCapture(false);
        World::Reset();
        AudioDevice::MixNull(256); // lets the mixer see the stops
    }
    // The component belongs to the game object made here; tests use the pointer but do not delete
    // it.
    AudioSource* Source(AudioClipPtr clip) {
        auto* s = GameObject::Create("src")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
};

TEST_F(AudioTest, SourceVolumeScalesTheLevelAndPitchTheFrequency) {
    auto* s = Source(Tone(440, 1));
    s->volume = 0.5f;
    s->pitch = 2.0f;
    s->Play();
    AudioDevice::MixNull(kRate / 4);
    auto out = AudioDevice::TakeCapture();
    // Tone peak 0.5 times volume 0.5 is a peak of 0.25, an RMS of about 0.177.
    EXPECT_NEAR(Rms(out), 0.5f * 0.5f / std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(Frequency(out), 880, 10);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.01f); // twice as fast through the clip
}

TEST_F(AudioTest, ALowPassAt200HzRemovesMostOfA5kHzTone) {
    auto* sfx = AudioMixer::AddGroup("SFX");
    // The cutoff starts far above the 5 kHz tone, so the first measurement is the unfiltered
    // level.
    AudioMixer::Expose("sfxCutoff", sfx, MixerParam::LowpassHz, 22000);
    auto* s = Source(Tone(5000, 1));
    s->outputAudioMixerGroup = sfx;
    s->Play();
    AudioDevice::MixNull(kRate / 10);
    // Taking the capture also empties it, so the second reading holds just the frames mixed after
    // the cutoff changed. Both readings skip 1000 of their 4800 frames.
    float open = Rms(AudioDevice::TakeCapture(), 1000);
    AudioMixer::SetFloat("sfxCutoff", 200);
    AudioDevice::MixNull(kRate / 10);
    float filtered = Rms(AudioDevice::TakeCapture(), 1000);
    EXPECT_GT(open, 0.3f);
    // A one-pole filter would still pass about 200 / 5000 = 0.04 of the tone, so this bound asks
    // for a steeper slope.
    EXPECT_LT(filtered, open * 0.02f); // about -40 dB
    float v = 0;
    EXPECT_TRUE(AudioMixer::GetFloat("sfxCutoff", v));
    EXPECT_FLOAT_EQ(v, 200);
}

TEST_F(AudioTest, AHighPassKeepsHighTonesAndCutsLowOnes) {
    auto* music = AudioMixer::AddGroup("Music");
    AudioMixer::Expose("musicLowCut", music, MixerParam::HighpassHz, 10);
    AudioMixer::SetFloat("musicLowCut", 2000);
    auto* low = Source(Tone(100, 1));
    low->outputAudioMixerGroup = music;
    low->Play();
    AudioDevice::MixNull(kRate / 5);
    // The tone lies at a twentieth of the cutoff. Unfiltered it would measure about 0.354.
    EXPECT_LT(Rms(AudioDevice::TakeCapture(), 2000), 0.01f);
}

TEST_F(AudioTest, LevelInDecibelsOnAGroup) {
    auto* master = AudioMixer::Master();
    AudioMixer::Expose("MasterVolume", master, MixerParam::VolumeDb, 0);
    auto* s = Source(Tone(440, 1));
    s->Play();
    // 10^(-6.0206 / 20) is 0.5, so this halves the amplitude. The source names no group and must
    // still follow the master's level.
    AudioMixer::SetFloat("MasterVolume", -6.0206f);
    AudioDevice::MixNull(kRate / 4);
    auto out = AudioDevice::TakeCapture();
    EXPECT_NEAR(Rms(out, 1000), 0.5f / std::sqrt(2.0f) * 0.5f, 0.01f);
    AudioMixer::SetFloat("MasterVolume", -80);
    AudioDevice::MixNull(kRate / 10);
    // -80 dB is a factor of 0.0001, which leaves an RMS near 0.000035.
    EXPECT_LT(Rms(AudioDevice::TakeCapture(), 1000), 1e-4f);
}

TEST_F(AudioTest, ScheduledStartBeginsAtItsFrameOnTheAudioClock) {
    auto* s = Source(Tone(1000, 0.5f));
    // The start is an absolute time on the audio clock, 0.1 s or 4800 frames from now, not a
    // delay.
    double start = AudioSettings::dspTime() + 0.1;
    s->PlayScheduled(start);
    AudioDevice::MixNull(kRate / 5);
    auto out = AudioDevice::TakeCapture();
    size_t first = 0;
    // The length check ends the search on a silent capture; `first` is then 9600 and the
    // comparison below fails.
    while (first < out.size() / 2 && std::fabs(out[first * 2]) < 1e-6f)
        ++first;
    // The first sample of a sine is 0; the second is not.
    EXPECT_NEAR(static_cast<double>(first), 0.1 * kRate + 1, 2);
}

TEST_F(AudioTest, OnceClipsEndAndThePoolStealsTheLeastImportantVoice) {
    auto clip = Tone(300, 0.05f);
    auto* s = Source(clip);
    s->Play();
    // The clip has 2400 frames and 4800 are mixed, so it runs out halfway through.
    AudioDevice::MixNull(kRate / 10);
    EXPECT_FALSE(s->isPlaying());
    std::vector<AudioSource*> all;
    // These two-second clips fill every voice, and nothing is mixed afterwards, so no voice frees
    // itself before the next two sources ask for one.
    for (int i = 0; i < AudioDevice::MaxVoices; ++i) {
        auto* x = Source(Tone(200, 2));
        x->priority = 200;
        x->Play();
        all.push_back(x);
    }
    auto* vip = Source(Tone(200, 2));
    // A lower number is more important: 0 takes a voice from one of the 200s, while 255 below
    // finds no voice less important than itself and does not start.
    vip->priority = 0;
    vip->Play();
    EXPECT_TRUE(vip->isPlaying());
    auto* nobody = Source(Tone(200, 2));
    nobody->priority = 255;
    nobody->Play();
    EXPECT_FALSE(nobody->isPlaying());
}

TEST_F(AudioTest, LinearRolloffBetweenMinAndMaxDistance) {
    auto* listener = GameObject::Create("ears")->AddComponent<AudioListener>();
    (void)listener;
    auto* s = Source(Tone(440, 1));
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->maxDistance = 11;
    s->transform()->SetPosition({6, 0, 0});
    // The listener is at the origin, so the distance is 6 and the gain is (11 - 6) / (11 - 1) =
    // 0.5.
    EXPECT_NEAR(s->DistanceGain(), 0.5f, 1e-5f);
    s->transform()->SetPosition({20, 0, 0});
    EXPECT_FLOAT_EQ(s->DistanceGain(), 0);
    s->spatialBlend = 0.5f;
    // Still beyond the maximum distance: half of the unattenuated gain 1 plus half of the distance
    // gain 0.
    EXPECT_FLOAT_EQ(s->DistanceGain(), 0.5f);
}

} // namespace

#include "engine/audio/Synth.h"

namespace {

TEST(SynthTest, RendersTheSweepAndTheEnvelope) {
    Engine::SynthPatch p;
    p.name = "sweep";
    Engine::SynthVoice v;
    v.wave = Engine::Waveform::Sine;
    v.startHz = 200;
    v.endHz = 800;
    v.duration = 1;
    v.attack = 0.1f;
    v.decay = 0.1f;
    v.sustain = 0.5f;
    v.release = 0.2f;
    p.voices.push_back(v);
    auto clip = Engine::Synth::Render(p);
    EXPECT_NEAR(clip->length(), 1.0f, 0.01f);
    // Halfway up the 0.1 s attack. The next check, at 0.5 s, is past attack and decay and reads
    // the sustain level.
    EXPECT_FLOAT_EQ(Engine::Synth::Envelope(v, 0.05f), 0.5f);
    EXPECT_FLOAT_EQ(Engine::Synth::Envelope(v, 0.5f), 0.5f);
    // The release lies inside the duration, from 0.8 s to 1.0 s. At 0.9 s half of it is over, so
    // the sustain of 0.5 has fallen to 0.25.
    EXPECT_NEAR(Engine::Synth::Envelope(v, 0.9f), 0.25f, 1e-5f);
    // Zero crossings rise with the sweep: early tenth slower than the late tenth.
    auto crossings = [&](size_t from, size_t to) {
        int c = 0;
        for (size_t i = from + 1; i < to; ++i)
            c += (clip->samples[i - 1] < 0) != (clip->samples[i] < 0);
        return c;
    };
    // Both windows span 4800 samples, so their counts compare directly as frequencies. The first
    // window starts after the first 4800 samples, where the envelope is still rising.
    int early = crossings(4800, 9600), late = crossings(38400, 43200);
    EXPECT_GT(late, early * 2);
}

} // namespace

namespace {

TEST_F(AudioTest, PlayingAgainKeepsTheSourcePlayingAndUnderItsControl) {
    auto* s = Source(Tone(440, 1));
    s->Play();
    // Lets the mixer take up the first play, so the restart has a running voice to replace.
    AudioDevice::MixNull(256);
    s->Play(); // restart: the old voice's stop must not end the new play
    AudioDevice::MixNull(256);
    EXPECT_TRUE(s->isPlaying());
    s->volume = 0;
    Loop::Step(1 / 60.f); // pushes the new volume
    // Throws away the audio mixed at the old volume, so only the muted blocks are measured.
    AudioDevice::TakeCapture();
    AudioDevice::MixNull(4800);
    EXPECT_LT(Rms(AudioDevice::TakeCapture(), 512), 1e-3f);
}

// A 16-bit file's clip keeps the file's samples as they are (half the memory of floats) and
// reads back exactly what the float reader gives, so it mixes to the same output.
TEST(AudioClipTest, SixteenBitFilesAreKeptAsTheyAreAndReadTheSame) {
    TempFolder dir;
    // Eight values are four stereo frames. They include both full-scale ends and -1/32768, one
    // step of a 16-bit sample.
    const std::vector<float> wave{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, -0.000030517578125f, 0.75f};
    std::string error;
    ASSERT_TRUE(Wav::Write(dir / "tone.wav", wave.data(), wave.size() / 2, 2, 48000, error)) << error;
    WavData read;
    ASSERT_TRUE(Wav::Read(dir / "tone.wav", read, error)) << error;
    AudioClipPtr clip = Wav::LoadClip(dir / "tone.wav", "tone", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_FALSE(clip->streamed()) << "short files are read whole";
    ASSERT_EQ(clip->pcm16.size(), read.samples.size());
    EXPECT_EQ(clip->frames(), 4);
    EXPECT_EQ(clip->channels, 2);
    // Compared with what Wav::Read returns, not with `wave`, so rounding when the file is written
    // does not matter. The match must be exact.
    for (size_t i = 0; i < read.samples.size(); ++i)
        EXPECT_EQ(clip->Sample(i), read.samples[i]) << i;
    AudioClipPtr made = AudioClip::Create("made", 48000, 1, {0.1f, -0.2f});
    EXPECT_EQ(made->sampleCount(), 2u);
    // -0.2 has no exact 16-bit form, so equality holds only while the clip keeps floats.
    EXPECT_EQ(made->Sample(1), -0.2f) << "made clips stay floats";
}

// A long 16-bit clip (a theme) plays from the file's pages: the same samples as the float
// reader gives, also after the pages it played were dropped, and none of them copied.
TEST(AudioClipTest, LongSixteenBitFilesStreamTheSameSamples) {
    TempFolder dir;
    std::vector<float> wave(2 * 300000); // 1.2 MB of 16-bit stereo
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = std::sin(static_cast<float>(i) * 0.001f) * ((i & 1) ? 0.5f : -0.75f);
    std::string error;
    ASSERT_TRUE(Wav::Write(dir / "theme.wav", wave.data(), wave.size() / 2, 2, 48000, error)) << error;
    WavData read;
    ASSERT_TRUE(Wav::Read(dir / "theme.wav", read, error)) << error;
    AudioClipPtr clip = Wav::LoadClip(dir / "theme.wav", "theme", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->streamed());
    // A streamed clip leaves both sample vectors empty; Sample() and sampleCount() must work
    // without them.
    EXPECT_TRUE(clip->pcm16.empty());
    EXPECT_TRUE(clip->samples.empty());
    ASSERT_EQ(clip->sampleCount(), read.samples.size());
    EXPECT_EQ(clip->frames(), 300000);
    for (int pass = 0; pass < 2; ++pass) {
        // Counting mismatches gives one check per pass instead of 600000. The second pass reads
        // again what was dropped after the first.
        size_t differ = 0;
        for (size_t i = 0; i < read.samples.size(); ++i)
            differ += clip->Sample(i) != read.samples[i];
        EXPECT_EQ(differ, 0u) << "pass " << pass;
        Loop::StepFrames(61); // the played pages are dropped once a second
    }
}

} // namespace
