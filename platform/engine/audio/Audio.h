#pragma once
// Audio: clips of float samples, pooled voices played by AudioSource components, a listener,
// mixer groups with exposed parameters applied as real signal processing (level in dB,
// low-pass and high-pass cut-offs in Hz, pitch), and the audio clock.
//
// The mixer runs on the audio device's thread (SDL) or, headless, on the main thread into a
// buffer. The main thread talks to it only through a lock-free command queue and atomics.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    std::string name;
    int sampleRate = 48000;
    int channels = 1;
    // Interleaved samples: made ones as floats, ones read from 16-bit files as they are there
    // (half the memory; the themes alone are 22 MB as floats), the other vector empty.
    std::vector<float> samples;
    std::vector<int16_t> pcm16;

    size_t sampleCount() const { return pcm_ ? pcmCount_ : samples.size(); }
    // In [-1, 1]; a 16-bit sample v is v / 32768, as the file reader gives it.
    float Sample(size_t i) const { return pcm_ ? pcm_[i] * (1.0f / 32768.0f) : samples[i]; }
    // Played from a file's pages (long clips, Wav::LoadClip) rather than from pcm16.
    bool streamed() const { return static_cast<bool>(source_); }
    int frames() const { return channels > 0 ? static_cast<int>(sampleCount()) / channels : 0; }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }

    // Clips live for the process: voices on the audio thread read them without locks.
    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples);
    static std::shared_ptr<AudioClip> Create16(std::string name, int sampleRate, int channels,
                                               std::vector<int16_t> samples);
    // 16-bit samples that live elsewhere (a file's mapping), kept alive by `source`.
    static std::shared_ptr<AudioClip> CreateStreamed(std::string name, int sampleRate, int channels,
                                                     const int16_t* samples, size_t count,
                                                     std::shared_ptr<const void> source);

private:
    const int16_t* pcm_ = nullptr; // pcm16's samples or a streamed clip's
    size_t pcmCount_ = 0;
    std::shared_ptr<const void> source_;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioMixerGroup {
public:
    std::string name;
    AudioMixerGroup* parent() const { return parent_; }
    int index() const { return index_; }

private:
    friend class AudioMixer;
    AudioMixerGroup* parent_ = nullptr;
    int index_ = 0;
};

enum class MixerParam { VolumeDb, LowpassHz, HighpassHz, Pitch };

// The one mixer: a tree of groups under "Master", and parameters exposed by name.
class AudioMixer {
public:
    static AudioMixerGroup* Master();
    static AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    static AudioMixerGroup* FindGroup(const std::string& name);
    static void Expose(const std::string& parameter, AudioMixerGroup* group, MixerParam kind, float initial);
    static bool SetFloat(const std::string& parameter, float value);
    static bool GetFloat(const std::string& parameter, float& value);
    static void Reset(); // only the Master group, no parameters (tests)
};

class AudioListener : public Component {
public:
    static AudioListener* main();
    void OnEnable() override;
    void OnDisable() override;
};

enum class AudioRolloff { Linear, Logarithmic };

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    int priority = 128;     // 0 highest; low priority voices are taken first when the pool is full
    float spatialBlend = 0; // 0: 2D, 1: 3D
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloffMode = AudioRolloff::Linear;
    float panStereo = 0;
    bool ignoreListenerPause = false;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    void Play();
    void PlayDelayed(float seconds);
    void PlayScheduled(double dspTime);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    float time() const; // seconds into the clip

    // The gain and pan the 3D settings give for the listener now.
    float DistanceGain() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    ~AudioSource() override;

private:
    int StartVoice(const AudioClipPtr& c, float vol, uint64_t startFrame, bool looped);
    void PushParams(int voice, float vol);
    int voice_ = -1;
    uint32_t voiceGeneration_ = 0;
    bool paused_ = false;
};

struct AudioSettings {
    static double dspTime(); // seconds of audio mixed so far
    static int outputSampleRate();
    static int bufferSize(); // frames per device callback
    // Reopens the device with another callback size, the rest of its configuration unchanged.
    static void SetDspBufferSize(int frames);
};

// The device: SDL's on its own thread, or the null device that mixes in the main loop.
namespace AudioDevice {
bool OpenSdl(int sampleRate = 48000, int bufferFrames = 512);
void OpenNull(int sampleRate = 48000);
void Close();
bool IsSdl();
// Null device: mixes `frames` now; keeps the output when capture is on (tests).
void MixNull(int frames);
void SetCapture(bool on);
std::vector<float> TakeCapture(); // interleaved stereo
// Null device: every mixed block is also handed to `tap` (the offline render); none to stop.
void SetTap(std::function<void(const float* stereo, int frames)> tap);
int VoicesInUse();
constexpr int MaxVoices = 64;
} // namespace AudioDevice

} // namespace Engine
