#pragma once
// The sounds and mixer sequences the fight asks for, by the sound bank's names. Each is silent
// until the sound bank plugs itself in (it sets these at start), so callers never check for it.
#include "board/SoundCue.h"

#include <functional>

namespace Belmaro {

struct FightSounds {
    // A player is told the board has come to rest.
    static SoundCue testSound;
    // Combos.
    static SoundCue finisherInit, killConfirm;
    // Hits, by the sound bank's pickers: (animation id) and (animation id, finisher).
    static std::function<void(int animationId)> playAttackSfx;
    static std::function<void(int animationId, bool isFinisher)> playHitSfx;
    // The fighter's upgrade celebrations.
    static SoundCue upgradeCoins, upgradeHealth, upgradeDamage;
    // Shouts.
    static SoundCue textCritical, textMajorDamage, textOverkill, voiceBossFight;
    static std::function<void(int shoutId)> playShout;

    // Mixer sequences.
    static std::function<void(float dipInDuration, float dipOutDuration)> FinisherSeq, MuffleDipSeq,
        BossFightShoutSeq;
    static std::function<void()> BossThemeIn;

    static void PlayAttackSfx(int animationId) {
        if (playAttackSfx) playAttackSfx(animationId);
    }
    static void PlayHitSfx(int animationId, bool isFinisher) {
        if (playHitSfx) playHitSfx(animationId, isFinisher);
    }
    static void PlayShout(int shoutId) {
        if (playShout) playShout(shoutId);
    }
    static void RunFinisherSeq(float dipIn, float dipOut) {
        if (FinisherSeq) FinisherSeq(dipIn, dipOut);
    }
    static void RunMuffleDipSeq(float dipIn, float dipOut) {
        if (MuffleDipSeq) MuffleDipSeq(dipIn, dipOut);
    }
    static void RunBossFightShoutSeq(float dipIn, float dipOut) {
        if (BossFightShoutSeq) BossFightShoutSeq(dipIn, dipOut);
    }
    static void RunBossThemeIn() {
        if (BossThemeIn) BossThemeIn();
    }

    // Every cue and sequence back to silent (tests, a sound bank going away).
    static void Clear();
};

} // namespace Belmaro
