/*
 * Plays a fighter's combos and carries the hits over to the opponent. GenerateCombo draws attack
 * numbers, AnimateCombo turns them into steps with damage, blocks and criticals already decided,
 * and the PlaySteps coroutine plays them one by one. Animation callbacks raise hitHappened and
 * animationEnded, which the coroutine waits for, so the clips set the pace. EndCombo then clears
 * the callbacks and reports the end. The rest handles scale, looks, limbs, effects and the key,
 * and slow motion works on the game's global time scale.
 */
#include "fight/Character.h"
#include "screens/LevelWidget.h"

#include "audio/Haptics.h"
#include "board/BoardSounds.h"
#include "board/WidgetCombo.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "fight/CameraStates.h"
#include "fight/CharacterAnimations.h"
#include "fight/CharacterCustomisation.h"
#include "fight/FightContext.h"
#include "fight/FightSounds.h"
#include "fight/Player.h"
#include "fight/PuppetMesh.h"
#include "fight/Ragdoll.h"
#include "fight/ShoutText.h"
#include "framework/Log.h"
#include "framework/Saturating.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "scenery/EffectWorldColors.h"
#include "screens/LevelWidget.h"
#include "screens/ScrollingCoin.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Belmaro {

using Tweening::Ease;

Engine::Ref<Character> Character::PlayerCharacter;
// Shared by all fighters. It multiplies the damage of a player's finishing step and, when
// TracingFinisherPowerups is 1, a value above 0 is what makes the combo a finisher.
int Character::FinisherStrength = 0;
// Raises the player's steps to a huge damage amount; enemy steps ignore it.
bool Character::InstaKill = false;
// Sets the damage of enemy steps to zero, while their animations and blocks still play.
bool Character::Godmode = false;
// Forces the player's combos to be treated as finishers, whatever IsFinisherCombo says.
bool Character::Finisher = false;

namespace {

// The attack pools by hit number (counting from 1): the opening, the middle and the late hits.
const std::vector<int> OpeningPool{0, 1, 5};
const std::vector<int> MiddlePool{0, 1, 3, 4, 5};
const std::vector<int> LatePool{4, 3, 0, 1};

// The index counts from 0, so hits 1 to 4 draw from the opening pool, hits 5 and 6 from the middle
// one and later hits from the last.
const std::vector<int>& PoolFor(int index) {
    if (index < 4) return OpeningPool;
    if (index < 6) return MiddlePool;
    return LatePool;
}

int DrawFrom(const std::vector<int>& pool) {
    // The upper bound is exclusive, so the pool's size is never drawn as an index. The pool must
    // not be empty.
    return pool[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(pool.size())))];
}

// Damage times a factor, kept within an int (the debug one-hit kill multiplied by a critical).
int Multiplied(int damage, long long factor) {
    // The product is formed in 64 bits before clamping: 999999999 times 3 is 2999999997, which an
    // int cannot hold, and becomes INT_MAX.
    const long long v = static_cast<long long>(damage) * factor;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

// ---- Combos ----------------------------------------------------------------------------------

void Character::InitiateComboOfLength(int cellCount, int damageLevel, int foodIndex) {
    AnimateCombo(GenerateCombo(cellCount), Balance::PlayerDamagePower(damageLevel), foodIndex);
}

void Character::InitiateComboDamage(int traceCount, int damage, bool /*finisher*/) {
    AnimateCombo(GenerateCombo(traceCount), damage, -1);
}

void Character::DebugFinisher(int ID) {
    // Bypasses GenerateCombo, so ID is used as the attack number itself and the base damage is 0.
    AnimateCombo({ID}, 0, -1);
}

bool Character::IsFinisherCombo() const {
    // A setting of 1 reads the collected strength; any other value reads the board's flag, which
    // AnimateCombo clears once it is used.
    if (Balance::Config.TracingFinisherPowerups == 1) return FinisherStrength > 0;
    return WidgetCombo::IsFinisher();
}

std::vector<int> Character::GenerateCombo(int connectedCombo) {
    std::vector<int> attacks;
    for (int i = 0; i < connectedCombo; ++i) {
        if (i == 0) {
            attacks.push_back(DrawFrom(OpeningPool));
            continue;
        }
        // The pool is copied because the previous attack is taken out of it, so that no attack is
        // drawn twice in a row. After attack 1, the opening pool {0, 1, 5} shrinks to {0, 5}. The
        // pools hold at least three different attacks, so something is left to draw.
        std::vector<int> pool = PoolFor(i);
        if (auto it = std::find(pool.begin(), pool.end(), attacks.back()); it != pool.end()) pool.erase(it);
        attacks.push_back(DrawFrom(pool));
    }
    // The finisher is added on top of the drawn attacks: a count of 5 gives 6 attacks.
    if (IsPlayerCharacter && (IsFinisherCombo() || Finisher)) {
        std::vector<int> finishers;
        if (const Fighter* fighter = GameDatabase::Global().GetFighter(Game::CurrentFighterId))
            finishers = fighter->FighterFinishers;
        // Leaving out the last one used makes finishers vary. A fighter with a single finisher
        // therefore has none to draw right after using it, which leads to the warning below.
        std::erase(finishers, LastUsedFinisher);
        if (finishers.empty()) {
            Engine::Debug::LogWarning("[COMBAT] Fighter " + std::to_string(Game::CurrentFighterId) +
                                          " has no finisher other than " + std::to_string(LastUsedFinisher) +
                                          "; the combo ends without one",
                                      this);
        } else {
            LastUsedFinisher = DrawFrom(finishers);
            attacks.push_back(LastUsedFinisher);
        }
    }
    return attacks;
}

void Character::AnimateCombo(std::vector<int> animationAttacks, int damage, int foodIndex) {
    overKillHappened = false;
    // The food rules change the base damage before the steps copy it. Halving drops the remainder,
    // so 25 becomes 12, and a food that is both resisted and a weakness gives 24.
    if (FightContext::ImmuneTo(foodIndex)) damage /= 2;
    if (FightContext::VulnerableTo(foodIndex)) damage = Multiplied(damage, 2);

    const GameDatabase& db = GameDatabase::Global();
    const OrvexGameConfig& config = Balance::Config;
    std::vector<AnimationStep> steps;
    steps.reserve(animationAttacks.size());
    for (int attack : animationAttacks) {
        const AnimationStep* step = db.GetAnimationStep(attack);
        if (!step) {
            Engine::Debug::LogError("[COMBAT] Attack " + std::to_string(attack) + " is not an attack step",
                                    this);
            // Dropping the unknown attack shortens the combo, so the last step is the last one
            // that was found.
            continue;
        }
        // Each step is a clone because damage, block and critical marks are written into it, and
        // the database entry must stay as it was.
        steps.push_back(step->ReturnClone());
        steps.back().DamageAmmount = damage;
    }
    for (AnimationStep& step : steps) {
        if (!IsPlayerCharacter) {
            // The draw runs from 0 to 100, so a summed chance of 25 blocks on 25 of 101 values.
            // Only attacks by the enemy can be blocked this way, and the adaptive share grows with
            // the failure count.
            const int r = Engine::Random::Range(0, 101);
            // Configured chances and shares can be anything: the sums saturate.
            if (r < Keel::Saturating::Add(
                        config.BasePlayerBlockChance,
                        Keel::Saturating::FromFloat(config.AdaptiveBlockChance *
                                                    static_cast<float>(Game::AdaptiveFailureCount)))) {
                step.BlockAttack = true;
                // The block percent is a fraction of the step's damage: 0.25 of 40 takes off 10
                // and leaves 30.
                step.DamageAmmount = Keel::Saturating::Sub(
                    step.DamageAmmount, Keel::Saturating::FromFloat(config.BasePlayerBlockPercent *
                                                                    static_cast<float>(step.DamageAmmount)));
            }
            if (Godmode) step.DamageAmmount = 0;
        } else if (InstaKill) {
            step.DamageAmmount = 999999999;
        }
        // This draw runs from 0 to 99 with a base chance of 5. An adaptive chance of 2 and three
        // failures give 11 in 100. It is drawn for enemy steps as well, where the player test
        // discards it.
        const int r = Engine::Random::Range(0, 100);
        if (r < Keel::Saturating::Add(
                    Keel::Saturating::FromFloat(config.AdaptiveCriticalChance *
                                                static_cast<float>(Game::AdaptiveFailureCount)),
                    5) &&
            IsPlayerCharacter) {
            step.DamageCritical = true;
            step.DamageAmmount = Multiplied(step.DamageAmmount, config.CriticalDamageMultiplier);
        }
    }
    if (IsPlayerCharacter && (IsFinisherCombo() || Finisher)) {
        Engine::Debug::Log("[COMBAT] Applying x" + std::to_string(FinisherStrength) + " finisher!");
        // The multiplier is applied to the combo's base damage, not to the step's own amount. A
        // base of 20 with strength 3 gives 60, even where a critical had already raised the step.
        if (!steps.empty()) steps.back().DamageAmmount = Multiplied(damage, FinisherStrength);
        // The flag is cleared only now because GenerateCombo and the test above both read it; left
        // set, it would make the next combo a finisher too.
        WidgetCombo::SetIsFinisher(false);
    }

    // Signals left over from an earlier combo must be cleared before the coroutine starts, or its
    // first waits would end at once.
    currentAnimationIndex = 0;
    hitHappened = false;
    animationEnded = false;
    if (CharacterAnimator) CharacterAnimator->SetBool("Attack", true);
    // Set before the coroutine starts because EndCombo clears it at the end, and an empty list of
    // steps goes straight to EndCombo.
    comboRunning_ = true;
    StartCoroutine(PlaySteps(std::move(steps), foodIndex));
}

Engine::Vector3 Character::LimbPosition(EffectLimbEnum limb) const {
    // Without a limb assigned, effects and coins appear at the fighter's own position.
    if (Engine::Transform* t = ReturnLimb(static_cast<int>(limb))) return t->position();
    return transform()->position();
}

// The steps are taken by value so that the coroutine owns them and references into the list stay
// valid across its waits. Each pass starts the animation, waits for the hit, settles damage and
// rewards, then waits for the animation's end.
Engine::Coroutine Character::PlaySteps(std::vector<AnimationStep> steps, int foodIndex) {
    const EnemyType enemyType = FightContext::CurrentEnemyType();
    for (size_t k = 0; k < steps.size(); ++k) {
        const AnimationStep& step = steps[k];
        const bool lastHit = k + 1 == steps.size();
        currentAnimationIndex = static_cast<int>(k);
        Belmaro::CharacterAnimations* anims = CharacterAnimations.get();

        if (Engine::Animator* animator = CharacterAnimator.get()) {
            animator->Play("AttackPool0", 0, 0.1f);
            animator->CrossFade("AttackPool0", 0.0f, 0, 0.0f);
            animator->SetFloat("AttackType", static_cast<float>(step.AnimationID));
        }
        // Slow motion from the previous step must not carry over into this one, so normal speed is
        // restored without a tween.
        ToggleSlowMotion(false, true);
        attackBlocked = step.BlockAttack;

        if (step.FinisherAttack) {
            FightSounds::finisherInit();
            FightSounds::RunFinisherSeq(0.05f, 3.0f);
            if (anims) {
                anims->MoveVFXToLimb(0, static_cast<int>(step.EffectLimb));
                anims->EnableVFX(0);
                // The callbacks are stored on another component, so they hold a checked reference
                // and do nothing once the fighter is gone.
                Engine::Ref<Character> self(this);
                anims->OnStartSlowMotion = [self] {
                    if (self) self->ToggleSlowMotion(true, false);
                };
                anims->OnStopSlowMotion = [self] {
                    if (self) self->ToggleSlowMotion(false, false);
                };
            }
        }

        FightSounds::PlayAttackSfx(step.AnimationID);
        if (anims) {
            // Copied so that the stored callback carries plain values and no reference into the
            // coroutine's steps.
            const int animationId = step.AnimationID;
            const bool finisher = step.FinisherAttack;
            Engine::Ref<Character> self(this);
            anims->OnOpponentHit = [self, animationId, finisher] {
                if (!self) return;
                self->hitHappened = true;
                FightSounds::PlayHitSfx(animationId, finisher);
            };
            anims->OnAnimationEnd = [self] {
                if (self) self->animationEnded = true;
            };
        }

        while (!hitHappened)
            co_await Engine::NextFrame{};

        // The hit lands.
        Character* opponent = EnemyCharacter.get();
        Player* opponentPlayer = opponent ? opponent->CharacterPlayer.get() : nullptr;
        const Engine::Vector3 limb = LimbPosition(step.EffectLimb);
        // Health is read before this hit's damage, so the blow that empties it is not overkill. If
        // hit 3 of 5 empties it, hits 4 and 5 pay coins. If hit 4 does, hit 5 pays none, because
        // the last hit pays only when overkill had already begun.
        if (IsPlayerCharacter && opponentPlayer && opponentPlayer->Health < 1 &&
            !(lastHit && !overKillHappened)) {
            if (!overKillHappened) {
                overKillHappened = true;
                if (ShoutText) ShoutText->Shout(ShoutText::ShoutTypes::Overkill);
            }
            PlayCoinBurst(limb, Balance::EnemyCoinRewardOverkill(Game::CurrentEnemyLevel(), enemyType));
        }
        if (step.DamageCritical && ShoutText) ShoutText->Shout(ShoutText::ShoutTypes::Critical);
        if (step.FinisherAttack && ShoutText) ShoutText->Shout(ShoutText::ShoutTypes::MegaDamage);
        // The flag is lowered so that the next step waits for its own hit, and dropping the
        // callback keeps a second hit signal from this clip from raising it again.
        hitHappened = false;
        if (anims) anims->OnOpponentHit = nullptr;
        // The player's fighter shrinks by 0.1 with each landed hit, blocked or not, until Grow's
        // lower limit stops it.
        if (IsPlayerCharacter) Grow(-0.1f);
        if (step.DamageEffectID != DamageEffectEnum::None && !attackBlocked)
            PlayEffectOnLocation(limb, static_cast<int>(step.DamageEffectID));
        if (opponent) {
            if (attackBlocked) {
                // A value of -1 tells GetHit to skip that reaction, so the opponent plays either
                // the block or the hit.
                opponent->GetHit(-1, step.BlockID);
            } else {
                opponent->GetHit(step.AnimationHitType, -1);
            }
            opponent->OnGetHit(step.DamageAmmount, step.FinisherAttack, step.DamageCritical,
                               FightContext::VulnerableTo(foodIndex),
                               attackBlocked || FightContext::ImmuneTo(foodIndex));
        }

        if (lastHit) {
            if (step.FinisherAttack && IsPlayerCharacter) {
                const int m = Balance::EnemyCoinRewardMajorDamage(Game::CurrentEnemyLevel(), enemyType);
                // The reward only chooses the number of displays: 7 gives six and 6 gives three.
                // The last argument rises by 0.15 each time, up to 0.75 for the sixth.
                const int coins = m > 6 ? 6 : 3;
                for (int i = 0; i < coins; ++i) {
                    const Engine::Vector3 offset(Engine::Random::Range(-1.0f, 1.0f),
                                                 Engine::Random::Range(-1.0f, 1.0f),
                                                 Engine::Random::Range(-1.0f, 1.0f));
                    ScrollingCoin::DisplayCoin(limb - Engine::Vector3::up() + offset, 3,
                                               0.15f * static_cast<float>(i));
                }
                Haptics::PlayEffect(FinisherHaptics);
            }
            // The opponent may have gone with the hit's handlers.
            opponent = EnemyCharacter.get();
            opponentPlayer = opponent ? opponent->CharacterPlayer.get() : nullptr;
            // Defeat is settled on the last hit alone, after its damage, and needs a ragdoll on
            // the opponent. A finisher that does not meet these conditions takes the milder camera
            // view below.
            if (opponent && opponentPlayer && opponent->CharacterRagdoll && opponentPlayer->Health < 1) {
                if (IsPlayerCharacter) {
                    ScrollingCoin::DisplayCoin(limb - Engine::Vector3::up(),
                                               Balance::EnemyCoinReward(Game::CurrentEnemyLevel(), enemyType),
                                               0.0f);
                    OnEnemyDefeated();
                    FightSounds::killConfirm();
                } else {
                    OnPlayerDefeated();
                }
                opponent->ActivateRagdoll(step.MyID);
                if (opponent->ProtectiveColliderShield) opponent->ProtectiveColliderShield->SetActive(false);
                if (CameraStates) {
                    const CameraView view =
                        step.FinisherAttack
                            ? (IsPlayerCharacter ? CameraView::PlayerFinisherKnockout
                                                 : CameraView::EnemyFinisherKnockout)
                            : (IsPlayerCharacter ? CameraView::PlayerKnockout : CameraView::EnemyKnockout);
                    CameraStates->Set(view, false, false);
                }
            } else if (step.FinisherAttack && CameraStates) {
                CameraStates->Set(IsPlayerCharacter ? CameraView::PlayerFinisherHit
                                                    : CameraView::EnemyFinisherHit,
                                  false, false);
            }
        }

        // The hit usually falls inside the clip, so the rest of it plays out before the next step
        // may replace it.
        while (!animationEnded)
            co_await Engine::NextFrame{};
        animationEnded = false;
        if (Belmaro::CharacterAnimations* a = CharacterAnimations.get()) a->DisableAllVFX();
    }
    EndCombo();
}

// Undoes what AnimateCombo and PlaySteps set up. The callbacks and comboRunning_ are cleared
// before the two notifications, so a new combo started by a handler would not have its state wiped
// afterwards.
void Character::EndCombo() {
    ToggleSlowMotion(false, true);
    if (Engine::Animator* animator = CharacterAnimator.get()) {
        animator->Play("Idle", 0, 0.1f);
        animator->CrossFade("Idle", 0.2f, 0);
        animator->SetBool("Attack", false);
    }
    if (Belmaro::CharacterAnimations* anims = CharacterAnimations.get()) {
        anims->OnOpponentHit = nullptr;
        anims->OnAnimationEnd = nullptr;
        anims->OnStartSlowMotion = nullptr;
        anims->OnStopSlowMotion = nullptr;
    }
    comboRunning_ = false;
    if (Character* opponent = EnemyCharacter.get())
        if (Player* p = opponent->CharacterPlayer.get(); p && p->OnDamageDealth) p->OnDamageDealth();
    OnComboEnded();
}

void Character::GetHit(int hitType, int blockType) {
    Engine::Animator* animator = CharacterAnimator.get();
    if (!animator) {
        SystemLog::Log::Animation("CharacterAnimator variable is <b>Null!</b>");
        return;
    }
    // The type is set before the trigger so that the animator already has it when the reaction
    // starts.
    if (hitType != -1) {
        animator->SetFloat("HitType", static_cast<float>(hitType));
        animator->SetTrigger("Hit");
    }
    if (blockType != -1) {
        animator->SetFloat("BlockType", static_cast<float>(blockType));
        animator->SetTrigger("Block");
    }
}

// ---- Presentation and state ------------------------------------------------------------------

void Character::ToggleSlowMotion(bool value, bool forceInstant) {
    // The time scale is global, so a running tween is stopped first; two of them would write
    // competing values.
    if (TimeSlowTween.Get()) {
        TimeSlowTween.Get()->Kill();
        TimeSlowTween.Reset();
    }
    // This takes precedence over value: the speed returns to normal at once, even when slow motion
    // is asked for.
    if (forceInstant) {
        Engine::Time::timeScale = 1.0f;
        return;
    }
    // Entering drops at once to 0.2 and then eases to 0.05. Leaving has no jump and eases from the
    // current scale up to 1.
    if (value) Engine::Time::timeScale = 0.2f;
    Engine::Ref<Character> self(this);
    TimeSlowTween = Tweening::To([] { return Engine::Time::timeScale; },
                                 [](float v) { Engine::Time::timeScale = v; }, value ? 0.05f : 1.0f, 0.3f)
                        .SetEase(Ease::InFlash)
                        .SetTarget(this)
                        .OnComplete([self] {
                            // Emptying the handle tells OnDestroy that no tween is left to stop.
                            if (self) self->TimeSlowTween.Reset();
                        });
}

void Character::ToggleWonState(bool value) {
    if (!CharacterAnimator) return;
    CharacterAnimator->SetBool("WonAnimation", value);
    CharacterAnimator->SetFloat("WonType", static_cast<float>(Engine::Random::Range(0, 4)));
}

void Character::ToggleRunState(bool value) {
    // Only the wish is stored here; Update passes it to the animator.
    AnimatorRunSpeed = value ? 2.0f : 0.0f;
}

void Character::Grow(float size) {
    CurrentCharacterScale =
        std::clamp(CurrentCharacterScale + size, MinimumCharacterScale, MaximumCharacterScale);
    if (size > 0 && CharacterAnimator) {
        CharacterAnimator->SetFloat("WonType", 3.0f);
        CharacterAnimator->SetTrigger("GrowTrigger");
    }
    Engine::Transform* t = transform();
    const Engine::Vector3 target = Engine::Vector3::one() * CurrentCharacterScale;
    if (t->localScale() == target) return;
    // An unfinished punch would keep writing the scale around the old size, so it is stopped
    // before the new one is set.
    Tweening::DOKill(t);
    t->SetLocalScale(target);
    Tweening::DOPunchScale(t, Engine::Vector3(0.2f, 0.2f, 0.2f), 0.3f, 3, 1.0f).SetEase(Ease::OutElastic);
}

void Character::ChangeMaterials(bool forcePlayer) {
    const Engine::MaterialPtr& side = forcePlayer || IsPlayerCharacter ? PlayerMaterial : EnemyMaterial;
    for (auto* list : {&SkinnedCharacterMeshes, &CharacterMeshes})
        for (auto& mesh : *list)
            if (mesh) mesh->SetMaterial(side);
}

void Character::ChangeEffectColors() {
    const Engine::Color side = Engine::Color::Hex(IsPlayerCharacter ? PlayerSideColor : EnemySideColor);
    for (auto& colors : DamageEffectsColors)
        if (colors) colors->SwapColors(side, side);
}

// The player's left and right are swapped here in the same way as in ReturnLimb, so effects
// attached by the animation component and those placed by limb number agree. An enemy keeps the
// component's own assignment.
void Character::SetLimbs() {
    if (!IsPlayerCharacter) return;
    auto* anims = GetComponentInChildren<Belmaro::CharacterAnimations>(true);
    if (!anims) return;
    anims->LeftFoot = RightFoot;
    anims->RightFoot = LeftFoot;
    anims->LeftHand = RightFist;
    anims->RightHand = LeftFist;
}

// Limb numbers 1 to 3 are a foot, the other foot and a fist. Any other number gives the remaining
// fist, and the result is null if that limb is not assigned.
Engine::Transform* Character::ReturnLimb(int ID) const {
    switch (ID) {
    case 1:
        return (IsPlayerCharacter ? RightFoot : LeftFoot).get();
    case 2:
        return (IsPlayerCharacter ? LeftFoot : RightFoot).get();
    case 3:
        return (IsPlayerCharacter ? RightFist : LeftFist).get();
    default:
        return (IsPlayerCharacter ? LeftFist : RightFist).get();
    }
}

void Character::RefreshPlayerLooks(bool animateEntrance, int PreviewFighterId, int PreviewOutfitId,
                                   bool Default) {
    // Without the entrance nothing is refreshed, the skin included.
    if (!animateEntrance) return;
    if (CharacterAnimations) CharacterAnimations->AnimateCharacterEntrance(PreviewFighterId);
    if (!CharacterCustomisation) return;
    const GameDatabase& db = GameDatabase::Global();
    const FighterSkin* outfit = db.GetOutfit(PreviewFighterId, PreviewOutfitId);
    // An unknown outfit gives a null skin, which is still passed on together with the requested
    // numbers.
    const SkinThemes* skin = outfit ? db.FindSkin(outfit->TheSkin) : nullptr;
    CharacterCustomisation->SetSkin(skin, PreviewFighterId, PreviewOutfitId, Default);
}

void Character::ActivateRagdoll(int variation) {
    if (CharacterRagdoll) CharacterRagdoll->Activate(variation);
}

void Character::RagdollCharacterForced() {
    ActivateRagdoll(static_cast<int>(Ragdoll::ForceVariation::Punch));
}

void Character::PlayEffectOnLocation(Engine::Vector3 location, int effectID) {
    // Effect numbers count from 1: 3 plays DamageEffects[2], while 0 or a number past the end
    // plays nothing.
    const int index = effectID - 1;
    if (index < 0 || index >= static_cast<int>(DamageEffects.size())) return;
    Engine::ParticleSystem* effect = DamageEffects[static_cast<size_t>(index)].get();
    if (!effect) return;
    // Moving the parent, where there is one, keeps the effect's own offset below it.
    Engine::Transform* holder =
        effect->transform()->parent() ? effect->transform()->parent() : effect->transform();
    holder->SetPosition(location + Engine::Vector3(0, 0, -1));
    effect->Play();
}

void Character::PlayCoinBurst(Engine::Vector3 worldPosition, int coinCount) {
    if (Engine::ParticleSystem* burst = OverKillCoinBurst.get()) {
        Engine::Transform* holder =
            burst->transform()->parent() ? burst->transform()->parent() : burst->transform();
        holder->SetPosition(worldPosition);
        burst->Play();
    }
    // The coins are shown even when no burst effect is assigned.
    ScrollingCoin::DisplayCoin(worldPosition, coinCount, 0.0f);
}

void Character::PlayFinisherBurst() {
    if (FinisherBurst) FinisherBurst->Play();
    BoardSounds::RunFinisherBurstSeq(0.35f, 0.75f);
}

void Character::SpawnVaultKey() {
    HoldsVaultKey = true;
    if (CharacterVaultKey) CharacterVaultKey->SetActive(true);
}

Engine::GameObject* Character::DropVaultKey() {
    // Returns null when there is no key to drop. Otherwise the returned key is already due for
    // destruction, so a caller must not keep the pointer beyond that.
    if (!HoldsVaultKey) return nullptr;
    Engine::GameObject* key = CharacterVaultKey.get();
    if (!key) return nullptr;
    Engine::Transform* t = key->transform();
    // The key leaves the fighter with its world position kept, so the jump no longer follows the
    // fighter's movement or scale.
    t->SetParent(nullptr, true);
    Tweening::DOJump(t, t->position() + Engine::Vector3(0, 5, 0), 6.0f, 1, 0.5f).SetEase(Ease::OutBack);
    // The jump takes 0.5 seconds, which leaves the key 0.2 seconds at its end point.
    Engine::Object::Destroy(key, 0.7f);
    return key;
}

std::string Character::ReturnCharacterSkinName() const {
    if (IsPlayerCharacter) return "YOU";
    if (CharacterCustomisation)
        if (const SkinThemes* skin = CharacterCustomisation->SkinThemes()) return skin->skinName;
    return {};
}

// ---- Engine life -----------------------------------------------------------------------------

void Character::Start() {
    // A fighter with a blocked skin choice is set up for show only: it takes the player's material
    // and is neither subscribed to the level widget nor registered as PlayerCharacter.
    if (CharacterCustomisation && CharacterCustomisation->BlockSkinChoice) {
        if (CharacterAnimator) CharacterAnimator->SetLayerWeight(1, 0.0f);
        ChangeMaterials(true);
        return;
    }
    if (Belmaro::LevelWidget* stages = LevelWidget::Inst.get()) stages->SubscribeToCharacter(this);
    if (IsPlayerCharacter) {
        PlayerCharacter = Engine::Ref<Character>(this);
        RefreshPlayerLooks(true, Game::CurrentFighterId, Game::CurrentFighterVisual, false);
    } else if (CharacterAnimator && EnemyOverrideAnimator) {
        CharacterAnimator->SetOverrides(EnemyOverrideAnimator);
    }
    if (CharacterAnimator) CharacterAnimator->SetLayerWeight(1, IsPlayerCharacter ? 0.0f : 0.29f);
    SetLimbs();
    ChangeMaterials(false);
    if (CharacterAnimator) CharacterAnimator->SetFloat("RandomMultiplier", Engine::Random::Range(0.9f, 1.1f));
    // Differing sizes mean that the colour list does not match the effects, so it is rebuilt. A
    // missing effect gets a null entry, which keeps both lists on the same indexes.
    if (DamageEffects.size() != DamageEffectsColors.size()) {
        DamageEffectsColors.clear();
        for (auto& effect : DamageEffects)
            DamageEffectsColors.emplace_back(effect ? effect->gameObject()->AddComponent<EffectWorldColors>()
                                                    : nullptr);
    }
    // This must follow the rebuild, so that newly added colour components are tinted too.
    ChangeEffectColors();
}

void Character::Update() {
    if (CharacterAnimator) CharacterAnimator->SetFloat("Speed", AnimatorRunSpeed);
}

void Character::OnDestroy() {
    // Only the registered fighter clears the shared reference, so the end of another one leaves it
    // in place.
    if (PlayerCharacter.get() == this) PlayerCharacter.Reset();
    // A fighter that goes in the middle of its combo must not leave the game in slow motion.
    if (comboRunning_ || TimeSlowTween.Get()) {
        if (TimeSlowTween.Get()) TimeSlowTween.Get()->Kill();
        TimeSlowTween.Reset();
        Engine::Time::timeScale = 1.0f;
    }
}

} // namespace Belmaro
