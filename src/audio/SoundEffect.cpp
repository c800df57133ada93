/*
 * Turns a sound effect's data into a playing source. Play and Play3D pass the same gates (clips
 * present, minimum delay, concurrency limit), then choose a clip, take the caller's source or a
 * pooled one, set it up and start it. The last index, last play time and reset time carry over
 * from one play to the next and steer both the gates and the clip choice. Groups pass a play on to
 * their effects and can be looked up by name.
 */
#include "audio/SoundEffect.h"

#include "audio/AudioManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <map>

namespace Belmaro {

namespace {
// Real time, so rate limits and sequence resets keep their pace while the game's time is scaled.
float Now() {
    return Engine::Time::unscaledTime;
}

uint64_t soundRandom = 0x9E3779B97F4A7C15ull;
uint32_t NextRandom() {
    // splitmix64
    uint64_t z = (soundRandom += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}
// The upper bound is excluded: (0, 3) gives 0, 1 or 2. An empty range returns the lower bound
// without drawing.
int RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return minInclusive + static_cast<int>(NextRandom() % static_cast<uint32_t>(maxExclusive - minInclusive));
}
// The shift leaves 24 bits, 0 to 16777215, which a float holds exactly, so the fraction can reach
// both 0 and 1 and both bounds can come up.
float RandomRange(float minInclusive, float maxInclusive) {
    return minInclusive +
           (maxInclusive - minInclusive) * (static_cast<float>(NextRandom() >> 8) / 16777215.0f);
}
} // namespace

void SoundEffect::SeedRandom(uint64_t seed) {
    soundRandom = seed ^ 0xA5A5A5A55A5A5A5Aull;
}

float SoundEffect::Pitch() const {
    if (pitchRange) return RandomRange(pitchSlider.x, pitchSlider.y);
    return std::clamp(pitch, -3.0f, 3.0f);
}

// Needs at least one clip; both callers return early on an empty list. It reads lastIndex but
// leaves storing the new one to them.
int SoundEffect::ChooseIndex() {
    int count = static_cast<int>(clips.size());
    // Drawn in every mode, so a sequential effect advances the random stream too, although its
    // index is replaced below.
    int index = RandomRange(0, count);
    if (mode == Mode::SequentialAutoReset) {
        // Steps on while plays follow closely, and starts over after a pause of
        // sequentialResetTime. With three clips and a reset time of 1, plays at 0, 0.4, 0.8 and
        // 1.2 give 0, 1, 2 and 2: the end is held, not wrapped, and each play pushes the reset
        // further out.
        if (Now() >= nextResetTime) {
            lastIndex = -1;
            index = 0;
        } else {
            index = lastIndex + 1;
        }
        nextResetTime = Now() + sequentialResetTime;
        index = std::min(index, count - 1);
    }
    // Draws again until the clip differs from the last. The count check is essential: with a
    // single clip the loop would never end.
    if (mode == Mode::RandomNonLast && count >= 2)
        while (index == lastIndex)
            index = RandomRange(0, count);
    return index;
}

Engine::AudioSource* SoundEffect::Play(float volumeMultiplier, Engine::AudioSource* definedSource) {
    if (clips.empty()) {
        Engine::Debug::LogWarning("Trying to play sound effect " + name + ", but no clips are assigned");
        return nullptr;
    }
    return Play(ChooseIndex(), volumeMultiplier, definedSource);
}

Engine::AudioSource* SoundEffect::Play(int index, float volumeMultiplier,
                                       Engine::AudioSource* definedSource) {
    if (clips.empty()) {
        Engine::Debug::LogWarning("Trying to play sound effect " + name + ", but no clips are assigned");
        return nullptr;
    }
    if (Now() < lastPlayTime + minDelay) return nullptr;
    lastPlayTime = Now();
    AudioManager* manager = AudioManager::Instance.get();
    if (concurrentLimit == ConcurrentLimit::DontPlay && manager && !manager->IsBelowConcurrentLimit(this))
        return nullptr;
    // An index out of range plays the nearest clip: of three clips, 7 gives the last and -1 the
    // first.
    index = std::clamp(index, 0, static_cast<int>(clips.size()) - 1);
    lastIndex = index;
    Engine::AudioSource* source = definedSource;
    if (!source) {
        if (!manager) return nullptr; // nothing to play on
        source = manager->GetFreeAudioSource(this);
        if (!source) return nullptr;
        source->transform()->SetLocalPosition(Engine::Vector3::zero());
    }
    source->priority = priority;
    source->clip = clips[static_cast<size_t>(index)];
    // Three factors: 0.8 for the effect, 0.5 for the player's setting and 0.5 from the caller give
    // 0.2. With no manager the setting counts as 1.
    source->volume = volume * (manager ? manager->soundVolume : 1.0f) * volumeMultiplier;
    source->outputAudioMixerGroup = mixerAttach;
    source->loop = looping;
    source->pitch = Pitch();
    if (playDelayed) {
        source->PlayDelayed(RandomRange(playDelayedSlider.x, playDelayedSlider.y));
    } else {
        source->Play();
    }
    return source;
}

Engine::AudioSource* SoundEffect::Play3D(Engine::Vector3 position, float volumeMultiplier,
                                         Engine::AudioSource* definedSource) {
    if (clips.empty()) {
        Engine::Debug::LogWarning("Trying to play sound effect " + name + ", but no clips are assigned");
        return nullptr;
    }
    AudioManager* manager = AudioManager::Instance.get();
    if (Now() < lastPlayTime + minDelay) return nullptr;
    if (concurrentLimit == ConcurrentLimit::DontPlay && manager && !manager->IsBelowConcurrentLimit(this))
        return nullptr;
    lastPlayTime = Now();
    int index = ChooseIndex();
    lastIndex = index;
    Engine::AudioSource* source = definedSource;
    if (!source) {
        if (!manager) return nullptr;
        source = manager->GetFreeAudioSource3D(this);
        if (!source) return nullptr;
    }
    source->transform()->SetPosition(position);
    source->priority = priority;
    source->clip = clips[static_cast<size_t>(index)];
    source->volume = volume * (manager ? manager->soundVolume : 1.0f) * volumeMultiplier;
    source->pitch = Pitch();
    // Without settings of its own the effect gets the struct's defaults: linear rolloff between
    // distances 1 and 500.
    SoundSettings3D s = soundSettings3D ? *soundSettings3D : SoundSettings3D{};
    source->rolloffMode = s.volumeRolloff;
    source->minDistance = s.minDistance;
    source->maxDistance = s.maxDistance;
    source->spatialBlend = 1;
    source->outputAudioMixerGroup = mixerAttach;
    if (playDelayed) {
        source->PlayDelayed(RandomRange(playDelayedSlider.x, playDelayedSlider.y));
    } else {
        source->Play();
    }
    source->rolloffMode = Engine::AudioRolloff::Linear;
    return source;
}

void SoundEffect::StopAll() {
    if (AudioManager* m = AudioManager::Instance.get()) m->StopAllSourcesOfEffect(this);
}

void SoundGroup::Play() {
    for (auto& e : soundEffects)
        if (e) e->Play(volume, nullptr);
}

namespace {
// A local static exists from its first use, so registering during static initialisation works.
// std::less<> lets Find search by string_view without building a string.
std::map<std::string, std::shared_ptr<SoundGroup>, std::less<>>& Groups() {
    static std::map<std::string, std::shared_ptr<SoundGroup>, std::less<>> groups;
    return groups;
}
} // namespace

// A name registered again replaces its group, so a pointer from an earlier Find dangles if the
// registry was the last owner.
void SoundGroup::Register(const std::string& name, std::shared_ptr<SoundGroup> group) {
    Groups()[name] = std::move(group);
}

SoundGroup* SoundGroup::Find(std::string_view name) {
    auto it = Groups().find(name);
    return it == Groups().end() ? nullptr : it->second.get();
}

void SoundGroup::Play3D(Engine::Vector3 position) {
    for (auto& e : soundEffects)
        if (e) e->Play3D(position, volume, nullptr);
}

} // namespace Belmaro
