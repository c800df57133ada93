/*
 * Holds the shared state that sound effects need in order to play. SoundEffect finds the component
 * through the static Instance, asks IsBelowConcurrentLimit when its limit is DontPlay, then takes
 * a source from GetFreeAudioSource or GetFreeAudioSource3D and scales its volume by soundVolume.
 * It also copes with an empty Instance: it then plays on the caller's own source, or not at all.
 */
#pragma once
// The one owner of the pooled effect sources, the two music sources and the global sound and
// music switches. It lives for the whole run and follows the main camera.
#include "audio/SoundEffect.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

#include <map>
#include <vector>

namespace Engine {
class Camera;
class GameObject;
} // namespace Engine

namespace Belmaro {

class Sounds;

class AudioManager : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> music, music2;
    static Engine::Ref<AudioManager> Instance;
    Engine::Ref<Engine::GameObject> sourcesGO;
    std::vector<Engine::Ref<Engine::AudioSource>> audioSources;
    std::vector<Engine::Ref<Engine::AudioSource>> timeAudioSources;
    std::vector<Engine::Ref<Engine::AudioSource>> audioSources3D;
    // Raw pointers on both sides: an entry keeps neither the source nor the effect alive.
    std::map<const Engine::AudioSource*, const SoundEffect*> sourceEffectMap;
    float soundVolume = 1;
    float musicVolume = 1;
    float defaultMusicVolume = 1;
    float musicFadeVolume = 1;
    Engine::Ref<Engine::Camera> cam;
    Sounds* sfx = nullptr; // the sound bank, when the scene gives one

    // A product, so either factor at 0 silences the music; 0.5 with a fade of 0.5 gives 0.25.
    float FinalMusicVolume() const { return musicVolume * musicFadeVolume; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnSoundStateChanged(bool state);
    void OnMusicStateChanged(bool state);
    bool MusicEnabled() const;
    bool SoundsEnabled() const;
    bool IsMusicMuted() const;
    float GetSoundVolume() const { return soundVolume; }
    void UpdateMusicVolume();
    void ChangeMusic(float duration, float fade, const Engine::AudioClipPtr& clip);

    Engine::AudioSource* GetFreeAudioSource(const SoundEffect* effect);
    Engine::AudioSource* GetFreeAudioSource3D(const SoundEffect* effect);
    Engine::AudioSource* GetFreeTimeAudioSource(const SoundEffect* effect);
    bool IsBelowConcurrentLimit(const SoundEffect* effect) const;
    Engine::AudioSource* GetOldestSource(const SoundEffect* effect) const;
    void StopAllSourcesOfEffect(const SoundEffect* effect);

private:
    Engine::AudioSource* FromPool(std::vector<Engine::Ref<Engine::AudioSource>>& pool,
                                  const SoundEffect* effect, bool is3D);
    // Source and clip come by value because a coroutine outlives the call that starts it; a
    // reference could dangle after the first suspension.
    Engine::Coroutine MusicChange(Engine::Ref<Engine::AudioSource> source, float duration, float fade,
                                  Engine::AudioClipPtr clip);
    std::vector<Engine::CoroutineHandle> musicChanges_;
};

} // namespace Belmaro
