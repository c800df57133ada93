/*
 * Shows a finisher power-up's strength as a pulsing caption and lifts the caption and extra
 * sprites above the board along with the card's own layers.
 */
#include "board/CellPowerupFinisher.h"

#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <string>

namespace Belmaro {

void CellPowerupFinisher::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("Caption", Caption);
    CellPowerup::DeclareFields(g);
}

void CellPowerupFinisher::Setup(int strength) {
    // Stored before the caption check, so a card without a caption still carries its strength.
    Strength = strength;
    if (!Caption) return;
    Caption->text = std::to_string(strength);
    Tweening::DOScale(Caption->transform(), CaptionPulseScale, 1.0f)
        .SetEase(Tweening::Ease::Linear)
        .SetLoops(-1, Tweening::LoopType::Yoyo);
}

void CellPowerupFinisher::DisableMaskInteraction() {
    // The base handles shadow, glow and icon. The renderers below are unknown to it and would stay
    // clipped by the mask.
    CellPowerup::DisableMaskInteraction();
    if (CanvasObject) {
        CanvasObject->maskInteraction = Engine::SpriteMaskInteraction::None;
        CanvasObject->SetSortingLayerName("Over Everything");
    }
    for (auto& sprite : ExtraSortingSprites) {
        if (!sprite) continue;
        sprite->maskInteraction = Engine::SpriteMaskInteraction::None;
        sprite->SetSortingLayerName("Over Everything");
    }
}

} // namespace Belmaro
