/*
 * Turns a click into ClickEvent and, when a tween flag is set, a bounce of the scale.
 */
#include "framework/ui/Button.h"

#include "engine/core/Transform.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

namespace Keel::UI {

void Button::ConstructWidget() {
    OriginalScale = transform()->localScale();
}

void Button::PointerClick(Engine::PointerEventData&) {
    SubmitAction();
}

void Button::SubmitAction() {
    ClickEvent.Invoke(true);
    if (!TweenClick && !TweenOneSizeClick) return;
    // Ends a bounce still running, so two tweens do not drive the scale at once. Each restart is
    // from 0.9 of the recorded scale, so quick clicks do not add up.
    Tweening::Tweens::Kill(transform());
    transform()->SetLocalScale(OriginalScale * 0.9f);
    // With both flags set, TweenClick wins.
    Engine::Vector3 target = TweenClick ? OriginalScale : Engine::Vector3::one();
    Tweening::DOScale(transform(), target, 0.4f).SetEase(Tweening::Ease::OutElastic);
}

} // namespace Keel::UI
