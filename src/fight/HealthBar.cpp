/*
 * Shows one fighter's health as two progress bars, a health fill and a damage trail, and keeps
 * them in step with a Player's events. Hits and heals arrive as fractions through ChangeHealth,
 * which sets the bars and raises OnBarUpdate; the health bar's own progress event then drives the
 * low-health pulse and the empty and full events. A bar with a CloneBar listens to that bar's
 * OnBarUpdate and copies its values. SubscribeTo must be called before the bar follows a player.
 */
#include "fight/HealthBar.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "fight/FloatingTextSounds.h"
#include "fight/Player.h"
#include "framework/Extensions.h"
#include "framework/Saturating.h"
#include "tween/Tweening.h"

#include <algorithm>
#include <cctype>

namespace Belmaro {

namespace {

std::string UpperCase(std::string text) {
    // toupper is undefined for negative values, so each char goes through unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The cast keeps the division from truncating: 30 of 100 gives 0.3, not 0. A capacity of zero or
// less counts as empty instead of dividing by zero.
float HealthFraction(const Player* p) {
    return p->HealthCapacity > 0 ? static_cast<float>(p->Health) / static_cast<float>(p->HealthCapacity)
                                 : 0.0f;
}

} // namespace

void HealthBar::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("HealthProgressBar", HealthProgressBar);
    group.Field("DamageProgressBar", DamageProgressBar);
    group.Field("ProgressBarName", ProgressBarName);
    group.Field("HealText", HealText);
    group.Heading("Optional");
    group.Field("CloneBar", CloneBar);
}

// The subscriptions are scoped members, and the lambdas capture this. The clone's values are
// copied once at once, because its event reports only later changes.
void HealthBar::Construct() {
    if (HealthProgressBar)
        progressSubscription_ = HealthProgressBar->OnProgressChange.Subscribe(
            this, [this](float value) { CheckHealthStatus(value); });
    if (HealthBar* clone = CloneBar.get()) {
        cloneSubscription_ = clone->OnBarUpdate.Subscribe(this, [this] { CloneBarValues(); });
        CloneBarValues();
    }
}

// Runs on the health bar's progress event, so whatever path changed the progress, the pulse and
// the events follow from the same value. The trail has no part in this.
void HealthBar::CheckHealthStatus(float value) {
    UpdateLowHealthPulse(value);
    if (value <= 0.0f) OnHealthEmpty.Invoke();
    if (value >= 1.0f) OnHealthFull.Invoke();
}

void HealthBar::UpdateLowHealthPulse(float value) {
    // The limit itself counts as low: with the default 0.25, 25 of 100 health pulses, 26 does not,
    // and 0 does not either.
    const bool low = value > 0.0f && value <= LowHealthFraction;
    // Only a crossing of the limit goes on; further hits while already low leave the running pulse
    // alone instead of restarting it.
    if (low == pulsing_) return;
    pulsing_ = low;
    Engine::Image* fill = HealthProgressBar ? HealthProgressBar->MovableBar.get() : nullptr;
    if (!fill) return;
    // The pulse loops without end, so it has to be killed here. It may stop at any point between
    // the two colours, hence the reset to white, which is also the colour the next pulse starts
    // from.
    Tweening::DOKill(fill);
    fill->color = Engine::Color::white();
    if (!low) return;
    // On unscaled time: a finisher's slow motion does not slow the warning.
    Engine::Ref<Engine::Image> image(fill);
    Tweening::To([image] { return image ? image->color : Engine::Color::white(); },
                 [image](Engine::Color c) {
                     if (image) image->color = c;
                 },
                 LowHealthPulseColor, LowHealthPulseSeconds)
        .SetEase(Tweening::Ease::InOutSine)
        .SetLoops(-1, Tweening::LoopType::Yoyo)
        .SetUpdate(true)
        .SetTarget(fill);
}

// Assigning the scoped subscriptions drops those to the previous player. OnDamageDealth is a
// single function, not an event, so this bar replaces whatever was set there before; its Ref is
// checked because the player may outlive the bar.
void HealthBar::SubscribeTo(Player* player) {
    if (!player) return;
    // Passing 0 as the maximum keeps the current MaximumHealth; a hit changes only the fraction.
    damageSubscription_ =
        player->OnDamage.Subscribe(this, [this](Player* p, int) { ChangeHealth(HealthFraction(p), 0); });
    healSubscription_ = player->OnHeal.Subscribe(this, [this](Player* p, int oldValue) {
        ChangeHealth(HealthFraction(p), p->HealthCapacity);
        // The text shows what was really gained, since Player::Heal caps the health first: healing
        // 30 at 90 of 100 shows +10, and healing at full health shows nothing.
        InvokeHealVisual(Keel::Saturating::Sub(p->Health, oldValue));
    });
    nameSubscription_ = player->OnNameChange.Subscribe(this, [this](Player* p) { SetBarName(p->Name); });
    Engine::Ref<HealthBar> self(this);
    player->OnDamageDealth = [self] {
        if (self) self->CleanDamage();
    };
    MaximumHealth = player->Health;
    OnBarUpdate.Invoke();
}

// Takes the new health as a fraction; a maximumHealth of 0 means the maximum stays as it is. Both
// multipliers are set before the progress, so listeners to the progress event find the new maximum
// in place.
void HealthBar::ChangeHealth(float value, int maximumHealth) {
    if (maximumHealth != 0) MaximumHealth = maximumHealth;
    ProgressBar2* health = HealthProgressBar.get();
    ProgressBar2* trail = DamageProgressBar.get();
    if (health) health->ChangeMultiplier(static_cast<float>(MaximumHealth));
    if (trail) trail->ChangeMultiplier(static_cast<float>(MaximumHealth));
    if (health) health->SetProgress(value);
    // The trail only rises here. With both at 0.8, a hit to 0.5 leaves the trail at 0.8, a heal to
    // 0.6 still does, and a heal to 0.9 lifts it to 0.9. Lowering it is left to CleanDamage.
    if (trail && value > trail->Progress()) trail->SetProgress(value);
    OnBarUpdate.Invoke();
}

// Drops the trail to the current health, which ends the display of the damage taken during the
// combo.
void HealthBar::CleanDamage() {
    if (DamageProgressBar && HealthProgressBar) DamageProgressBar->SetProgress(HealthProgressBar->Progress());
    OnBarUpdate.Invoke();
}

void HealthBar::ReceiveDamage(float damageValue) {
    if (ProgressBar2* health = HealthProgressBar.get()) {
        // Goes through ChangeHealth with the progress read back from the bar, so the bar's own
        // value is what the multipliers and the trail are matched to.
        health->SetProgress(health->Progress() - damageValue);
        ChangeHealth(health->Progress(), 0);
    }
    OnBarUpdate.Invoke();
}

void HealthBar::StartProgressBar(const std::string& progressBarName, float beginningValue) {
    if (ProgressBarName) ProgressBarName->text = UpperCase(progressBarName);
    ChangeHealth(beginningValue, 0);
}

void HealthBar::SetBarName(const std::string& barName) {
    if (ProgressBarName) ProgressBarName->text = UpperCase(barName);
    OnBarUpdate.Invoke();
}

// Heals of zero or less are ignored, so the refill of a player already at full health makes no
// sound. The sound plays even on a bar without a HealText.
void HealthBar::InvokeHealVisual(int healAmmount) {
    if (healAmmount <= 0) return;
    FloatingTextSounds::heal();
    Engine::Text* text = HealText.get();
    if (!text) return;
    text->text = "+" + Extensions::ConvertNumber(healAmmount);
    Engine::RectTransform* rect = text->rectTransform();
    // A second heal may come while the first text is still moving; its tweens are killed so the
    // new ones start from a fixed place and a transparent colour.
    Tweening::DOKill(rect);
    Tweening::DOKill(text);
    rect->SetAnchoredPosition({0, -20.4f});
    const Engine::Color green{0, 1, 0, 1};
    text->color = green.WithAlpha(0);
    Tweening::ToPropertyAxis<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(rect, 80.0f, Tweening::Axis::Y,
                                                                          0.5f);
    auto colour = [text](Engine::Color to, float duration) {
        return Tweening::To([text] { return text->color; }, [text](Engine::Color c) { text->color = c; }, to,
                            duration)
            .SetTarget(text);
    };
    // The fade in ends at 0.25 s, the text holds until 0.4 s, and the fade out ends at 0.5 s,
    // together with the rise.
    colour(green, 0.25f);
    colour(green.WithAlpha(0), 0.1f).SetDelay(0.4f);
}

// Copying goes one way, from the clone to this bar. The trail is set directly and not through
// ChangeHealth, so it can also fall when the source's trail is cleared.
void HealthBar::CloneBarValues() {
    HealthBar* clone = CloneBar.get();
    if (!clone) return;
    if (ProgressBarName && clone->ProgressBarName) ProgressBarName->text = clone->ProgressBarName->text;
    MaximumHealth = clone->MaximumHealth;
    if (HealthProgressBar) HealthProgressBar->ChangeMultiplier(static_cast<float>(MaximumHealth));
    if (DamageProgressBar) DamageProgressBar->ChangeMultiplier(static_cast<float>(MaximumHealth));
    // The progress follows the multipliers here too, as in ChangeHealth.
    if (HealthProgressBar && clone->HealthProgressBar)
        HealthProgressBar->SetProgress(clone->HealthProgressBar->Progress());
    if (DamageProgressBar && clone->DamageProgressBar)
        DamageProgressBar->SetProgress(clone->DamageProgressBar->Progress());
}

float HealthBar::Health() const {
    return HealthProgressBar ? HealthProgressBar->Progress() : 0.0f;
}

float HealthBar::DamageTrail() const {
    return DamageProgressBar ? DamageProgressBar->Progress() : 0.0f;
}

std::string HealthBar::BarName() const {
    return ProgressBarName ? ProgressBarName->text : std::string();
}

} // namespace Belmaro
