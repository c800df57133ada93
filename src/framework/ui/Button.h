#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/ui/Widget.h"

namespace Keel::UI {

// A pressable control: its click event, with an optional elastic bounce of its scale.
class Button : public Widget {
public:
    Engine::Event<bool> ClickEvent;
    bool TweenClick = false;
    bool TweenOneSizeClick = false;
    Engine::Vector3 OriginalScale{1, 1, 1};

    // Subclasses extend it and call it first.
    virtual void SubmitAction();

protected:
    void PointerClick(Engine::PointerEventData& data) override;
    void ConstructWidget() override;
};

} // namespace Keel::UI
