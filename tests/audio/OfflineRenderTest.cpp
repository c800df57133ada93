// A scripted fight rendered offline through the game's own bank and mixer: music from the start,
// a punch, a shout, then a finisher whose dip ducks the music. The mix must have each where it
// belongs (energy in its window), never clip, and the music must come back after the dip.
#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "platform/FreshEngine.h"
#include "sound/SoundBank.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace Engine;

namespace {

class OfflineRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        AudioDevice::OpenNull();
        AudioMixer::Reset();
        Scenes::CreateScene("render");
        GameObject::Create("Camera")->AddComponent<Camera>();
        manager = SoundContent::BuildAudioManager();
        ASSERT_TRUE(SoundContent::MainTheme()) << "no sounds in " << SoundContent::SoundFolder();
        AudioDevice::SetCapture(true);
    }
    void TearDown() override {
        AudioDevice::SetCapture(false);
        World::Reset();
        Tweening::Tweens::Clear();
    }
    // Runs frames until `seconds`, calling the script's steps at their times.
    std::vector<float> Render(float seconds, std::map<int, std::function<void()>> script) {
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 0; f < frames; ++f) {
            if (auto it = script.find(f); it != script.end()) it->second();
            Loop::Step(1 / 60.f);
        }
        return AudioDevice::TakeCapture();
    }
    // RMS in dBFS of [from, to) seconds of the stereo capture.
    static double Level(const std::vector<float>& mix, double from, double to) {
        const size_t a = static_cast<size_t>(from * 48000) * 2,
                     b = std::min(mix.size(), static_cast<size_t>(to * 48000) * 2);
        double sum = 0;
        for (size_t i = a; i < b; ++i)
            sum += static_cast<double>(mix[i]) * mix[i];
        return 10 * std::log10(std::max(1e-12, sum / static_cast<double>(std::max<size_t>(1, b - a))));
    }
    // The same over 1 kHz (the left channel through a high-pass): what a low-pass dip takes away.
    static std::vector<float> Treble(const std::vector<float>& mix) {
        const double w = 2 * 3.14159265358979 * 1000 / 48000, cw = std::cos(w),
                     alpha = std::sin(w) / (2 * 0.7071);
        const double a0 = 1 + alpha, b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, a1 = -2 * cw / a0,
                     a2 = (1 - alpha) / a0;
        std::vector<float> out(mix.size(), 0.0f);
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < mix.size(); i += 2) {
            double x = mix[i], y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            out[i] = out[i + 1] = static_cast<float>(y);
        }
        return out;
    }
    Belmaro::AudioManager* manager = nullptr;
};

int Frame(double seconds) {
    return static_cast<int>(seconds * 60);
}

TEST_F(OfflineRenderTest, HitsShoutsAndMusicSoundWhereExpectedAndTheFinisherDucksTheMusic) {
    Belmaro::Sounds& bank = SoundContent::Bank();
    std::vector<float> mix = Render(9.0f, {
                                              {Frame(3.0), [&] { bank.playHitSfx(0, false); }},
                                              {Frame(4.5), [&] { bank.playShout(1); }},
                                              {Frame(6.0), [&] { bank.FinisherSeq(0.05f, 3); }},
                                          });
    ASSERT_GE(mix.size(), static_cast<size_t>(8.9 * 48000 * 2));

    // Nothing clips: the peak stays under full scale and no run of samples sits at it.
    float peak = 0;
    int atFullScale = 0;
    double dc = 0;
    for (float s : mix) {
        peak = std::max(peak, std::fabs(s));
        atFullScale += std::fabs(s) >= 0.999f;
        dc += s;
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_EQ(atFullScale, 0);
    EXPECT_LT(std::fabs(dc / static_cast<double>(mix.size())), 0.002);

    const double music = Level(mix, 1.0, 2.9);
    EXPECT_GT(music, -35) << "the main theme plays from the start";
    EXPECT_LT(Level(mix, 0.0, 0.1), music - 10) << "the music starts on the audio clock, not at once";
    EXPECT_GT(Level(mix, 3.0, 3.15), music + 6) << "the punch lands";
    EXPECT_GT(Level(mix, 4.55, 5.0), music + 3) << "the shout is heard";
    // The finisher's dip: 4.5 dB down and low-passed to 200 Hz within 0.05 s, back over two to
    // three seconds; the low-pass takes the music's upper bands almost away.
    const std::vector<float> treble = Treble(mix);
    const double trebleBefore = Level(treble, 1.0, 2.9);
    EXPECT_LT(Level(treble, 6.06, 6.16), trebleBefore - 10) << "the music ducks during the finisher";
    EXPECT_LT(Level(mix, 6.06, 6.16), music - 2) << "and is quieter";
    EXPECT_GT(Level(mix, 6.06, 6.3), -80) << "ducked, not stopped";
    EXPECT_NEAR(Level(treble, 8.9 - 0.8, 8.9), trebleBefore, 4.5) << "and comes back";
    EXPECT_NEAR(Level(mix, 8.9 - 0.8, 8.9), music, 4.5);
}

TEST_F(OfflineRenderTest, MusicAndSoundSwitchesSilenceTheirPart) {
    Belmaro::Sounds& bank = SoundContent::Bank();
    std::vector<float> mix = Render(4.0f, {
                                              {Frame(1.0), [&] { manager->OnMusicStateChanged(false); }},
                                              {Frame(2.0), [&] { bank.playHitSfx(2, false); }},
                                              {Frame(2.5), [&] { manager->OnSoundStateChanged(false); }},
                                              {Frame(3.0), [&] { bank.playHitSfx(2, false); }},
                                          });
    EXPECT_GT(Level(mix, 0.3, 0.95), -35);
    EXPECT_LT(Level(mix, 1.1, 1.9), -90) << "music off is silent";
    EXPECT_GT(Level(mix, 2.0, 2.2), -30) << "effects still play with the music off";
    EXPECT_LT(Level(mix, 3.0, 3.5), -90) << "sounds off: the hit plays at volume 0";
}

TEST_F(OfflineRenderTest, TheBossThemeTakesOverAndHandsBack) {
    Belmaro::Sounds& bank = SoundContent::Bank();
    // Effects off, so only the themes are measured.
    manager->OnSoundStateChanged(false);
    std::vector<float> mix = Render(8.0f, {
                                              {Frame(1.0), [&] { bank.BossThemeIn(); }},
                                              {Frame(4.5), [&] { bank.BossThemeOut(); }},
                                          });
    // The boss theme is the one heard after the crossfade: it is heard at all only then.
    EXPECT_GT(Level(mix, 3.0, 4.4), -35);
    EXPECT_GT(Level(mix, 6.5, 8.0), -35);
    float bossVol = 0;
    AudioMixer::GetFloat(Belmaro::Sounds::BossThemeVol, bossVol);
    EXPECT_NEAR(bossVol, -80, 0.01f);
}

} // namespace
