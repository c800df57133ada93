#pragma once
// The mixer as the rendering thread runs it (internal to audio/): the commands the game thread
// sends, the voices and groups rendered from them, each group's filters and level, and the
// master's limiter. Whichever thread renders (the audio device's, or the main one headless)
// owns this state; the game thread reaches it only through the command queue and the atomics
// (VoiceShared, mixedFrames).
#include "engine/audio/Audio.h"
#include "engine/audio/SpscQueue.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Engine::Mixing {

constexpr int kMaxGroups = 32;
constexpr int kBlock = 256;

struct Command {
    enum Type : uint8_t { Start, Stop, Params, Pause, Resume, GroupParam, GroupParent } type = Start;
    int voice = 0;
    uint32_t gen = 0;
    const AudioClip* clip = nullptr;
    uint64_t startFrame = 0;
    float gainL = 1, gainR = 1, rate = 1;
    bool loop = false;
    int group = 0;
    int param = 0;
    float value = 0;
};

struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1[2] = {0, 0}, z2[2] = {0, 0};
    float designedFor = -1;
    void Design(bool lowpass, float hz, float rate) {
        designedFor = hz;
        float w0 = 2.0f * Mathf::PI * std::clamp(hz, 10.0f, rate * 0.49f) / rate;
        float cw = std::cos(w0), alpha = std::sin(w0) / (2.0f * 0.7071f);
        float a0 = 1 + alpha;
        if (lowpass) {
            b0 = (1 - cw) / 2 / a0;
            b1 = (1 - cw) / a0;
            b2 = b0;
        } else {
            b0 = (1 + cw) / 2 / a0;
            b1 = -(1 + cw) / a0;
            b2 = b0;
        }
        a1 = -2 * cw / a0;
        a2 = (1 - alpha) / a0;
    }
    float Process(int ch, float x) {
        float y = b0 * x + z1[ch];
        z1[ch] = b1 * x - a1 * y + z2[ch];
        z2[ch] = b2 * x - a2 * y;
        return y;
    }
};

struct GroupDsp {
    bool used = false;
    int parent = -1;
    float volumeDb = 0, lowpassHz = 22000, highpassHz = 10, pitch = 1;
    float gain = 1; // smoothed
    Biquad lp, hp;
    float buf[kBlock * 2];
};

struct VoiceDsp {
    const AudioClip* clip = nullptr;
    double pos = 0;
    float rate = 1;
    float gainL = 0, gainR = 0, targetL = 0, targetR = 0;
    bool loop = false, active = false, paused = false, started = false;
    int group = 0;
    uint64_t startFrame = 0;
    uint32_t gen = 0;
};

struct VoiceShared {
    std::atomic<uint32_t> gen{0};
    std::atomic<bool> active{false};
    std::atomic<double> position{0}; // seconds into the clip
};

class Mixer {
public:
    SpscQueue<Command, 4096> queue;
    std::array<VoiceDsp, AudioDevice::MaxVoices> voices;
    std::array<VoiceShared, AudioDevice::MaxVoices> shared;
    std::array<GroupDsp, kMaxGroups> groups;
    std::atomic<uint64_t> mixedFrames{0};
    int sampleRate = 48000;

    Mixer() { groups[0].used = true; }
    // Applies the commands waiting, then mixes `frames` of interleaved stereo into `out`, a
    // block at a time.
    void Render(float* out, int frames);

private:
    void Apply(const Command& c);
    void Finish(int voice);
    float GroupPitch(int group) const;
    void RenderBlock(float* out, int frames);
    // The master's peak limiter: instant attack, 120 ms release, so a pile of loud effects on
    // top of the music is turned down instead of clipped at full scale.
    void Limit(float* out, int frames);
    float limitEnv = 0;
    static constexpr float kLimit = 0.944f; // -0.5 dBFS
};

// The process's mixer, never destroyed: the device thread may outlive statics.
Mixer& TheMixer();
// Game thread: queues a command for the mixer (a full queue drops it with a warning).
void Send(const Command& c);
// Game thread: opens the null device unless a device is open (AudioDevice.cpp).
void EnsureDevice();

} // namespace Engine::Mixing
