#pragma once
// The sound bank: every named effect of the game, the mixer graph whose exposed parameters the
// game drives, the mixer sequences (dips and sweeps around chains, finishers and shouts, the
// vault's muffled music, the crossfade between the two themes) and the effect pickers.
// `The.Sounds` is the bank the audio manager installed; it lives for the process.
#include "audio/SoundEffect.h"
#include "engine/audio/Audio.h"

#include <array>
#include <string>
#include <string_view>

namespace Belmaro {

class Sounds {
public:
    // The game's mixer: its output group (the engine's master).
    Engine::AudioMixerGroup* mixer = nullptr;

    SoundEffectPtr testSound, debugBeep;
    SoundEffectPtr chainAddCell, chainStart, chainEnd, chainRemoveCell;
    SoundEffectPtr chainSuccess, cellDown;
    SoundEffectPtr itemSpawn, itemFly, itemReachPlayer, itemReachAddon;
    SoundEffectPtr breakableBreak, breakablePreBreak;
    SoundEffectPtr finisherPowerUpMerge, finisherPowerUpCellAdd;
    SoundEffectPtr finisherHitAddon, hitPunch, hitKick, hitDefault;
    SoundEffectPtr combatWhooshDefault, combatWhooshPunch, combatWhooshKick;
    SoundEffectPtr hurtVoiceSfx, boneCrack;
    SoundEffectPtr runToNext;
    SoundEffectPtr voiceBossFight;
    SoundEffectPtr voDamn, voWow, voThatHurt, voNoWay, voYeah, voGetSmacked, voGetOut, voBrutal, voMarked,
        voOw, voNone;
    SoundEffectPtr damageLow, damageMedium, damageHigh;
    SoundEffectPtr textMajorDamage, textOverkill, textCritical;
    SoundEffectPtr textBossFight;
    SoundEffectPtr finisherChainLow, finisherChainMed, finisherChainHigh;
    SoundEffectPtr finisherInit;
    SoundEffectPtr uiWhoosh;
    SoundEffectPtr gameWonUiShow;
    SoundEffectPtr comboSfx;
    SoundEffectPtr heal;
    SoundEffectPtr uiUpgrade;
    SoundEffectPtr uiUpgradeNotEnough;
    SoundEffectPtr upgradeHealth, upgradeDamage, upgradeCoins;
    SoundEffectPtr coinSpawn, coinDespawn;
    SoundEffectPtr coinCollect, coinScrollingAppear;
    SoundEffectPtr vaultOpenSequence;
    SoundEffectPtr vaultOpenChest;
    SoundEffectPtr vaultChestShake;
    SoundEffectPtr vaultKeyDialogOpen, vaultKeyDialogSimple, vaultKeyDialogKeyAppear;
    SoundEffectPtr charSwitch;
    SoundEffectPtr charTabSwitch, uiOutfitProgress;
    SoundEffectPtr maskMusicTransitionWhoosh;
    SoundEffectPtr killConfirm;

    static constexpr int EffectCount = 73;
    struct Entry {
        const char* name;
        SoundEffectPtr Sounds::*effect;
    };
    // Every effect with its name, in declaration order.
    static const std::array<Entry, EffectCount>& Entries();
    SoundEffectPtr* Find(std::string_view name);

    // The mixer's exposed parameters and their values at rest.
    static constexpr const char* MusicCutoff = "musicCutoff";   // low-pass on the music, Hz
    static constexpr const char* MusicVolume = "musicVolume";   // music level, dB
    static constexpr const char* SfxCutoff = "sfxCutoff";       // low-pass on the effects, Hz
    static constexpr const char* MusicPitch = "musicPitch";     // ratio
    static constexpr const char* MusicLowCut = "musicLowCut";   // high-pass on the music, Hz
    static constexpr const char* MainThemeVol = "MainThemeVol"; // dB
    static constexpr const char* BossThemeVol = "BossThemeVol"; // dB
    static constexpr const char* MasterVolume = "MasterVolume"; // dB
    static constexpr const char* MusicVol = "MusicVol";         // dB (the development toggle)
    static constexpr float MusicCutoffRest = 9500, MusicVolumeRest = -4.5f, SfxCutoffRest = 22000,
                           MusicPitchRest = 1, MusicLowCutRest = 10;
    static constexpr int ThemeReturnTag = 100001;

    // Builds (or rebuilds, after the engine's mixer was reset) the groups and parameters at their
    // rest values, and sends every effect to its group. Output groups of the music sources.
    void BuildMixer();
    Engine::AudioMixerGroup* MainThemeGroup() const { return mainTheme_; }
    Engine::AudioMixerGroup* BossThemeGroup() const { return bossTheme_; }
    Engine::AudioMixerGroup* EffectsGroup() const { return effects_; }

    // Mixer sequences: the first group of settings together, then the second.
    void MuffleDipSeq(float dipInDuration, float dipOutDuration);
    void MuffleDipSeqMusic(float dipInDuration, float dipOutDuration);
    void BossFightShoutSeq(float dipInDuration, float dipOutDuration);
    void FinisherBurstSeq(float dipInDuration, float dipOutDuration);
    void FinisherChainSeq(float dipInDuration, float dipOutDuration);
    void FinisherSeq(float dipInDuration, float dipOutDuration);
    // Single settings.
    void CollectionBeginLowCut();
    void CollectionEndLowCut();
    void VaultIn();
    void VaultOut();
    void BossThemeIn();
    void BossThemeOut();
    void AudioDebugToggle(bool value);
    void MusicDebugToggle(bool value);

    // Effect pickers.
    void playShout(int shoutID);
    void playHitSfx(int animationId, bool isFinisher);
    void playAttackSfx(int animationId);
    void PlayFillDamageText(int damage);

    // Plays an assigned effect with volume multiplier 1; an unassigned one is silent.
    static void Play(const SoundEffectPtr& effect) {
        if (effect) effect->Play(1, nullptr);
    }

    // The effects' play timers start over, as when the asset is loaded.
    void EnableEffects();
    // Points the board's, the fight's, the floating texts' and the flow's cues at this bank.
    void InstallCues();
    static void ClearCues();

private:
    Engine::AudioMixerGroup* music_ = nullptr;
    Engine::AudioMixerGroup* mainTheme_ = nullptr;
    Engine::AudioMixerGroup* bossTheme_ = nullptr;
    Engine::AudioMixerGroup* effects_ = nullptr;
};

// The static holder of the bank: `The.Sounds->hitPunch`.
struct TheBank {
    Belmaro::Sounds* Sounds = nullptr;
};
extern TheBank The;

} // namespace Belmaro
