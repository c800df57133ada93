#pragma once
// One fighter in the arena: turns a list of attack numbers into an animated combo against the
// opposing fighter, works out every hit's damage (blocks, criticals, the enemy's immunity or
// weakness to the food that powered the combo, the finisher), pays overkill and kill coins, knocks
// a beaten opponent over as a ragdoll, swings the camera and drives the finishers' slow motion.
// Between combos it grows with every card it eats, shows its run and victory poses, carries the
// enemy's vault key and wears the side colours.
#include "audio/HapticEffect.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "game/AnimationStep.h"
#include "tween/TweenHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace Belmaro {

class CameraStates;
class CharacterAnimations;
class CharacterCustomisation;
class EffectWorldColors;
class Player;
class PuppetMesh;
class Ragdoll;
class ShoutText;

class Character : public Engine::Component {
public:
    // The player's fighter currently in the scene; cleared when that fighter goes.
    static Engine::Ref<Character> PlayerCharacter;
    // Strength of the finisher power-up in the chain just collected (0: none), written by the board.
    static int FinisherStrength;
    // Debug switches (the in-game debug panel flips them): player hits kill at once, the enemy's
    // hits do no damage, every player combo ends in a finisher.
    static bool InstaKill, Godmode, Finisher;

    // Scene references.
    Engine::Ref<Engine::Animator> CharacterAnimator;
    std::shared_ptr<Engine::AnimatorOverrideController> EnemyOverrideAnimator;
    Engine::Ref<Belmaro::CharacterAnimations> CharacterAnimations;
    Engine::Ref<Ragdoll> CharacterRagdoll;
    Engine::Ref<Belmaro::CharacterCustomisation> CharacterCustomisation;
    std::vector<Engine::Ref<PuppetMesh>> SkinnedCharacterMeshes, CharacterMeshes;
    Engine::MaterialPtr DefaultMaterial, DefaultMaterialNonSparkle, LockedMaterial, PlayerMaterial,
        EnemyMaterial;
    Engine::Ref<Engine::GameObject> ProtectiveColliderShield;
    Engine::Ref<Engine::GameObject> CharacterVaultKey;
    std::vector<Engine::Ref<Engine::ParticleSystem>> DamageEffects; // index = DamageEffectEnum value - 1
    std::vector<Engine::Ref<EffectWorldColors>> DamageEffectsColors;
    Engine::Ref<Engine::ParticleSystem> OverKillCoinBurst, FinisherBurst;
    Engine::Ref<Engine::Transform> LeftFist, RightFist, LeftFoot, RightFoot;
    std::shared_ptr<HapticEffect> FinisherHaptics;
    float MinimumCharacterScale = 1.0f;
    float MaximumCharacterScale = 1.5f;

    // Wired by the main scene manager before the fighters fight.
    Engine::Ref<Character> EnemyCharacter;
    Engine::Ref<Player> CharacterPlayer;
    bool IsPlayerCharacter = false;
    Engine::Ref<Belmaro::ShoutText> ShoutText;
    Engine::Ref<Belmaro::CameraStates> CameraStates;

    // Runtime state.
    float CurrentCharacterScale = 1.0f;
    float AnimatorRunSpeed = 0.0f;
    Tweening::TweenHandle TimeSlowTween;
    bool HoldsVaultKey = false;
    int LastUsedFinisher = 0;

    // (damageAmount, superShake, isCritical, bonusDamage, immuneDamage), on the fighter hit.
    Engine::Event<int, bool, bool, bool, bool> OnGetHit;
    Engine::Event<> OnComboEnded;     // on the attacker, when its combo has finished
    Engine::Event<> OnEnemyDefeated;  // on the player's fighter, when its last hit beats the enemy
    Engine::Event<> OnPlayerDefeated; // on the enemy fighter, when its last hit beats the player

    // Combos.
    // The player's move: a combo of one attack per collected cell.
    template <class Cells> void InitiateCombo(const Cells& collectedCells, int damageLevel, int foodIndex) {
        InitiateComboOfLength(static_cast<int>(collectedCells.size()), damageLevel, foodIndex);
    }
    void InitiateComboOfLength(int cellCount, int damageLevel, int foodIndex);
    // The enemy's move; whether a combo ends in a finisher is decided by GenerateCombo alone.
    void InitiateComboDamage(int traceCount, int damage, bool finisher);
    void DebugFinisher(int ID);
    std::vector<int> GenerateCombo(int connectedCombo);
    // Plays the combo hit by hit over the next frames; the preparation runs inside this call.
    void AnimateCombo(std::vector<int> animationAttacks, int damage, int foodIndex);
    bool ComboRunning() const { return comboRunning_; }
    // Plays a received hit and/or a block; -1 means none.
    void GetHit(int hitType, int blockType);

    // Presentation and state.
    void ToggleSlowMotion(bool value, bool forceInstant);
    void ToggleWonState(bool value);
    void ToggleRunState(bool value);
    // Grows (or shrinks) by `size`, within the scale limits, with a punch when the scale changes.
    void Grow(float size);
    void ChangeMaterials(bool forcePlayer);
    void ChangeEffectColors();
    void SetLimbs();
    Engine::Transform* ReturnLimb(int ID) const;
    void RefreshPlayerLooks(bool animateEntrance, int PreviewFighterId, int PreviewOutfitId, bool Default);
    void ActivateRagdoll(int variation);
    void RagdollCharacterForced();
    void PlayEffectOnLocation(Engine::Vector3 location, int effectID);
    void PlayCoinBurst(Engine::Vector3 worldPosition, int coinCount);
    void PlayFinisherBurst();
    void SpawnVaultKey();
    Engine::GameObject* DropVaultKey();
    std::string ReturnCharacterSkinName() const;

    // Side colours of the hit effects.
    static constexpr const char* PlayerSideColor = "#FF9A22";
    static constexpr const char* EnemySideColor = "#C82727";

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsFinisherCombo() const;
    Engine::Coroutine PlaySteps(std::vector<AnimationStep> steps, int foodIndex);
    void EndCombo();
    Engine::Vector3 LimbPosition(EffectLimbEnum limb) const;

    bool overKillHappened = false;
    int currentAnimationIndex = 0;
    bool hitHappened = false;
    bool animationEnded = false;
    bool attackBlocked = false;
    bool comboRunning_ = false;
};

} // namespace Belmaro
