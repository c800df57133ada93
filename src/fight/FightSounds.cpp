/*
 * Holds the shared slots through which the fight requests sounds and mixer sequences. The slots
 * start empty, are filled from outside, and the header's wrappers test the function slots before
 * calling them.
 */
#include "fight/FightSounds.h"

namespace Belmaro {

SoundCue FightSounds::testSound;
SoundCue FightSounds::finisherInit, FightSounds::killConfirm;
std::function<void(int)> FightSounds::playAttackSfx;
std::function<void(int, bool)> FightSounds::playHitSfx;
SoundCue FightSounds::upgradeCoins, FightSounds::upgradeHealth, FightSounds::upgradeDamage;
SoundCue FightSounds::textCritical, FightSounds::textMajorDamage, FightSounds::textOverkill,
    FightSounds::voiceBossFight;
std::function<void(int)> FightSounds::playShout;
std::function<void(float, float)> FightSounds::FinisherSeq, FightSounds::MuffleDipSeq,
    FightSounds::BossFightShoutSeq;
std::function<void()> FightSounds::BossThemeIn;

void FightSounds::Clear() {
    // Only the handler inside each cue is dropped; the cue objects stay in place. A newly added
    // cue must join this list, or Clear leaves its old handler connected.
    for (SoundCue* cue : {&testSound, &finisherInit, &killConfirm, &upgradeCoins, &upgradeHealth,
                          &upgradeDamage, &textCritical, &textMajorDamage, &textOverkill, &voiceBossFight})
        cue->Play = nullptr;
    playAttackSfx = nullptr;
    playHitSfx = nullptr;
    playShout = nullptr;
    FinisherSeq = nullptr;
    MuffleDipSeq = nullptr;
    BossFightShoutSeq = nullptr;
    BossThemeIn = nullptr;
}

} // namespace Belmaro
