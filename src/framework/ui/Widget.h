#pragma once
// Every screen element of the menus: takes pointer input unless it or a widget above it is in
// a transition, plays named transition clips and reports their end, and refreshes its view.
#include "engine/anim/Animation.h"
#include "engine/ui/EventHandlers.h"
#include "framework/Managed.h"

#include <functional>
#include <string>
#include <vector>

namespace Keel::UI {

class Widget;
class Dialog;
using WidgetAction = std::function<void(Widget*)>;

class Widget : public Keel::Managed, public Engine::IPointerClickHandler, public Engine::IPointerDownHandler {
public:
    Engine::Ref<Engine::Animation> Animations;
    bool _Interactive = true;
    bool _InTransition = false;
    bool TransitionStarted = false;
    std::string ActiveTransitionClipName;
    WidgetAction TransitionCompleteAction;

    // True only when the widget allows input and no transition plays on it or above it.
    bool Interactive() const { return _Interactive && !_InTransition; }
    // Sets the permission on this widget and every widget below it, inactive ones too.
    void SetInteractive(bool value);
    bool InTransition() const { return _InTransition; }

    void Construct() final { ConstructWidget(); }
    void Destruct() final { DestructWidget(); }
    void Process() final;

    void OnPointerClick(Engine::PointerEventData& data) override;
    void OnPointerDown(Engine::PointerEventData& data) override;

    virtual void UpdateView() {}

    void AnimateTransition(const std::string& clipName, WidgetAction onComplete);
    float TransitionLength(const std::string& clipName) const;
    std::vector<Widget*> GetChildWidgets(bool includeInactive) const;
    void EveryChildWidget(const WidgetAction& action, bool includeInactive) const;
    Dialog* GetParentDialog() const;
    void Refresh(bool refreshChildren, bool refreshInactive);

protected:
    virtual void PointerClick(Engine::PointerEventData& /*data*/) {}
    virtual void PointerDown(Engine::PointerEventData& /*data*/) {}
    virtual void ConstructWidget() {}
    virtual void DestructWidget() {}
    virtual void ProcessWidget() {}
};

} // namespace Keel::UI
