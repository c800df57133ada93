/*
 * Keeps one shared audio manager that runs the music sources and lends out pooled sources for
 * sound effects. Awake claims the shared instance and sets up the sound bank, then Start routes
 * the music and schedules it. Music changes fade through musicFadeVolume, which is pushed to both
 * music sources together. Effects borrow a source from one of three pools, and sourceEffectMap
 * remembers which effect last took each source, which is what the concurrency limits and stopping
 * by effect rely on.
 */
#include "audio/AudioManager.h"

#include "audio/Sounds.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace Belmaro {

Engine::Ref<AudioManager> AudioManager::Instance;

void AudioManager::Awake() {
    // A second manager destroys its object and returns here, before it can replace the sound bank
    // or add a listener.
    if (Instance && Instance.get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = Engine::Ref<AudioManager>(this);
    // Only a root object is marked to survive scene loads; a parented manager lives as long as its
    // parent.
    if (!transform()->parent()) Engine::Scenes::DontDestroyOnLoad(gameObject());
    Engine::Transform* holder = transform()->Find("AUDIO_SOURCES");
    if (!holder) holder = Engine::GameObject::Create("AUDIO_SOURCES", transform())->transform();
    sourcesGO = Engine::Ref<Engine::GameObject>(holder->gameObject());
    if (!GetComponent<Engine::AudioListener>()) gameObject()->AddComponent<Engine::AudioListener>();
    SoundEffect::SeedRandom(Engine::Random::Seed());
    if (sfx) {
        The.Sounds = sfx;
        sfx->BuildMixer();
        sfx->EnableEffects();
        sfx->InstallCues();
    }
    // Short device blocks keep the hits tight; phones with their own mixers take shorter ones.
    Engine::AudioSettings::SetDspBufferSize(
        Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer ? 256 : 512);
}

void AudioManager::OnEnable() {
    // May find no camera yet; Update looks again while the reference is empty.
    cam = Engine::Ref<Engine::Camera>(Engine::Camera::main());
}

void AudioManager::Start() {
    for (Engine::Ref<Engine::AudioSource>* slot : {&music, &music2}) {
        if (!*slot) *slot = Engine::Ref<Engine::AudioSource>(GetComponent<Engine::AudioSource>());
        Engine::AudioSource* s = slot->get();
        if (!s) continue;
        defaultMusicVolume = s->volume;
        // A music volume above zero gives way to the source's own volume when they differ by more
        // than 0.01: 1.0 against a source at 0.6 becomes 0.6. Zero is left alone, so muted music
        // stays muted.
        if (musicVolume > 0 && std::fabs(musicVolume - defaultMusicVolume) > 0.01f)
            musicVolume = defaultMusicVolume;
        s->volume = FinalMusicVolume();
        // The themes' balance is the bank's: each plays through its own group.
        if (sfx) s->outputAudioMixerGroup = slot == &music ? sfx->MainThemeGroup() : sfx->BossThemeGroup();
        // Starts slightly ahead on the audio clock instead of at once, leaving the mixer time to
        // prepare the clip.
        s->PlayScheduled(Engine::AudioSettings::dspTime() + 0.15);
    }
}

void AudioManager::Update() {
    if (!cam) cam = Engine::Ref<Engine::Camera>(Engine::Camera::main());
    // The listener sits on this object, so moving it to the camera makes 3D sounds be heard from
    // there. Only the position is copied, not the rotation.
    if (cam) transform()->SetPosition(cam->transform()->position());
}

void AudioManager::OnDestroy() {
    // A duplicate destroyed by Awake also ends up here and must not clear the surviving instance.
    if (Instance.get() == this) Instance = nullptr;
}

void AudioManager::OnSoundStateChanged(bool state) {
    // Sources already playing keep their volume; the new one is applied when FromPool next hands a
    // source out.
    soundVolume = state ? 1.0f : 0.0f;
}

void AudioManager::OnMusicStateChanged(bool state) {
    musicVolume = state ? 1.0f : 0.0f;
    // A 0.01 s fade is below a frame: the new volume holds from the next mixed block.
    UpdateMusicVolume();
}

bool AudioManager::MusicEnabled() const {
    return std::fabs(musicVolume) > 1e-6f;
}
bool AudioManager::SoundsEnabled() const {
    return std::fabs(soundVolume) > 1e-6f;
}
bool AudioManager::IsMusicMuted() const {
    return std::fabs(musicVolume) <= 1e-6f;
}

void AudioManager::UpdateMusicVolume() {
    if (music) music->volume = FinalMusicVolume();
    if (music2) music2->volume = FinalMusicVolume();
}

// Source and clip are taken by value because the coroutine outlives the call that started it. With
// duration 2 and fade 0.5 the music fades for 0.5 s, stays silent for 1.5 s, swaps the clip at
// about 2 s and is back at full volume near 2.5 s.
Engine::Coroutine AudioManager::MusicChange(Engine::Ref<Engine::AudioSource> source, float duration,
                                            float fade, Engine::AudioClipPtr clip) {
    // Fade out, wait, swap the clip, fade back in: all on real time.
    float start = musicFadeVolume;
    for (float t = 0; t < fade; t += Engine::Time::unscaledDeltaTime) {
        musicFadeVolume = start * (1 - t / fade);
        UpdateMusicVolume();
        co_await Engine::NextFrame();
    }
    // The loop stops short of silence: with a fade of 1 s and 0.3 s frames, its last step is t =
    // 0.9, a tenth of the starting level.
    musicFadeVolume = 0;
    UpdateMusicVolume();
    co_await Engine::WaitForSecondsRealtime(std::max(0.0f, duration - fade));
    // The source may have been destroyed during the waits, so it is checked again after them.
    if (!source) co_return;
    source->clip = clip;
    for (float t = 0; t < fade; t += Engine::Time::unscaledDeltaTime) {
        musicFadeVolume = t / fade;
        UpdateMusicVolume();
        // Playback starts on the first step, while the fade volume is still 0.
        if (t == 0 && source) source->Play();
        co_await Engine::NextFrame();
    }
    musicFadeVolume = 1;
    UpdateMusicVolume();
    // With a fade of 0 neither loop runs, so this is what starts the new clip.
    if (source && !source->isPlaying()) source->Play();
}

void AudioManager::ChangeMusic(float duration, float fade, const Engine::AudioClipPtr& clip) {
    for (Engine::Ref<Engine::AudioSource>* slot : {&music, &music2})
        if (Engine::AudioSource* s = slot->get(); s && s->clip != clip)
            musicChanges_.push_back(StartCoroutine(MusicChange(*slot, duration, fade, clip)));
}

// A limit of 0 means unlimited. A source counts only if it was last lent to this effect, is still
// in a pool and is playing.
bool AudioManager::IsBelowConcurrentLimit(const SoundEffect* effect) const {
    if (!effect || effect->maxConcurrentSounds == 0) return true;
    int playing = 0;
    for (auto& [src, fx] : sourceEffectMap)
        if (fx == effect && src) {
            for (auto* pool : {&audioSources, &timeAudioSources, &audioSources3D})
                for (auto& r : *pool)
                    if (r.get() == src && r->isPlaying()) ++playing;
        }
    return playing < effect->maxConcurrentSounds;
}

// An idle source of this effect wins at once; otherwise the one furthest into its clip is taken,
// so of 0.4, 1.2 and 0.9 s the second is chosen. Null if the effect holds no source.
Engine::AudioSource* AudioManager::GetOldestSource(const SoundEffect* effect) const {
    Engine::AudioSource* oldest = nullptr;
    for (auto* pool : {&audioSources, &timeAudioSources, &audioSources3D})
        for (auto& r : *pool) {
            Engine::AudioSource* s = r.get();
            if (!s) continue;
            auto it = sourceEffectMap.find(s);
            if (it == sourceEffectMap.end() || it->second != effect) continue;
            if (!s->isPlaying()) return s;
            if (!oldest || s->time() > oldest->time()) oldest = s;
        }
    return oldest;
}

void AudioManager::StopAllSourcesOfEffect(const SoundEffect* effect) {
    for (auto* pool : {&audioSources, &timeAudioSources, &audioSources3D})
        for (auto& r : *pool)
            if (Engine::AudioSource* s = r.get()) {
                auto it = sourceEffectMap.find(s);
                if (it != sourceEffectMap.end() && it->second == effect && s->isPlaying()) s->Stop();
            }
}

// A source is free when it isn't playing, so the caller must start the returned one before asking
// again, or the same source may be handed out twice.
Engine::AudioSource* AudioManager::FromPool(std::vector<Engine::Ref<Engine::AudioSource>>& pool,
                                            const SoundEffect* effect, bool is3D) {
    // At its limit, a RestartOldest effect gets back one of its own sources instead of a further
    // one.
    if (effect && effect->concurrentLimit == SoundEffect::ConcurrentLimit::RestartOldest &&
        !IsBelowConcurrentLimit(effect))
        return GetOldestSource(effect);
    // Drops references to destroyed sources first, since the search below dereferences every
    // entry.
    std::erase_if(pool, [](const Engine::Ref<Engine::AudioSource>& r) { return !r; });
    Engine::AudioSource* found = nullptr;
    for (auto& r : pool)
        if (!r->isPlaying()) {
            found = r.get();
            break;
        }
    if (!found) {
        if (is3D) {
            // Each 3D source gets its own child object so it can be positioned separately; flat
            // sources share one holder.
            auto* go = Engine::GameObject::Create("Source", transform());
            found = go->AddComponent<Engine::AudioSource>();
            found->spatialBlend = 1;
        } else {
            Engine::GameObject* holder = sourcesGO ? sourcesGO.get() : gameObject();
            found = holder->AddComponent<Engine::AudioSource>();
        }
        pool.emplace_back(found);
    }
    found->volume = soundVolume;
    // Overwrites the previous borrower, so a reused source counts toward one effect only.
    sourceEffectMap[found] = effect;
    return found;
}

Engine::AudioSource* AudioManager::GetFreeAudioSource(const SoundEffect* e) {
    return FromPool(audioSources, e, false);
}
Engine::AudioSource* AudioManager::GetFreeAudioSource3D(const SoundEffect* e) {
    return FromPool(audioSources3D, e, true);
}
Engine::AudioSource* AudioManager::GetFreeTimeAudioSource(const SoundEffect* e) {
    return FromPool(timeAudioSources, e, false);
}

} // namespace Belmaro
