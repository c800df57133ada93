/*
 * Runs the enemy's side from the balance rules. Setup fixes the level and health, BindCharacter
 * adds hit reactions and skin-based naming, and a move is a single combo whose end completes the
 * turn. Setup should come before the skin changes and moves, since both read Level.
 */
#include "fight/PlayerAI.h"

#include "fight/Character.h"
#include "fight/CharacterCustomisation.h"
#include "fight/FightContext.h"
#include "framework/Saturating.h"
#include "game/Balance.h"
#include "game/Game.h"

#include <string>

namespace Belmaro {

void PlayerAI::Setup(int currentLevel) {
    Level = Balance::EnemyLevel(Keel::Saturating::Add(currentLevel, 1), Game::CurrentEnemy);
    // The level comes first because the health depends on it, and the capacity precedes Heal,
    // which caps at it.
    HealthCapacity = Balance::EnemyHealth(Level, FightContext::CurrentEnemyType());
    Heal(HealthCapacity);
}

void PlayerAI::BindCharacter(Belmaro::Character* character) {
    // The base call resets extraHitSubscription_, so subscribing before it would lose the handler.
    Player::BindCharacter(character);
    if (!character) return;
    extraHitSubscription_ =
        character->OnGetHit.Subscribe(this, [this](int damageAmount, bool superShake, bool isCritical,
                                                   bool bonusDamage, bool immuneDamage) {
            ReactToHit(damageAmount, superShake, isCritical, bonusDamage, immuneDamage, true);
        });
    // Dropped even when the new fighter has no customisation, so the old one can no longer rename
    // this player.
    skinSubscription_.Reset();
    if (Belmaro::CharacterCustomisation* looks = character->CharacterCustomisation.get()) {
        skinSubscription_ = looks->OnSkinChange.Subscribe(this, [this](const SkinThemes* skin) {
            if (!skin) return;
            Name = skin->skinName + " Lv." + std::to_string(Level);
            OnNameChange(this);
        });
    }
}

void PlayerAI::OnMove() {
    if (Belmaro::Character* fighter = Character.get()) {
        const EnemyType type = FightContext::CurrentEnemyType();
        fighter->InitiateComboDamage(Balance::EnemyComboCount(Game::CurrentEnemy, type),
                                     Balance::EnemyDamagePower(Level, type), false);
    }
}

// The base handler calls this before OnComboEndAction, so the move is completed first.
void PlayerAI::OnComboOver() {
    CompleteMove();
}

} // namespace Belmaro
