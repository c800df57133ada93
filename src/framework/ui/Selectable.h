#pragma once
// Press feedback for images that are not widgets: colour flash, bounce, haptics.
#include "audio/HapticEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

#include <functional>
#include <memory>

namespace Keel {

class Selectable : public Engine::Component,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler {
public:
    std::function<void()> SubmitAction, PressUpAction, PressDownAction;
    std::shared_ptr<Belmaro::HapticEffect> HapticEffect;
    Engine::Event<> SubmitEvent, PressUpEvent, PressDownEvent;
    bool isPressed = false;
    bool isHoldable = false;
    bool clickBounce = true;
    Engine::Color selectColor = Engine::Color::white();
    Engine::Color idleColor = Engine::Color::white();
    static bool isBlocked;

    // playSound and playHaptics have no effect: the haptic effect plays on every click.
    void Click(bool pressing, bool playSound, bool playHaptics);
    void Reset();
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

private:
    void TweenColor(Engine::Color to, std::function<void()> then);
};

} // namespace Keel
