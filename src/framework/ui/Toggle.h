#pragma once
#include "audio/HapticEffect.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/Widget.h"
#include "tween/Ease.h"

#include <memory>

namespace Keel::UI {

// An on/off switch with a sliding knob and a background colour per state.
class Toggle : public Widget {
public:
    bool On = false;
    Engine::Event<bool> ToggleEvent;
    Engine::Color ColorOn = Engine::Color::white();
    Engine::Color ColorOff = Engine::Color::white();
    float ToggleDuration = 0.2f;
    Tweening::Ease ToggleTweenEase = Tweening::Ease::InOutQuad;
    std::shared_ptr<Belmaro::HapticEffect> ToggleHaptics;
    Engine::Ref<Engine::RectTransform> Handle;
    Engine::Ref<Engine::RectTransform> PosOn;
    Engine::Ref<Engine::RectTransform> PosOff;
    Engine::Ref<Engine::Image> BackgroundImage;

    // The state and its look at once, without animation.
    void SetState(bool on);

protected:
    void PointerClick(Engine::PointerEventData& data) override;
    void ConstructWidget() override;
    void ProcessWidget() override;

private:
    bool TogglingTransition = false;
    bool LastOnState = false;
};

} // namespace Keel::UI
