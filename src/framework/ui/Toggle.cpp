/*
 * Slides the knob to the other side on a click and changes the state only when the slide ends, so
 * On still holds the old value during the movement. SetState applies state, knob position and
 * colour in one go; both the end of the slide and direct changes of On lead to it. ToggleEvent is
 * raised on the click path, not by SetState.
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
    // Clicks during a slide are dropped, otherwise two tweens would drive the same knob.
    if (TogglingTransition) return;
    TogglingTransition = true;
    Engine::Ref<Toggle> self(this);
    Engine::RectTransform* mark = On ? PosOff.get() : PosOn.get();
    if (Handle && mark) {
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
                // Cleared before the event, so a listener already sees IsToggling as false.
                self->TogglingTransition = false;
                self->SetState(!self->On);
                self->ToggleEvent.Invoke(self->On);
            });
    } else {
        // Nothing to slide: the new state holds at once.
        TogglingTransition = false;
        SetState(!On);
        ToggleEvent.Invoke(On);
    }
    if (BackgroundImage) {
        Engine::Ref<Engine::Image> bg = BackgroundImage;
        Tweening::To([bg] { return bg ? bg->color : Engine::Color::white(); },
                     [bg](Engine::Color c) {
                         if (bg) bg->color = c;
                     },
                     On ? ColorOff : ColorOn, ToggleDuration)
            .SetTarget(BackgroundImage.get());
    }
}

void Toggle::ConstructWidget() {
    SetState(On);
    LastOnState = On;
}

void Toggle::ProcessWidget() {
    // Catches code that wrote the public On field without SetState.
    if (On != LastOnState) {
        SetState(On);
        LastOnState = On;
    }
}

} // namespace Keel::UI
