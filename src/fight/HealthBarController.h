#pragma once
// Slides the health bars in and out from the sides of the screen: the player's on the left, the
// enemy's or the boss's on the right. Positions are anchored x values in canvas units.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "tween/Ease.h"

namespace Belmaro {

class BossHealthBar;

class HealthBarController : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> PlayerHealthBarRect;
    Engine::Ref<Engine::RectTransform> EnemyHealthBarRect;
    Engine::Ref<Engine::RectTransform> EnemyBossHealthBarRect; // carries the BossHealthBar

    // The player's bar and the enemy's, or the boss's with its affix tabs for a boss.
    void ShowHealthBars(bool enemyIsBoss);
    // Every bar off screen, or all but the player's.
    void HideHealthBars(bool leavePlayerBar);

    BossHealthBar* BossBar() const;

    static constexpr float PlayerShownX = -230;
    static constexpr float PlayerHiddenX = -1134;
    static constexpr float EnemyShownX = 230;
    static constexpr float BossShownX = 211;
    static constexpr float EnemyHiddenX = 1134;

private:
    static void Slide(Engine::RectTransform* rect, float x, float duration, Tweening::Ease ease);
};

} // namespace Belmaro
