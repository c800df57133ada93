// The mixer at work: looping voices spread over four mixer groups, each group low-passed,
// high-passed and at its own level, mixed in device-sized blocks of 512 frames at 48 kHz while
// one group's cut-off sweeps (new filter coefficients every block, as a tweened parameter
// gives). Each iteration mixes one second of audio; `percent_of_real_time` is the wall time
// that second took, in per cent of a second: the part of one core the audio thread needs.
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr int kRate = 48000;
constexpr int kBlock = 512;

AudioClipPtr Loop(float hz, Waveform wave) {
    SynthPatch patch;
    patch.name = "bench_" + std::to_string(static_cast<int>(hz));
    SynthVoice v;
    v.wave = wave;
    v.startHz = v.endHz = hz;
    v.amplitude = 0.05f;
    v.duration = 1.0f;
    v.attack = v.decay = v.release = 0;
    v.sustain = 1;
    patch.voices.push_back(v);
    return Synth::Render(patch);
}

void BM_AudioMix(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    World::Reset();
    AudioMixer::Reset();
    AudioDevice::OpenNull(kRate);
    Scenes::CreateScene("bench");

    // Four groups under Master, every one with its filters in the signal path.
    std::vector<AudioMixerGroup*> groups;
    for (int g = 0; g < 4; ++g) {
        std::string name = "Group" + std::to_string(g);
        AudioMixerGroup* group = AudioMixer::AddGroup(name);
        AudioMixer::Expose(name + "Lowpass", group, MixerParam::LowpassHz, 1500.0f + 1500.0f * g);
        AudioMixer::Expose(name + "Highpass", group, MixerParam::HighpassHz, 60.0f + 40.0f * g);
        AudioMixer::Expose(name + "Volume", group, MixerParam::VolumeDb, -3.0f * g);
        groups.push_back(group);
    }
    const Waveform waves[] = {Waveform::Saw, Waveform::Square, Waveform::Triangle, Waveform::Sine};
    for (int i = 0; i < voices; ++i) {
        auto* source = GameObject::Create("Voice" + std::to_string(i))->AddComponent<AudioSource>();
        source->clip = Loop(110.0f * std::pow(2.0f, static_cast<float>(i % 24) / 12.0f), waves[i % 4]);
        source->loop = true;
        source->pitch = 1.0f + 0.01f * static_cast<float>(i % 5);
        source->panStereo = static_cast<float>(i % 7) / 3.0f - 1.0f;
        source->outputAudioMixerGroup = groups[static_cast<size_t>(i % 4)];
        source->Play();
    }
    AudioDevice::MixNull(kBlock); // the voices start
    if (AudioDevice::VoicesInUse() != voices) {
        state.SkipWithError(("voices started: " + std::to_string(AudioDevice::VoicesInUse())).c_str());
    }

    float sweep = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) {
            sweep += 0.01f;
            AudioMixer::SetFloat("Group0Lowpass", 300.0f * std::pow(20.0f, 0.5f + 0.5f * std::sin(sweep)));
            AudioDevice::MixNull(std::min(kBlock, kRate - done));
        }
    }
    // Wall time per second of audio mixed, in per cent.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0)
        state.counters["percent_of_real_time"] = 100.0 * wall / static_cast<double>(state.iterations());
    World::Reset();
    AudioDevice::MixNull(kBlock); // the mixer sees the stops before the next run's voices start
    AudioDevice::Close();
    AudioMixer::Reset();
}

BENCHMARK(BM_AudioMix)->ArgName("voices")->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace
