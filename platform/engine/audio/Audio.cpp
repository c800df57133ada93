// The game thread's side of audio: clips, the mixer's groups and exposed parameters, the
// listener, and the sources with the voice slots they play on. Everything reaches the mixer
// as commands (AudioMixing.h).
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixing.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace Engine {

using namespace Mixing;

namespace {

// ---- Main-thread view of the mixer and the voices ----

struct GroupInfo {
    // Held by pointer so the AudioMixerGroup addresses handed to callers stay valid when the
    // vector grows.
    std::unique_ptr<AudioMixerGroup> group;
};
// `value` is the last value set from this side, so GetFloat can answer without asking the mixer.
struct ParamInfo {
    int group;
    MixerParam kind;
    float value;
};
// A group's place in `groups` is also its index in the mixer's own array, so entries are only
// appended, or dropped together by Reset.
struct MainSide {
    std::vector<GroupInfo> groups;
    std::map<std::string, ParamInfo> params;
    // `gen` counts the plays this slot has had and tells an old owner from the present one. `used`
    // may lag: a voice that ends in the mixer leaves it set until the next AllocVoice.
    struct Slot {
        bool used = false;
        uint32_t gen = 0;
        int priority = 128;
    };
    std::array<Slot, AudioDevice::MaxVoices> slots;
    AudioListener* listener = nullptr;
    // Start commands carry raw clip pointers, so these references keep the samples alive while a
    // voice reads them.
    std::vector<AudioClipPtr> clips;
    std::mutex clipLock; // clips may be made by a loading step; the mixer never takes it
    MainSide() { Reset(); }
    // Leaves slots, listener and clips alone. Master goes back in at once because index 0 must
    // exist for AudioMixer::Master and for sources without a group.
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

// True while the play that was given `gen` still owns slot `v`. A stolen or reused slot has a
// newer generation, so its former owner gets false, as does a source with no voice (-1).
bool SlotAlive(int v, uint32_t gen) {
    if (v < 0) return false;
    auto& s = TheMixer().shared[static_cast<size_t>(v)];
    return s.gen.load(std::memory_order_acquire) == gen && s.active.load(std::memory_order_acquire);
}

// Finds a slot for a new play, or returns -1. Slots whose voice has ended are reclaimed first,
// then the first free one is taken, and only a full pool leads to stealing.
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
        // A higher number matters less, and a tie is refused: a request of 100 takes a slot of
        // 128, but a request of 128 against 128 gets -1.
        if (worst < 0 || slots[static_cast<size_t>(worst)].priority <= priority) return -1;
        Command stop;
        stop.type = Command::Stop;
        stop.voice = worst;
        // The stop carries the old generation and is queued before the new Start, so it ends only
        // the play being replaced.
        stop.gen = slots[static_cast<size_t>(worst)].gen;
        Send(stop);
        pick = worst;
    }
    auto& s = slots[static_cast<size_t>(pick)];
    s.used = true;
    // From here on, commands and queries that hold the previous generation no longer match this
    // slot.
    s.gen += 1;
    s.priority = priority;
    genOut = s.gen;
    auto& sh = TheMixer().shared[static_cast<size_t>(pick)];
    // The slot is marked alive here rather than by the mixer, so isPlaying is true right after
    // Play and the slot isn't handed out again before the Start command is applied.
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
    // Only the registry needs the lock; the clip itself isn't visible to others yet.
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
    // Taken after the move, as it points into the clip's own vector; pcm16 must not be resized or
    // replaced afterwards.
    c->pcm_ = c->pcm16.data();
    c->pcmCount_ = c->pcm16.size();
    std::lock_guard<std::mutex> lock(M().clipLock);
    M().clips.push_back(c);
    return c;
}

AudioClipPtr AudioClip::CreateStreamed(std::string name, int sampleRate, int channels, const int16_t* samples,
                                       size_t count, std::shared_ptr<const void> source) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    c->channels = std::clamp(channels, 1, 2);
    c->pcm_ = samples;
    // `count` is in samples over both channels, not frames: one second of 48000 Hz stereo is
    // 96000.
    c->pcmCount_ = count;
    c->source_ = std::move(source);
    std::lock_guard<std::mutex> lock(M().clipLock);
    M().clips.push_back(c);
    return c;
}

// ---- Mixer ----

AudioMixerGroup* AudioMixer::Master() {
    return M().groups[0].group.get();
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    // Names are unique: asking again returns the existing group, and the `parent` argument is then
    // ignored.
    if (AudioMixerGroup* g = FindGroup(name)) return g;
    if (static_cast<int>(M().groups.size()) >= kMaxGroups) {
        Debug::LogError("AudioMixer: too many groups");
        return Master();
    }
    auto g = std::make_unique<AudioMixerGroup>();
    g->name = name;
    g->parent_ = parent ? parent : Master();
    // The parent already exists, so a child's index is higher than its parent's. RenderBlock
    // depends on this when it mixes from the last group down to the first.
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
    // No group means Master. The entry is stored before SetFloat, which looks it up by name;
    // exposing a name again replaces its target.
    int gi = group ? group->index() : 0;
    M().params[parameter] = {gi, kind, initial};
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

// Sends neutral values while the table still says which groups were changed, then drops the table.
// The AudioMixerGroup objects are destroyed with it, so pointers from AddGroup must not be used
// past this call.
void AudioMixer::Reset() {
    for (auto& [name, p] : M().params) {
        Command c;
        c.type = Command::GroupParam;
        c.group = p.group;
        c.param = static_cast<int>(p.kind);
        // These switch the processing off in RenderBlock: at 48000 Hz the low-pass is skipped from
        // 21600 Hz up, and the high-pass at 15 Hz or below.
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
// The listener enabled last wins.
void AudioListener::OnEnable() {
    M().listener = this;
}
void AudioListener::OnDisable() {
    // A listener that was already replaced must not clear its successor. With none left,
    // DistanceGain returns 1.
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
        // With distances 1 and 500, a source 250.5 away gets 1 - 249.5 / 499 = 0.5. The division
        // is reached only when maxDistance exceeds minDistance, so equal distances don't divide by
        // zero.
        g = d <= minDistance   ? 1.0f
            : d >= maxDistance ? 0.0f
                               : 1.0f - (d - minDistance) / (maxDistance - minDistance);
    } else {
        // Falls as minDistance / d: with minDistance 1, a distance of 4 gives 0.25. From
        // maxDistance on it is cut to silence.
        g = d <= minDistance ? 1.0f : minDistance / d;
        if (d >= maxDistance) g = 0;
    }
    // Blends between no attenuation and the full one: a gain of 0.5 at spatialBlend 0.5 gives
    // 0.75.
    return 1.0f + (g - 1.0f) * std::clamp(spatialBlend, 0.0f, 1.0f);
}

// Takes a slot and queues the Start command; returns the slot, or -1 when the pool is full of
// voices at least as important.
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
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and the centre leaves
    // both at full gain.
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

// Restarts this source's one voice. Stop comes first so that its own slot is free for AllocVoice,
// even with the pool full.
void AudioSource::PlayScheduled(double dspTime) {
    if (!clip) return;
    Stop();
    paused_ = false;
    // The start is given as a frame on the mixer's clock: 0.5 s at 48000 Hz is frame 24000. A
    // frame already mixed starts in the next block.
    uint64_t frame = static_cast<uint64_t>(std::max(0.0, dspTime) * AudioSettings::outputSampleRate());
    uint32_t gen = 0;
    int v = StartVoice(clip, volume, frame, loop);
    if (v >= 0) gen = TheMixer().shared[static_cast<size_t>(v)].gen.load();
    voice_ = v;
    voiceGeneration_ = gen;
}

void AudioSource::Stop() {
    if (voice_ >= 0) {
        Command c;
        c.type = Command::Stop;
        c.voice = voice_;
        c.gen = voiceGeneration_;
        Send(c);
        auto& sh = TheMixer().shared[static_cast<size_t>(voice_)];
        // Frees the slot at once instead of waiting for the mixer. The generation check keeps a
        // source whose voice was stolen from silencing the new owner.
        if (sh.gen.load() == voiceGeneration_) sh.active.store(false);
    }
    // Forgetting the voice makes repeated calls harmless, as OnDisable, OnDestroy and the
    // destructor may each come here.
    voice_ = -1;
    paused_ = false;
}

void AudioSource::Pause() {
    // A paused voice stays active, so it keeps its slot and its position.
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
    // Also true for a scheduled play that has not yet reached its start frame.
    return !paused_ && SlotAlive(voice_, voiceGeneration_);
}

float AudioSource::time() const {
    if (!SlotAlive(voice_, voiceGeneration_)) return 0;
    // The mixer stores this once per block, in seconds of the clip, so it moves in steps.
    return static_cast<float>(TheMixer().shared[static_cast<size_t>(voice_)].position.load());
}

void AudioSource::PushParams(int voice, float vol) {
    Command c;
    c.type = Command::Params;
    c.voice = voice;
    // LateUpdate has just checked that the slot is still this source's, so the current generation
    // is its own.
    c.gen = TheMixer().shared[static_cast<size_t>(voice)].gen.load();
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
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

// The voice slots are the game thread's.
int AudioDevice::VoicesInUse() {
    int n = 0;
    for (size_t i = 0; i < M().slots.size(); ++i)
        if (M().slots[i].used && SlotAlive(static_cast<int>(i), M().slots[i].gen)) ++n;
    return n;
}

} // namespace Engine
