#pragma once
// A fighter's health bar: the health itself and, behind it, the damage trail that still shows
// the health from before the current combo. Damage lowers only the health; the trail catches up
// when the opponent's combo ends; healing lifts both at once.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "framework/Managed.h"
#include "screens/ProgressBar2.h"

#include <string>

namespace Belmaro {

class Player;

class HealthBar : public Keel::Managed {
public:
    Engine::Ref<ProgressBar2> HealthProgressBar;
    Engine::Ref<ProgressBar2> DamageProgressBar;
    Engine::Ref<Engine::Text> ProgressBarName;
    Engine::Ref<Engine::Text> HealText;
    // Another bar whose values this one mirrors (optional).
    Engine::Ref<HealthBar> CloneBar;

    int MaximumHealth = 0; // the number shown when the bar is full
    // At or below this share of health (and above 0) the health fill pulses, so low health is
    // seen at a glance.
    float LowHealthFraction = 0.25f;
    float LowHealthPulseSeconds = 0.32f;
    Engine::Color LowHealthPulseColor{1.0f, 0.45f, 0.4f, 0.55f};
    bool LowHealthPulsing() const { return pulsing_; }

    Engine::Event<> OnBarUpdate;   // after every change
    Engine::Event<> OnHealthEmpty; // the health reached 0
    Engine::Event<> OnHealthFull;  // the health reached 1

    // Follows the player's damage, heals and name, and clears the trail when the opponent's
    // combo against the player is over. Binding another player drops the previous one.
    void SubscribeTo(Player* player);

    // Values are fractions 0 .. 1 of full health.
    void StartProgressBar(const std::string& progressBarName, float beginningValue);
    void ChangeHealth(float value, int maximumHealth);
    void ReceiveDamage(float damageValue);
    void CleanDamage();
    void SetBarName(const std::string& barName);
    void InvokeHealVisual(int healAmmount);
    void CloneBarValues();

    float Health() const;
    float DamageTrail() const;
    std::string BarName() const;

    void Construct() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    void CheckHealthStatus(float value);
    void UpdateLowHealthPulse(float value);
    bool pulsing_ = false;

    Engine::ScopedSubscription progressSubscription_, cloneSubscription_;
    Engine::ScopedSubscription damageSubscription_, healSubscription_, nameSubscription_;
};

} // namespace Belmaro
