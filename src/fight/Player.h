#pragma once
// One side of the fight: a health pool, a name and a fighter. It takes damage when its fighter is
// hit and tells the main scene manager when its move is complete.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/Managed.h"

#include <functional>
#include <string>

namespace Belmaro {

class Character;
class CollectionChain;
class Player;

using HealthEvent = Engine::Event<Player*, int>; // (the player, the old health)
using GeneralEvent = Engine::Event<Player*>;

class Player : public Keel::Managed {
public:
    Engine::Ref<Belmaro::Character> Character;
    // Invoked by the opposing fighter when its combo against this player is over.
    std::function<void()> OnDamageDealth;
    // Invoked after this player's fighter has finished a combo.
    std::function<void()> OnComboEndAction;
    float PauseAfterMove = 0.0f;
    float PauseAfterFightWon = 0.0f;
    Engine::Color LogColor = Engine::Color::grey();
    std::string Name = "Unnamed";
    int Health = 100;
    int HealthCapacity = 100;
    bool Alive = true;
    HealthEvent OnHeal, OnDamage;
    GeneralEvent OnNameChange, OnDeath;
    bool MoveActive = false;
    std::function<void()> CompleteMoveAction;

    virtual void BindCharacter(Belmaro::Character* character);
    virtual void OnMove() {}
    virtual void OnMoveEnd() {}
    virtual void OnChainCollected(CollectionChain* /*chain*/) {}
    virtual void OnItemsStacked() {}
    virtual void OnItemsVisuallyCollected(CollectionChain* /*chain*/) {}
    virtual void OnComboOver() {}

    void Reset();
    void SetName(std::string name);
    void Heal(int health);
    void Damage(int damage);
    void Kill();
    float GetNormalHealth() const;
    void MakeMove(std::function<void()> onMoveComplete);
    void CompleteMove();
    void ChainCollapsed(CollectionChain* chain) { OnChainCollected(chain); }
    void ItemsVisuallyCollected(CollectionChain* chain) { OnItemsVisuallyCollected(chain); }
    void ItemsStacked();
    void ComboOver();
    void LogMove(const std::string& message) const;

    // The arena shake of a hit: a base of 0.05 below 50 damage and 0.15 from 50 on, plus 0.3 for
    // a super shake.
    static float HitShakePower(int damageAmount, bool superShake);

    void Construct() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    // The hit handler both kinds of player add: shake the arena and show the damage number above
    // the fighter, flying right for the enemy's fighter and left for the player's.
    void ReactToHit(int damageAmount, bool superShake, bool isCritical, bool bonusDamage, bool immuneDamage,
                    bool rightDirection);

    // The current fighter's subscriptions; binding another fighter drops them.
    Engine::ScopedSubscription hitSubscription_, comboSubscription_, extraHitSubscription_;
};

} // namespace Belmaro
