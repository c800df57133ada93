#include "engine/audio/Audio.h"
#include "engine/audio/AudioQuiet.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

namespace Engine {

namespace {

constexpr int kMaxGroups = 32;
constexpr int kBlock = 256;

// ---- Commands from the main thread to the mixer (single producer, single consumer) ----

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

class CommandQueue {
public:
    bool Push(const Command& c) {
        size_t h = head_.load(std::memory_order_relaxed);
        size_t next = (h + 1) % buf_.size();
        if (next == tail_.load(std::memory_order_acquire)) return false; // full
        buf_[h] = c;
        head_.store(next, std::memory_order_release);
        return true;
    }
    bool Pop(Command& c) {
        size_t t = tail_.load(std::memory_order_relaxed);
        if (t == head_.load(std::memory_order_acquire)) return false;
        c = buf_[t];
        tail_.store((t + 1) % buf_.size(), std::memory_order_release);
        return true;
    }

private:
    std::array<Command, 4096> buf_;
    std::atomic<size_t> head_{0}, tail_{0};
};

// ---- Mixer state, owned by whichever thread renders ----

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

struct Engine {
    CommandQueue queue;
    std::array<VoiceDsp, AudioDevice::MaxVoices> voices;
    std::array<VoiceShared, AudioDevice::MaxVoices> shared;
    std::array<GroupDsp, kMaxGroups> groups;
    std::atomic<uint64_t> mixedFrames{0};
    int sampleRate = 48000;
    int bufferFrames = 512;
    SDL_AudioDeviceID device = 0;
    bool open = false;
    // Null device.
    bool capture = false;
    std::vector<float> captured;
    std::function<void(const float*, int)> tap;
    double pendingFrames = 0;
    int hookId = 0;

    Engine() { groups[0].used = true; }

    void Apply(const Command& c) {
        switch (c.type) {
        case Command::Start: {
            VoiceDsp& v = voices[static_cast<size_t>(c.voice)];
            v = VoiceDsp{};
            v.clip = c.clip;
            v.loop = c.loop;
            v.rate = c.rate;
            v.gainL = v.targetL = c.gainL;
            v.gainR = v.targetR = c.gainR;
            v.group = c.group;
            v.startFrame = c.startFrame;
            v.gen = c.gen;
            v.active = true;
            break;
        }
        case Command::Stop:
            if (voices[static_cast<size_t>(c.voice)].gen == c.gen) Finish(c.voice);
            break;
        case Command::Params: {
            VoiceDsp& v = voices[static_cast<size_t>(c.voice)];
            if (v.gen != c.gen) break;
            v.targetL = c.gainL;
            v.targetR = c.gainR;
            v.rate = c.rate;
            v.loop = c.loop;
            break;
        }
        case Command::Pause:
        case Command::Resume:
            if (voices[static_cast<size_t>(c.voice)].gen == c.gen)
                voices[static_cast<size_t>(c.voice)].paused = c.type == Command::Pause;
            break;
        case Command::GroupParam: {
            GroupDsp& g = groups[static_cast<size_t>(c.group)];
            g.used = true;
            switch (static_cast<MixerParam>(c.param)) {
            case MixerParam::VolumeDb:
                g.volumeDb = c.value;
                break;
            case MixerParam::LowpassHz:
                g.lowpassHz = c.value;
                break;
            case MixerParam::HighpassHz:
                g.highpassHz = c.value;
                break;
            case MixerParam::Pitch:
                g.pitch = c.value;
                break;
            }
            break;
        }
        case Command::GroupParent:
            groups[static_cast<size_t>(c.group)].used = true;
            groups[static_cast<size_t>(c.group)].parent = c.value >= 0 ? static_cast<int>(c.value) : -1;
            break;
        }
    }

    void Finish(int i) {
        VoiceDsp& v = voices[static_cast<size_t>(i)];
        v.active = false;
        // A voice slot may already belong to a newer play: only that play's owner may be told it ended.
        VoiceShared& sh = shared[static_cast<size_t>(i)];
        if (sh.gen.load(std::memory_order_acquire) == v.gen)
            sh.active.store(false, std::memory_order_release);
    }

    float GroupPitch(int g) const {
        float p = 1;
        for (int i = g; i >= 0; i = groups[static_cast<size_t>(i)].parent)
            p *= groups[static_cast<size_t>(i)].pitch;
        return p;
    }

    void RenderBlock(float* out, int frames) {
        uint64_t base = mixedFrames.load(std::memory_order_relaxed);
        for (auto& g : groups)
            if (g.used) std::fill(g.buf, g.buf + frames * 2, 0.0f);
        for (size_t vi = 0; vi < voices.size(); ++vi) {
            VoiceDsp& v = voices[vi];
            if (!v.active || v.paused || !v.clip) continue;
            int offset = 0;
            if (!v.started) {
                if (v.startFrame >= base + static_cast<uint64_t>(frames)) continue;
                offset = v.startFrame > base ? static_cast<int>(v.startFrame - base) : 0;
                v.started = true;
            }
            const AudioClip& c = *v.clip;
            int n = c.frames();
            if (n == 0) {
                Finish(static_cast<int>(vi));
                continue;
            }
            double step = static_cast<double>(v.rate) * GroupPitch(v.group) * c.sampleRate / sampleRate;
            float* dst = groups[static_cast<size_t>(std::clamp(v.group, 0, kMaxGroups - 1))].buf;
            float dl = (v.targetL - v.gainL) / frames, dr = (v.targetR - v.gainR) / frames;
            for (int f = offset; f < frames; ++f) {
                if (v.pos >= n) {
                    if (!v.loop) {
                        Finish(static_cast<int>(vi));
                        break;
                    }
                    v.pos = std::fmod(v.pos, static_cast<double>(n));
                }
                int i0 = static_cast<int>(v.pos);
                int i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
                float t = static_cast<float>(v.pos - i0);
                float l, r;
                if (c.channels == 1) {
                    l = r =
                        c.Sample(static_cast<size_t>(i0)) * (1 - t) + c.Sample(static_cast<size_t>(i1)) * t;
                } else {
                    l = c.Sample(static_cast<size_t>(i0) * 2) * (1 - t) +
                        c.Sample(static_cast<size_t>(i1) * 2) * t;
                    r = c.Sample(static_cast<size_t>(i0) * 2 + 1) * (1 - t) +
                        c.Sample(static_cast<size_t>(i1) * 2 + 1) * t;
                }
                v.gainL += dl;
                v.gainR += dr;
                dst[f * 2] += l * v.gainL;
                dst[f * 2 + 1] += r * v.gainR;
                v.pos += step;
            }
            v.gainL = v.targetL;
            v.gainR = v.targetR;
            shared[vi].position.store(v.pos / c.sampleRate, std::memory_order_relaxed);
        }
        // Groups from the leaves up: children were created after their parents.
        for (int gi = kMaxGroups - 1; gi >= 0; --gi) {
            GroupDsp& g = groups[static_cast<size_t>(gi)];
            if (!g.used) continue;
            float target = g.volumeDb <= -80.0f ? 0.0f : std::pow(10.0f, g.volumeDb / 20.0f);
            bool lp = g.lowpassHz<sampleRate * 0.45f, hp = g.highpassHz> 15.0f;
            if (lp && g.lp.designedFor != g.lowpassHz)
                g.lp.Design(true, g.lowpassHz, static_cast<float>(sampleRate));
            if (hp && g.hp.designedFor != g.highpassHz)
                g.hp.Design(false, g.highpassHz, static_cast<float>(sampleRate));
            float dg = (target - g.gain) / frames;
            for (int f = 0; f < frames; ++f) {
                g.gain += dg;
                for (int ch = 0; ch < 2; ++ch) {
                    float x = g.buf[f * 2 + ch];
                    if (lp) x = g.lp.Process(ch, x);
                    if (hp) x = g.hp.Process(ch, x);
                    g.buf[f * 2 + ch] = x * g.gain;
                }
            }
            g.gain = target;
            float* into =
                gi == 0 ? out : (g.parent >= 0 ? groups[static_cast<size_t>(g.parent)].buf : groups[0].buf);
            if (gi == 0) {
                std::copy(g.buf, g.buf + frames * 2, out);
            } else {
                for (int s = 0; s < frames * 2; ++s)
                    into[s] += g.buf[s];
            }
        }
        Limit(out, frames);
        mixedFrames.store(base + static_cast<uint64_t>(frames), std::memory_order_release);
    }

    // The master's peak limiter: instant attack, 120 ms release, so a pile of loud effects on
    // top of the music is turned down instead of clipped at full scale.
    float limitEnv = 0;
    static constexpr float kLimit = 0.944f; // -0.5 dBFS
    void Limit(float* out, int frames) {
        const float release = std::exp(-1.0f / (0.12f * static_cast<float>(sampleRate)));
        for (int f = 0; f < frames; ++f) {
            float peak = std::max(std::fabs(out[f * 2]), std::fabs(out[f * 2 + 1]));
            limitEnv = std::max(peak, limitEnv * release);
            if (limitEnv > kLimit) {
                float g = kLimit / limitEnv;
                out[f * 2] *= g;
                out[f * 2 + 1] *= g;
            }
            out[f * 2] = std::clamp(out[f * 2], -1.0f, 1.0f);
            out[f * 2 + 1] = std::clamp(out[f * 2 + 1], -1.0f, 1.0f);
        }
    }

    void Render(float* out, int frames) {
        Command c;
        while (frames > 0) {
            while (queue.Pop(c))
                Apply(c);
            int n = std::min(frames, kBlock);
            RenderBlock(out, n);
            out += n * 2;
            frames -= n;
        }
    }
};

Engine& E() {
    static Engine* e = new Engine(); // never destroyed: the device thread may outlive statics
    return *e;
}

void Send(const Command& c) {
    if (!E().queue.Push(c)) Debug::LogWarning("Audio command queue is full; a sound change was dropped");
}

void SdlCallback(void*, Uint8* stream, int len) {
    E().Render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2));
}

void EnsureDevice() {
    if (!E().open) AudioDevice::OpenNull();
}

// ---- Main-thread view of the mixer and the voices ----

struct GroupInfo {
    std::unique_ptr<AudioMixerGroup> group;
};
struct ParamInfo {
    int group;
    MixerParam kind;
    float initial;
    float value;
};
struct MainSide {
    std::vector<GroupInfo> groups;
    std::map<std::string, ParamInfo> params;
    struct Slot {
        bool used = false;
        uint32_t gen = 0;
        int priority = 128;
    };
    std::array<Slot, AudioDevice::MaxVoices> slots;
    AudioListener* listener = nullptr;
    std::vector<AudioClipPtr> clips;
    std::mutex clipLock; // clips may be made by a loading step; the mixer never takes it
    MainSide() { Reset(); }
    void Reset() {
        groups.clear();
        params.clear();
        auto master = std::make_unique<AudioMixerGroup>();
        master->name = "Master";
        groups.push_back({std::move(master)});
    }
};
MainSide& M() {
    static MainSide m;
    return m;
}

bool SlotAlive(int v, uint32_t gen) {
    if (v < 0) return false;
    auto& s = E().shared[static_cast<size_t>(v)];
    return s.gen.load(std::memory_order_acquire) == gen && s.active.load(std::memory_order_acquire);
}

int AllocVoice(int priority, uint32_t& genOut) {
    auto& slots = M().slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].used && !SlotAlive(static_cast<int>(i), slots[i].gen)) slots[i].used = false;
    }
    int pick = -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].used) {
            pick = static_cast<int>(i);
            break;
        }
    if (pick < 0) {
        // Steal the least important voice, if it matters less than this one.
        int worst = -1;
        for (size_t i = 0; i < slots.size(); ++i)
            if (worst < 0 || slots[i].priority > slots[static_cast<size_t>(worst)].priority)
                worst = static_cast<int>(i);
        if (worst < 0 || slots[static_cast<size_t>(worst)].priority <= priority) return -1;
        Command stop;
        stop.type = Command::Stop;
        stop.voice = worst;
        stop.gen = slots[static_cast<size_t>(worst)].gen;
        Send(stop);
        pick = worst;
    }
    auto& s = slots[static_cast<size_t>(pick)];
    s.used = true;
    s.gen += 1;
    s.priority = priority;
    genOut = s.gen;
    auto& sh = E().shared[static_cast<size_t>(pick)];
    sh.gen.store(s.gen, std::memory_order_release);
    sh.active.store(true, std::memory_order_release);
    sh.position.store(0);
    return pick;
}

} // namespace

// ---- Clips ----

AudioClipPtr AudioClip::Create(std::string name, int sampleRate, int channels, std::vector<float> samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    c->channels = std::clamp(channels, 1, 2);
    c->samples = std::move(samples);
    std::lock_guard<std::mutex> lock(M().clipLock);
    M().clips.push_back(c);
    return c;
}

AudioClipPtr AudioClip::Create16(std::string name, int sampleRate, int channels,
                                 std::vector<int16_t> samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    c->channels = std::clamp(channels, 1, 2);
    c->pcm16 = std::move(samples);
    std::lock_guard<std::mutex> lock(M().clipLock);
    M().clips.push_back(c);
    return c;
}

// ---- Mixer ----

AudioMixerGroup* AudioMixer::Master() {
    return M().groups[0].group.get();
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    if (AudioMixerGroup* g = FindGroup(name)) return g;
    if (static_cast<int>(M().groups.size()) >= kMaxGroups) {
        Debug::LogError("AudioMixer: too many groups");
        return Master();
    }
    auto g = std::make_unique<AudioMixerGroup>();
    g->name = name;
    g->parent_ = parent ? parent : Master();
    g->index_ = static_cast<int>(M().groups.size());
    AudioMixerGroup* raw = g.get();
    M().groups.push_back({std::move(g)});
    Command c;
    c.type = Command::GroupParent;
    c.group = raw->index_;
    c.value = static_cast<float>(raw->parent_->index_);
    Send(c);
    return raw;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) {
    for (auto& g : M().groups)
        if (g.group->name == name) return g.group.get();
    return nullptr;
}

void AudioMixer::Expose(const std::string& parameter, AudioMixerGroup* group, MixerParam kind,
                        float initial) {
    int gi = group ? group->index() : 0;
    M().params[parameter] = {gi, kind, initial, initial};
    SetFloat(parameter, initial);
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = M().params.find(parameter);
    if (it == M().params.end()) return false;
    it->second.value = value;
    Command c;
    c.type = Command::GroupParam;
    c.group = it->second.group;
    c.param = static_cast<int>(it->second.kind);
    c.value = value;
    Send(c);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) {
    auto it = M().params.find(parameter);
    if (it == M().params.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
    auto it = M().params.find(parameter);
    return it != M().params.end() && SetFloat(parameter, it->second.initial);
}

void AudioMixer::Reset() {
    for (auto& [name, p] : M().params) {
        Command c;
        c.type = Command::GroupParam;
        c.group = p.group;
        c.param = static_cast<int>(p.kind);
        c.value = p.kind == MixerParam::VolumeDb     ? 0.0f
                  : p.kind == MixerParam::LowpassHz  ? 22000.0f
                  : p.kind == MixerParam::HighpassHz ? 10.0f
                                                     : 1.0f;
        Send(c);
    }
    M().Reset();
}

// ---- Listener ----

AudioListener* AudioListener::main() {
    return M().listener;
}
void AudioListener::OnEnable() {
    M().listener = this;
}
void AudioListener::OnDisable() {
    if (M().listener == this) M().listener = nullptr;
}

// ---- Sources ----

AudioSource::~AudioSource() {
    if (voice_ >= 0) Stop();
}

float AudioSource::DistanceGain() const {
    if (spatialBlend <= 0) return 1.0f;
    AudioListener* l = AudioListener::main();
    if (!l) return 1.0f;
    float d = Vector3::Distance(transform()->position(), l->transform()->position());
    float g;
    if (rolloffMode == AudioRolloff::Linear) {
        g = d <= minDistance   ? 1.0f
            : d >= maxDistance ? 0.0f
                               : 1.0f - (d - minDistance) / (maxDistance - minDistance);
    } else {
        g = d <= minDistance ? 1.0f : minDistance / d;
        if (d >= maxDistance) g = 0;
    }
    return 1.0f + (g - 1.0f) * std::clamp(spatialBlend, 0.0f, 1.0f);
}

int AudioSource::StartVoice(const AudioClipPtr& c, float vol, uint64_t startFrame, bool looped) {
    EnsureDevice();
    uint32_t gen = 0;
    int v = AllocVoice(priority, gen);
    if (v < 0) return -1;
    Command cmd;
    cmd.type = Command::Start;
    cmd.voice = v;
    cmd.gen = gen;
    cmd.clip = c.get();
    cmd.startFrame = startFrame;
    float g = mute ? 0.0f : vol * DistanceGain();
    float pan = std::clamp(panStereo, -1.0f, 1.0f);
    cmd.gainL = g * std::min(1.0f, 1.0f - pan);
    cmd.gainR = g * std::min(1.0f, 1.0f + pan);
    cmd.rate = std::max(0.0f, pitch);
    cmd.loop = looped;
    cmd.group = outputAudioMixerGroup ? outputAudioMixerGroup->index() : 0;
    Send(cmd);
    if (v == voice_) voiceGeneration_ = gen;
    return v;
}

void AudioSource::Play() {
    PlayScheduled(AudioSettings::dspTime());
}

void AudioSource::PlayDelayed(float seconds) {
    PlayScheduled(AudioSettings::dspTime() + std::max(0.0f, seconds));
}

void AudioSource::PlayScheduled(double dspTime) {
    if (!clip) return;
    Stop();
    paused_ = false;
    uint64_t frame = static_cast<uint64_t>(std::max(0.0, dspTime) * AudioSettings::outputSampleRate());
    uint32_t gen = 0;
    int v = StartVoice(clip, volume, frame, loop);
    if (v >= 0) gen = E().shared[static_cast<size_t>(v)].gen.load();
    voice_ = v;
    voiceGeneration_ = gen;
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    int v = StartVoice(c, volume * volumeScale, E().mixedFrames.load(), false);
    if (v >= 0) oneShots_.emplace_back(v, E().shared[static_cast<size_t>(v)].gen.load());
}

void AudioSource::Stop() {
    if (voice_ >= 0) {
        Command c;
        c.type = Command::Stop;
        c.voice = voice_;
        c.gen = voiceGeneration_;
        Send(c);
        auto& sh = E().shared[static_cast<size_t>(voice_)];
        if (sh.gen.load() == voiceGeneration_) sh.active.store(false);
    }
    voice_ = -1;
    paused_ = false;
}

void AudioSource::Pause() {
    if (voice_ < 0 || paused_) return;
    Command c;
    c.type = Command::Pause;
    c.voice = voice_;
    c.gen = voiceGeneration_;
    Send(c);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (voice_ < 0 || !paused_) return;
    Command c;
    c.type = Command::Resume;
    c.voice = voice_;
    c.gen = voiceGeneration_;
    Send(c);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && SlotAlive(voice_, voiceGeneration_);
}

float AudioSource::time() const {
    if (!SlotAlive(voice_, voiceGeneration_)) return 0;
    return static_cast<float>(E().shared[static_cast<size_t>(voice_)].position.load());
}

void AudioSource::PushParams(int voice, float vol) {
    Command c;
    c.type = Command::Params;
    c.voice = voice;
    c.gen = E().shared[static_cast<size_t>(voice)].gen.load();
    float g = mute ? 0.0f : vol * DistanceGain();
    float pan = std::clamp(panStereo, -1.0f, 1.0f);
    c.gainL = g * std::min(1.0f, 1.0f - pan);
    c.gainR = g * std::min(1.0f, 1.0f + pan);
    c.rate = std::max(0.0f, pitch);
    c.loop = loop;
    Send(c);
}

void AudioSource::LateUpdate() {
    // Volume, pitch and 3D position follow the component every frame.
    if (SlotAlive(voice_, voiceGeneration_)) PushParams(voice_, volume);
    std::erase_if(oneShots_, [](auto& p) { return !SlotAlive(p.first, p.second); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    for (auto& [v, g] : oneShots_) {
        Command c;
        c.type = Command::Stop;
        c.voice = v;
        c.gen = g;
        Send(c);
    }
    oneShots_.clear();
}

void AudioSource::OnDestroy() {
    Stop();
}

// ---- Settings and devices ----

double AudioSettings::dspTime() {
    return static_cast<double>(E().mixedFrames.load(std::memory_order_acquire)) / E().sampleRate;
}
int AudioSettings::outputSampleRate() {
    return E().sampleRate;
}
int AudioSettings::bufferSize() {
    return E().bufferFrames;
}

void AudioSettings::SetDspBufferSize(int frames) {
    frames = std::clamp(frames, 64, 8192);
    if (E().bufferFrames == frames) return;
#ifdef __EMSCRIPTEN__
    // The page keeps the buffer it opened with: Web Audio pulls from the page's one thread, and
    // a device closed under its script processor would be called after it went.
    if (AudioDevice::IsSdl()) return;
#endif
    if (AudioDevice::IsSdl()) {
        // The device is reopened: voices keep their state, the mixer lives on its own.
        int rate = E().sampleRate;
        SDL_CloseAudioDevice(E().device);
        E().device = 0;
        E().open = false;
        AudioDevice::OpenSdl(rate, frames);
    } else {
        E().bufferFrames = frames;
    }
}

namespace AudioDevice {

bool OpenSdl(int sampleRate, int bufferFrames) {
    Close();
    QuietSystemAudioErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("No audio device (") + SDL_GetError() + "): the game runs silent.");
        OpenNull(sampleRate);
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = SdlCallback;
    E().device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!E().device) {
        Debug::Log(std::string("No audio device (") + SDL_GetError() + "): the game runs silent.");
        OpenNull(sampleRate);
        return false;
    }
    E().sampleRate = have.freq;
    E().bufferFrames = have.samples;
    E().open = true;
    SDL_PauseAudioDevice(E().device, 0);
    return true;
}

void OpenNull(int sampleRate) {
    Close();
    E().sampleRate = sampleRate;
    E().bufferFrames = 512;
    E().open = true;
    E().pendingFrames = 0;
    // Headless, the mixer keeps time with the frames.
    E().hookId = Loop::AddHook(FramePhase::EndOfFrame, [] {
        E().pendingFrames += static_cast<double>(Time::unscaledDeltaTime) * E().sampleRate;
        int n = static_cast<int>(E().pendingFrames);
        E().pendingFrames -= n;
        if (n > 0) MixNull(n);
    });
}

void Close() {
    if (E().device) {
        SDL_CloseAudioDevice(E().device);
        E().device = 0;
    }
    if (E().hookId) {
        Loop::RemoveHook(E().hookId);
        E().hookId = 0;
    }
    E().open = false;
}

bool IsSdl() {
    return E().device != 0;
}

void MixNull(int frames) {
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    E().Render(buf.data(), frames);
    if (E().capture) E().captured.insert(E().captured.end(), buf.begin(), buf.end());
    if (E().tap) E().tap(buf.data(), frames);
}

void SetTap(std::function<void(const float* stereo, int frames)> tap) {
    E().tap = std::move(tap);
}

void SetCapture(bool on) {
    E().capture = on;
    E().captured.clear();
}

std::vector<float> TakeCapture() {
    std::vector<float> out;
    out.swap(E().captured);
    return out;
}

int VoicesInUse() {
    int n = 0;
    for (size_t i = 0; i < M().slots.size(); ++i)
        if (M().slots[i].used && SlotAlive(static_cast<int>(i), M().slots[i].gen)) ++n;
    return n;
}

} // namespace AudioDevice

} // namespace Engine
