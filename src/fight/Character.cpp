#include "fight/Character.h"

#include "board/BoardSounds.h"
#include "engine/Transform.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <algorithm>

namespace Belmaro {

Engine::Ref<Character> Character::PlayerCharacter;
int Character::FinisherStrength = 0;

void Character::Grow(float size) {
    CurrentCharacterScale = std::clamp(CurrentCharacterScale + size, MinimumCharacterScale, MaximumCharacterScale);
    if (size > 0 && CharacterAnimator) {
        CharacterAnimator->SetFloat("WonType", 3.0f);
        CharacterAnimator->SetTrigger("GrowTrigger");
    }
    Engine::Transform* t = transform();
    const Engine::Vector3 target = Engine::Vector3::one() * CurrentCharacterScale;
    if (t->localScale() == target) return;
    Tweening::DOKill(t);
    t->SetLocalScale(target);
    Tweening::DOPunchScale(t, Engine::Vector3(0.2f, 0.2f, 0.2f), 0.3f, 3, 1.0f).SetEase(Tweening::Ease::OutElastic);
}

void Character::PlayFinisherBurst() {
    if (FinisherBurst) FinisherBurst->Play();
    BoardSounds::RunFinisherBurstSeq(0.35f, 0.75f);
}

void Character::OnDestroy() {
    if (PlayerCharacter.get() == this) PlayerCharacter.Reset();
}

} // namespace Belmaro
