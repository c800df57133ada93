/*
 * Restarts a single label for each shout. Shout first clears the running animation, then picks
 * wording and colours, queues the new tweens and finally triggers sound, voice and vibration for
 * the type. The object is reused and not destroyed, so whatever a shout changes must be set again
 * by the next one.
 */
#include "fight/ShoutText.h"

#include "audio/Haptics.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "fight/FightSounds.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <string>

namespace Belmaro {

using Tweening::Ease;

void ShoutText::Shout(ShoutTypes shoutType) {
    Engine::Transform* t = transform();
    // The rocking below loops without end, so it runs until this call stops it, even while the
    // label is scaled to zero.
    Tweening::DOKill(t);
    t->SetLocalScale(Engine::Vector3::zero());
    t->SetLocalEulerAngles({0, 0, -5});

    // One index picks both the exclamation and its voice line, so the two match; the other shout
    // types ignore it.
    const int i = Engine::Random::Range(0, 10);
    std::string text;
    switch (shoutType) {
    case ShoutTypes::Critical:
        text = "CRITICAL";
        break;
    case ShoutTypes::MegaDamage:
        text = std::string(MegaDamageTexts[static_cast<size_t>(i)]);
        break;
    case ShoutTypes::BossFight:
        text = "BOSS FIGHT!";
        break;
    case ShoutTypes::Overkill:
        text = "OVERKILL";
        break;
    }
    const bool mega = shoutType == ShoutTypes::MegaDamage;
    const Engine::Color face = Engine::Color::Hex(mega ? "#E30008" : "#F58500");
    const Engine::Color edge = Engine::Color::Hex(mega ? "#8F0000" : "#9F5A01");
    if (MyText) {
        MyText->text = text;
        MyText->color = face;
    }
    if (MyShadow) MyShadow->effectColor = edge;
    if (MyOutline) MyOutline->effectColor = edge;

    Tweening::DOScale(t, 1.0f, 0.4f).SetEase(Ease::OutElastic);
    // The scale reaches 1 at 0.4 s, creeps to 1.2 by 0.7 s, holds, then shrinks to nothing between
    // 1.0 and 1.5 s.
    Tweening::DOScale(t, 1.2f, 0.3f).SetDelay(0.4f).SetEase(Ease::Linear);
    Tweening::DOLocalRotate(t, {0, 0, 5}, 0.3f).SetEase(Ease::Linear).SetLoops(-1, Tweening::LoopType::Yoyo);
    Tweening::DOScale(t, 0.0f, 0.5f).SetDelay(1.0f).SetEase(Ease::InBack);

    // voiceEnabled silences just the spoken lines; the effects and vibration below play
    // regardless.
    if (mega && voiceEnabled) FightSounds::PlayShout(i);
    switch (shoutType) {
    case ShoutTypes::Critical:
        FightSounds::textCritical();
        Haptics::PlayEffect(ShoutHaptic);
        FightSounds::RunMuffleDipSeq(0.1f, 0.1f);
        break;
    case ShoutTypes::MegaDamage:
        FightSounds::textMajorDamage();
        Haptics::PlayEffect(ShoutHaptic);
        break;
    case ShoutTypes::BossFight:
        Haptics::PlayEffect(ShoutHaptic);
        FightSounds::RunBossFightShoutSeq(0.35f, 2.0f);
        FightSounds::RunBossThemeIn();
        if (voiceEnabled) FightSounds::voiceBossFight();
        break;
    case ShoutTypes::Overkill:
        FightSounds::textOverkill();
        Haptics::PlayEffect(ShoutHaptic);
        FightSounds::RunMuffleDipSeq(0.1f, 0.1f);
        break;
    }
}

} // namespace Belmaro
