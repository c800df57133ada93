/*
 * Holds the health, life and turn state shared by both sides of the fight and reports changes
 * through events. A hit on the bound fighter goes through Damage to OnDamage and, at zero health,
 * through Kill to OnDeath. A turn starts in MakeMove, which stores the completion callback and
 * calls the OnMove hook, and ends when CompleteMove runs that callback. Subclasses fill in the
 * hooks and extend BindCharacter.
 */
#include "fight/Player.h"

#include "fight/Character.h"
#include "fight/FightSounds.h"
#include "fight/ScrollingDamage.h"
#include "framework/Extensions.h"
#include "framework/Log.h"
#include "framework/Saturating.h"
#include "scenery/Environment.h"

#include <algorithm>

namespace Belmaro {

void Player::Construct() {
    Heal(HealthCapacity);
    Alive = true;
    BindCharacter(Character.get());
}

void Player::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Fighter");
    group.Field("Character", Character);
    group.Heading("Turns");
    group.Value("PauseAfterMove");
    group.Value("PauseAfterFightWon");
    group.Value("LogColor");
}

void Player::BindCharacter(Belmaro::Character* character) {
    // A null fighter leaves the present one and its subscriptions in place.
    if (!character) return;
    Character = Engine::Ref<Belmaro::Character>(character);
    hitSubscription_ = character->OnGetHit.Subscribe(
        this, [this](int damageAmount, bool, bool, bool, bool) { Damage(damageAmount); });
    comboSubscription_ = character->OnComboEnded.Subscribe(this, [this] {
        OnComboOver();
        if (OnComboEndAction) OnComboEndAction();
    });
    // Clears the previous fighter's extra handler; a subclass sets its own after calling this
    // method.
    extraHitSubscription_.Reset();
}

void Player::Reset() {
    // From any health of zero or more, adding the whole capacity and capping it gives full health:
    // 30 + 100 is cut to 100. Heal does not touch Alive, so it is set separately.
    Heal(HealthCapacity);
    Alive = true;
}

void Player::SetName(std::string name) {
    Name = std::move(name);
    OnNameChange(this);
}

void Player::Heal(int health) {
    const int old = Health;
    // The saturating sum keeps a huge heal from wrapping to a negative number before the cap.
    // OnHeal is raised even when nothing was gained, with the old health for listeners to compare.
    Health = std::min(HealthCapacity, Keel::Saturating::Add(Health, health));
    OnHeal(this, old);
}

void Player::Damage(int damage) {
    const int old = Health;
    Health = std::max(0, Keel::Saturating::Sub(Health, damage));
    // Raised before Kill, so listeners see the health at 0 before they hear of the death.
    OnDamage(this, old);
    if (Health <= 0) Kill();
}

void Player::Kill() {
    Health = 0;
    // OnDeath is raised once per life: later hits on a dead player stop here until Alive is set
    // again.
    if (!Alive) return;
    Alive = false;
    LogMove("<b>" + Name + "</b> was killed");
    OnDeath(this);
}

float Player::GetNormalHealth() const {
    return HealthCapacity != 0 ? static_cast<float>(Health) / static_cast<float>(HealthCapacity) : 0.0f;
}

void Player::MakeMove(std::function<void()> onMoveComplete) {
    LogMove("<b>" + Name + "</b> started move");
    MoveActive = true;
    Engine::Ref<Player> self(this);
    // Stored before OnMove runs, because a move may complete within it. The Ref is checked after
    // the callback, which may have removed this player.
    CompleteMoveAction = [self, onMoveComplete = std::move(onMoveComplete)] {
        if (onMoveComplete) onMoveComplete();
        if (self) self->MoveActive = false;
    };
    OnMove();
}

void Player::CompleteMove() {
    LogMove("<b>" + Name + "</b> completed move");
    if (CompleteMoveAction) {
        auto action = CompleteMoveAction; // the action may start the next move, which replaces it
        action();
    }
    OnMoveEnd();
}

void Player::ItemsStacked() {
    OnItemsStacked();
    FightSounds::testSound(1.0f);
}

// Takes the same steps, in the same order, as the handler for the fighter's OnComboEnded.
void Player::ComboOver() {
    OnComboOver();
    if (OnComboEndAction) OnComboEndAction();
}

void Player::LogMove(const std::string& message) const {
    SystemLog::Log::Move("<color=#" + ::Extensions::ToHex(LogColor) + ">" + message + "</color>");
}

float Player::HitShakePower(int damageAmount, bool superShake) {
    // The integer division makes a step, not a slope: 49 / 50 is 0 and gives 0.05, while 50 / 50
    // is 1 and gives 0.15.
    const float base = Engine::Mathf::Lerp(0.05f, 0.15f, static_cast<float>(damageAmount / 50));
    return (superShake ? 0.3f : 0.0f) + base;
}

void Player::ReactToHit(int damageAmount, bool superShake, bool isCritical, bool bonusDamage,
                        bool immuneDamage, bool rightDirection) {
    // The shake and the number are independent; a missing arena or fighter skips only its own
    // part.
    if (Environment* arena = Environment::Global.get())
        arena->Shake(HitShakePower(damageAmount, superShake), superShake, nullptr, false);
    if (Belmaro::Character* fighter = Character.get())
        ScrollingDamage::ShowDamage(fighter->transform()->position() + Engine::Vector3(0, 1.4f, 0),
                                    damageAmount, rightDirection, isCritical, bonusDamage, immuneDamage);
}

} // namespace Belmaro
