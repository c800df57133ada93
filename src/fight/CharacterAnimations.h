#pragma once
// The bridge between a fighter's clips and the combat: the clips' events (the moment of the hit,
// the end of an attack, the start and end of slow motion) call the running combo's callbacks;
// limb-bound attack effects and the upgrade celebrations live here too.
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <functional>
#include <vector>

namespace Belmaro {

class CharacterAnimations : public Engine::Component {
public:
    // One callback each, set and cleared by the running combo.
    std::function<void()> OnOpponentHit, OnAnimationEnd, OnStartSlowMotion, OnStopSlowMotion;

    std::vector<Engine::Ref<Engine::ParticleSystem>> VFXSystems; // limb effects by index
    // Limb anchors; the player's fighter gets them mirrored (Character::SetLimbs).
    Engine::Ref<Engine::Transform> LeftHand, RightHand, LeftFoot, RightFoot;
    Engine::Ref<Engine::ParticleSystem> CoinUpgradeVFX, DamageUpgradeVFX, HealthUpgradeVFX, PunchUpgradeVFX;

    Engine::Ref<Engine::Animator> MyAnimator;

    // Animation events.
    void HitOpponent();
    void AnimationEnd();
    void StartSlowMotion();
    void StopSlowMotion();
    void LeftPunch();
    void RightPunch();
    void CoinVFX();
    void DamageVFX();
    void HealthVFX();

    void EnableVFX(int vfxID);
    void DisableVFX(int vfxID);
    void DisableAllVFX();
    // Puts the holder of effect `vfxID` on limb `limb` (1 LeftFoot, 2 RightFoot, 3 LeftFist,
    // 4 RightFist; 0 leaves it where it is), at its origin with scale 2.
    void MoveVFXToLimb(int vfxID, int limb);

    void AnimateCharacterEntrance(int fighterID);
    void UpgradeCoinAnimation();
    void UpgradeHealthAnimation();
    void UpgradeDamageAnimation();

    void Awake() override;
    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;

private:
    Engine::ParticleSystem* Effect(int vfxID) const;
    void Punch(Engine::Transform* hand);
};

} // namespace Belmaro
