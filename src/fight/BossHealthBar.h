#pragma once
// The boss's health bar, with two tabs that slide out below it: the food the boss takes extra
// damage from and the food it resists.
#include "engine/ui/RectTransform.h"
#include "fight/HealthBar.h"

namespace Belmaro {

class BossHealthBar : public HealthBar {
public:
    // Small tabs whose first child is an image of the food.
    Engine::Ref<Engine::RectTransform> ResistRect;
    Engine::Ref<Engine::RectTransform> DamageRect;

    // Shows the two foods (card kinds) and slides the tabs out once the bar has arrived.
    void ShowAffixes(int resistanceItemID, int extraDamageItemID);
    // Tucks both tabs back under the bar at once.
    void ResetAffixes();

    static constexpr Engine::Vector2 DamageRectHidden{-69.12f, -6.3f};
    static constexpr Engine::Vector2 ResistRectHidden{-68.19f, -7.2f};
    static constexpr float DamageRectShownY = -52.9f;
    static constexpr float ResistRectShownY = -92.1f;

    void DeclareFields(Keel::ConstructionGroup& group) override;
};

} // namespace Belmaro
