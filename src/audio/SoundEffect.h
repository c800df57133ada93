#pragma once
// A sound as data: clips with the rules for choosing among them, volume, pitch, delay,
// a rate limit and a concurrency limit. Played on the audio manager's pooled sources.
#include "audio/SoundSettings3D.h"
#include "engine/audio/Audio.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Belmaro {

class SoundEffect {
public:
    enum class Mode { Random = 0, RandomNonLast = 1, SequentialAutoReset = 2 };
    enum class ConcurrentLimit { None = 0, DontPlay = 1, RestartOldest = 2 };

    std::string name;
    float volume = 1;
    float minDelay = 0;
    ConcurrentLimit concurrentLimit = ConcurrentLimit::None;
    int maxConcurrentSounds = 1;
    float sequentialResetTime = 1;
    Mode mode = Mode::Random;
    std::vector<Engine::AudioClipPtr> clips;
    Engine::AudioMixerGroup* mixerAttach = nullptr;
    bool looping = false;
    bool pitchRange = false;
    float pitch = 1;
    Engine::Vector2 pitchSlider{1, 1};
    bool playDelayed = false;
    Engine::Vector2 playDelayedSlider{1, 1};
    int priority = 128;
    std::shared_ptr<SoundSettings3D> soundSettings3D;

    // The source used, or none when nothing was played.
    Engine::AudioSource* Play(float volumeMultiplier = 1, Engine::AudioSource* definedSource = nullptr);
    Engine::AudioSource* Play(int index, float volumeMultiplier, Engine::AudioSource* definedSource);
    Engine::AudioSource* Play3D(Engine::Vector3 position, float volumeMultiplier = 1,
                                Engine::AudioSource* definedSource = nullptr);
    void StopAll();
    // As when the asset is loaded.
    void OnEnable() { lastPlayTime = 0; }

    int LastIndex() const { return lastIndex; }

    // Clip, pitch and delay choices draw from a stream of their own, so what plays never changes
    // the game's random sequence: a seeded run repeats with any sounds, or none.
    static void SeedRandom(uint64_t seed);

private:
    int ChooseIndex();
    float Pitch() const;
    int lastIndex = -1;
    float nextResetTime = 0;
    float lastPlayTime = 0;
};

using SoundEffectPtr = std::shared_ptr<SoundEffect>;

// Effects that play together, each by its own rules.
struct SoundGroup {
    std::vector<SoundEffectPtr> soundEffects;
    float volume = 1;
    void Play();
    void Play3D(Engine::Vector3 position);

    // Groups that animation events name (AnimationSound).
    static void Register(const std::string& name, std::shared_ptr<SoundGroup> group);
    static SoundGroup* Find(std::string_view name);
};

} // namespace Belmaro
