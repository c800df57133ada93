/*
 * Switches a two-state control, either at once through SetState or with a slide when clicked. A
 * click moves the handle towards the other mark and flips On, reapplies the look and raises
 * ToggleEvent only when the slide completes; the background fades alongside over the same
 * duration. ProcessWidget compares On with LastOnState each frame, so code may also assign On
 * directly and the look follows without an event.
 */
#include "framework/ui/Toggle.h"

#include "audio/Haptics.h"
#include "tween/Tweening.h"

namespace Keel::UI {

void Toggle::SetState(bool on) {
    On = on;
    if (ToggleHaptics) Belmaro::Haptics::PlayEffect(ToggleHaptics.get());
    Engine::RectTransform* mark = on ? PosOn.get() : PosOff.get();
    if (Handle && mark) Handle->SetAnchoredPosition(mark->anchoredPosition());
    if (BackgroundImage) BackgroundImage->color = on ? ColorOn : ColorOff;
}

void Toggle::PointerClick(Engine::PointerEventData&) {
    // Clicks during a slide are dropped, so On cannot flip twice.
    if (TogglingTransition) return;
    // The colour of the state the toggle is going to, read before anything switches.
    const Engine::Color target = On ? ColorOff : ColorOn;
    const Engine::Color from = BackgroundImage ? BackgroundImage->color : target;
    TogglingTransition = true;
    Engine::Ref<Toggle> self(this);
    Engine::RectTransform* mark = On ? PosOff.get() : PosOn.get();
    if (Handle && mark) {
        // The tween holds its own reference and tests it, because the handle may be destroyed
        // before it ends.
        Engine::Ref<Engine::RectTransform> handle = Handle;
        float x = mark->anchoredPosition().x;
        Tweening::To([handle] { return handle ? handle->anchoredPosition().x : 0.0f; },
                     [handle](float v) {
                         if (handle) handle->SetAnchoredPosition({v, handle->anchoredPosition().y});
                     },
                     x, ToggleDuration)
            .SetEase(ToggleTweenEase)
            .SetTarget(Handle.get())
            .OnComplete([self] {
                if (!self) return;
                // Cleared before the event, so a listener already sees a settled toggle.
                self->TogglingTransition = false;
                self->SetState(!self->On);
                self->LastOnState = self->On; // already shown: the next frame need not set it again
                self->ToggleEvent.Invoke(self->On);
            });
    } else {
        // Nothing to slide: the new state holds at once, and its colour fades in below.
        TogglingTransition = false;
        SetState(!On);
        LastOnState = On;
        // SetState has just painted the final colour; the old one is put back so the fade has
        // somewhere to start.
        if (BackgroundImage) BackgroundImage->color = from;
        ToggleEvent.Invoke(On);
    }
    if (BackgroundImage) {
        Engine::Ref<Engine::Image> bg = BackgroundImage;
        Tweening::To([bg] { return bg ? bg->color : Engine::Color::white(); },
                     [bg](Engine::Color c) {
                         if (bg) bg->color = c;
                     },
                     target, ToggleDuration)
            .SetTarget(BackgroundImage.get());
    }
}

void Toggle::ConstructWidget() {
    SetState(On);
    LastOnState = On;
}

void Toggle::ProcessWidget() {
    if (On != LastOnState) {
        SetState(On);
        LastOnState = On;
    }
}

} // namespace Keel::UI
