// The game's own sound at work: the sound bank's mixer graph (music bus, music with its low-pass,
// high-pass and pitch, the two theme groups, the effects group with its low-pass), both themes
// looping, and N effect voices drawn from the shipped clips on the effects group, restarted as
// they end, while a finisher dip sweeps the music's cut-off, level and pitch and the effects'
// cut-off (fresh coefficients every block). Mixed in 512-frame blocks at 48 kHz through the
// master's limiter; each iteration mixes one second of audio, and `percent_of_real_time` is the
// wall time of that second in per cent: the part of one core the audio thread needs.
#include "audio/Sounds.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "sound/SoundBank.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr int kRate = 48000;
constexpr int kBlock = 512;

void BM_GameSound(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    World::Reset();
    AudioMixer::Reset();
    AudioDevice::OpenNull(kRate);
    Scenes::CreateScene("bench");
    Belmaro::Sounds& bank = SoundContent::Bank();
    bank.BuildMixer();
    if (!SoundContent::MainTheme() || !bank.hitPunch) {
        state.SkipWithError("no generated sounds: build the 'sounds' target");
        return;
    }
    AudioMixer::SetFloat(Belmaro::Sounds::BossThemeVol, -5); // both themes audible: the crossfade's middle
    for (auto [clip, group] : {std::pair{SoundContent::MainTheme(), bank.MainThemeGroup()},
                               std::pair{SoundContent::BossTheme(), bank.BossThemeGroup()}}) {
        auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
        music->clip = clip;
        music->loop = true;
        music->outputAudioMixerGroup = group;
        music->Play();
    }
    // The effect voices: every clip of the bank in turn, looped so the count holds.
    std::vector<AudioClipPtr> clips;
    for (const auto& e : Belmaro::Sounds::Entries())
        if (const auto& fx = bank.*e.effect)
            for (const auto& c : fx->clips)
                clips.push_back(c);
    for (int i = 0; i < voices; ++i) {
        auto* source = GameObject::Create("Voice" + std::to_string(i))->AddComponent<AudioSource>();
        source->clip = clips[static_cast<size_t>(i * 7) % clips.size()];
        source->loop = true;
        source->pitch = 0.95f + 0.02f * static_cast<float>(i % 5);
        source->volume = 0.3f;
        source->outputAudioMixerGroup = bank.EffectsGroup();
        source->Play();
    }
    AudioDevice::MixNull(kBlock);
    if (AudioDevice::VoicesInUse() != voices + 2)
        state.SkipWithError(("voices started: " + std::to_string(AudioDevice::VoicesInUse())).c_str());

    float phase = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) {
            phase += 0.02f;
            const float dip = 0.5f + 0.5f * std::sin(phase);
            AudioMixer::SetFloat(Belmaro::Sounds::MusicCutoff, 200 * std::pow(47.5f, dip));
            AudioMixer::SetFloat(Belmaro::Sounds::MusicVolume, -9 + 4.5f * dip);
            AudioMixer::SetFloat(Belmaro::Sounds::MusicPitch, 0.85f + 0.15f * dip);
            AudioMixer::SetFloat(Belmaro::Sounds::SfxCutoff, 5000 + 17000 * dip);
            AudioDevice::MixNull(std::min(kBlock, kRate - done));
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0)
        state.counters["percent_of_real_time"] = 100.0 * wall / static_cast<double>(state.iterations());
    World::Reset();
    AudioDevice::MixNull(kBlock);
    AudioDevice::Close();
    AudioMixer::Reset();
}

BENCHMARK(BM_GameSound)->ArgName("voices")->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace
