/*
 * Moves the player's, enemy's and boss's bars between fixed shown and hidden x positions with
 * tweens. ShowHealthBars brings in the player's bar and one of the two opposing bars while sending
 * the other away, and HideHealthBars sends them back out; both work through Slide, which skips a
 * bar that is not set.
 */
#include "fight/HealthBarController.h"

#include "engine/core/GameObject.h"
#include "fight/BossHealthBar.h"
#include "fight/FightContext.h"
#include "tween/Tweening.h"

namespace Belmaro {

using Tweening::Ease;

void HealthBarController::Slide(Engine::RectTransform* rect, float x, float duration, Ease ease) {
    if (!rect) return;
    // Ends a slide still under way, so a hide right after a show does not pull the bar both ways;
    // the new slide starts from wherever the bar is.
    Tweening::DOKill(rect);
    Tweening::ToPropertyAxis<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(rect, x, Tweening::Axis::X,
                                                                          duration)
        .SetEase(ease);
}

BossHealthBar* HealthBarController::BossBar() const {
    Engine::RectTransform* rect = EnemyBossHealthBarRect.get();
    return rect ? rect->gameObject()->GetComponentInChildren<BossHealthBar>(true) : nullptr;
}

void HealthBarController::ShowHealthBars(bool enemyIsBoss) {
    BossHealthBar* boss = BossBar();
    // Done for every opponent, not just bosses, so tabs from an earlier boss are cleared before
    // new ones are shown.
    if (boss) boss->ResetAffixes();
    Slide(PlayerHealthBarRect.get(), PlayerShownX, 0.5f, Ease::OutFlash);
    if (!enemyIsBoss) {
        Slide(EnemyHealthBarRect.get(), EnemyShownX, 0.5f, Ease::OutFlash);
        Slide(EnemyBossHealthBarRect.get(), EnemyHiddenX, 0.2f, Ease::InFlash);
        return;
    }
    // Without a current enemy the boss bar still slides in, but no tabs are shown.
    Slide(EnemyHealthBarRect.get(), EnemyHiddenX, 0.2f, Ease::InFlash);
    Slide(EnemyBossHealthBarRect.get(), BossShownX, 0.2f, Ease::InFlash);
    // The tabs wait as long as the bar's slide, so they come out once it has arrived.
    if (const EnemyStats* enemy = FightContext::CurrentEnemyStats(); enemy && boss)
        boss->ShowAffixes(enemy->ResistanceDamageItemID, enemy->ExtraDamageItemID);
}

void HealthBarController::HideHealthBars(bool leavePlayerBar) {
    if (!leavePlayerBar) Slide(PlayerHealthBarRect.get(), PlayerHiddenX, 0.2f, Ease::InFlash);
    Slide(EnemyHealthBarRect.get(), EnemyHiddenX, 0.2f, Ease::InFlash);
    Slide(EnemyBossHealthBarRect.get(), EnemyHiddenX, 0.2f, Ease::InFlash);
}

} // namespace Belmaro
