/*
 * Turns a left press on an image into a submit action with feedback: a colour flash, an optional
 * shrink and bounce, and a haptic effect. A press runs the press callbacks and then Click, so
 * submitting happens on the way down, and release only eases the look back through Reset. The
 * static isBlocked mutes pointer input for all instances at once, while a direct call to Click
 * still goes through.
 */
#include "framework/ui/Selectable.h"

#include "audio/Haptics.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

namespace Keel {

bool Selectable::isBlocked = false;

void Selectable::TweenColor(Engine::Color to, std::function<void()> then) {
    auto* image = GetComponent<Engine::Image>();
    if (!image) {
        // With no image there is nothing to fade, so the continuation runs at once.
        if (then) then();
        return;
    }
    Engine::Ref<Engine::Image> img(image);
    auto h = Tweening::To([img] { return img ? img->color : Engine::Color::white(); },
                          [img](Engine::Color c) {
                              if (img) img->color = c;
                          },
                          to, 0.2f)
                 .SetUpdate(true)
                 .SetTarget(image);
    if (then) h.OnComplete(std::move(then));
}

void Selectable::OnPointerDown(Engine::PointerEventData& data) {
    if (data.button != Engine::PointerEventData::InputButton::Left || isBlocked) return;
    if (PressDownAction) PressDownAction();
    PressDownEvent.Invoke();
    isPressed = true;
    Click(true, true, false);
}

void Selectable::Click(bool pressing, bool, bool) {
    if (SubmitAction) SubmitAction();
    SubmitEvent.Invoke();
    if (pressing) isPressed = true;
    Engine::Ref<Selectable> self(this);
    TweenColor(selectColor, [self] {
        if (self) self->TweenColor(self->idleColor, nullptr);
    });
    if (clickBounce) {
        Tweening::Tweens::Kill(transform());
        transform()->SetLocalScale(Engine::Vector3::one() * 0.8f);
        Tweening::DOScale(transform(), 1.0f, 0.3f).SetEase(Tweening::Ease::InQuad);
    }
    if (isHoldable) {
        // Stops the bounce started just above, so a holdable element stays at 0.8 until Reset
        // eases it back to 1.
        Tweening::Tweens::Kill(transform());
        transform()->SetLocalScale(Engine::Vector3::one() * 0.8f);
    }
    if (HapticEffect) Belmaro::Haptics::PlayEffect(HapticEffect.get());
}

void Selectable::OnPointerUp(Engine::PointerEventData&) {
    if (isBlocked) return;
    if (PressUpAction) PressUpAction();
    PressUpEvent.Invoke();
    Reset();
    isPressed = false;
}

void Selectable::Reset() {
    Tweening::DOScale(transform(), 1.0f, 0.3f).SetEase(Tweening::Ease::InQuad);
    TweenColor(idleColor, nullptr);
}

} // namespace Keel
