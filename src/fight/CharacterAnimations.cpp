/*
 * Turns named messages into combat callbacks, particle effects and animator triggers.
 * ReceiveMessage picks a handler by id; the handlers for the hit, the attack's end and slow motion
 * pass straight on to callbacks held in public fields, so whoever sets those decides what a hit
 * does. Limb effects are reached by index through Effect, while the upgrade calls fire a trigger
 * and a sound.
 */
#include "fight/CharacterAnimations.h"

#include "engine/core/GameObject.h"
#include "fight/FightSounds.h"

namespace Belmaro {

void CharacterAnimations::Awake() {
    MyAnimator = Engine::Ref<Engine::Animator>(GetComponent<Engine::Animator>());
}

// The callback is empty whenever nobody has set it, and calling an empty std::function throws,
// hence the check here and in the next three handlers.
void CharacterAnimations::HitOpponent() {
    if (OnOpponentHit) OnOpponentHit();
}
void CharacterAnimations::AnimationEnd() {
    if (OnAnimationEnd) OnAnimationEnd();
}
void CharacterAnimations::StartSlowMotion() {
    if (OnStartSlowMotion) OnStartSlowMotion();
}
void CharacterAnimations::StopSlowMotion() {
    if (OnStopSlowMotion) OnStopSlowMotion();
}

// Both hands share one effect, so it is moved to the hand before it plays; a punch with the other
// hand moves that same effect across.
void CharacterAnimations::Punch(Engine::Transform* hand) {
    if (!PunchUpgradeVFX || !hand) return;
    PunchUpgradeVFX->transform()->SetPosition(hand->position());
    PunchUpgradeVFX->Play();
}
void CharacterAnimations::LeftPunch() {
    Punch(LeftHand.get());
}
void CharacterAnimations::RightPunch() {
    Punch(RightHand.get());
}

namespace {
void PlayOneOf(Engine::ParticleSystem* play, std::initializer_list<Engine::ParticleSystem*> stop) {
    if (play) play->Play();
    for (Engine::ParticleSystem* s : stop)
        if (s) s->Stop();
}
} // namespace

void CharacterAnimations::CoinVFX() {
    PlayOneOf(CoinUpgradeVFX, {DamageUpgradeVFX, HealthUpgradeVFX});
}
void CharacterAnimations::DamageVFX() {
    PlayOneOf(DamageUpgradeVFX, {CoinUpgradeVFX, HealthUpgradeVFX});
}
void CharacterAnimations::HealthVFX() {
    PlayOneOf(HealthUpgradeVFX, {CoinUpgradeVFX, DamageUpgradeVFX});
}

// With three systems, ids 0 to 2 give an entry while -1 or 3 give null, which the callers take as
// nothing to do.
Engine::ParticleSystem* CharacterAnimations::Effect(int vfxID) const {
    if (vfxID < 0 || vfxID >= static_cast<int>(VFXSystems.size())) return nullptr;
    return VFXSystems[static_cast<size_t>(vfxID)].get();
}

void CharacterAnimations::EnableVFX(int vfxID) {
    if (Engine::ParticleSystem* e = Effect(vfxID)) e->Play();
}
void CharacterAnimations::DisableVFX(int vfxID) {
    if (Engine::ParticleSystem* e = Effect(vfxID)) e->Stop();
}
void CharacterAnimations::DisableAllVFX() {
    for (auto& e : VFXSystems)
        if (e) e->Stop();
}

// Moves the effect's parent rather than the effect itself, so the effect keeps its own offset
// inside that holder; an effect without a parent is left alone.
void CharacterAnimations::MoveVFXToLimb(int vfxID, int limb) {
    Engine::ParticleSystem* e = Effect(vfxID);
    if (!e) return;
    Engine::Transform* holder = e->transform()->parent();
    if (!holder) return;
    Engine::Transform* anchor = nullptr;
    switch (limb) {
    case 1:
        anchor = LeftFoot.get();
        break;
    case 2:
        anchor = RightFoot.get();
        break;
    case 3:
        anchor = LeftHand.get();
        break;
    case 4:
        anchor = RightHand.get();
        break;
    default:
        break;
    }
    // Reparenting comes first because the position and scale below are relative to the parent.
    // With limb 0, an unknown number or an unset anchor the parent stays, yet the holder is still
    // reset to that parent's origin.
    if (anchor) holder->SetParent(anchor);
    holder->SetLocalPosition(Engine::Vector3::zero());
    holder->SetLocalScale(Engine::Vector3(2, 2, 2));
}

void CharacterAnimations::AnimateCharacterEntrance(int /*fighterID*/) {
    if (MyAnimator) MyAnimator->SetTrigger("CharEntranceTrigger");
}

void CharacterAnimations::UpgradeCoinAnimation() {
    if (MyAnimator) MyAnimator->SetTrigger("UpgradeCoin");
    FightSounds::upgradeCoins();
}
void CharacterAnimations::UpgradeHealthAnimation() {
    if (MyAnimator) MyAnimator->SetTrigger("UpgradeHealth");
    FightSounds::upgradeHealth();
}
void CharacterAnimations::UpgradeDamageAnimation() {
    if (MyAnimator) MyAnimator->SetTrigger("UpgradeDamage");
    FightSounds::upgradeDamage();
}

// Returns true once a handler has run; an unknown id goes on to the base class. Only the two
// handlers that take an effect index read the argument.
bool CharacterAnimations::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    static const Engine::MessageId hit("HitOpponent"), end("AnimationEnd"), slowOn("StartSlowMotion"),
        slowOff("StopSlowMotion"), left("LeftPunch"), right("RightPunch"), coin("CoinVFX"),
        damage("DamageVFX"), health("HealthVFX"), enable("EnableVFX"), disable("DisableVFX"),
        disableAll("DisableAllVFX");
    if (id == hit)
        HitOpponent();
    else if (id == end)
        AnimationEnd();
    else if (id == slowOn)
        StartSlowMotion();
    else if (id == slowOff)
        StopSlowMotion();
    else if (id == left)
        LeftPunch();
    else if (id == right)
        RightPunch();
    else if (id == coin)
        CoinVFX();
    else if (id == damage)
        DamageVFX();
    else if (id == health)
        HealthVFX();
    else if (id == enable)
        EnableVFX(Engine::ArgInt(arg));
    else if (id == disable)
        DisableVFX(Engine::ArgInt(arg));
    else if (id == disableAll)
        DisableAllVFX();
    else
        return Component::ReceiveMessage(id, arg);
    return true;
}

} // namespace Belmaro
