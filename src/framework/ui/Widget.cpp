/*
 * Gates pointer input, runs transition clips and spreads calls over a widget subtree.
 * AnimateTransition starts a clip and marks the subtree as in transition; Process polls for the
 * clip's end, lifts the marks, runs the completion action and then hands over to ProcessWidget.
 * Clicks and presses reach the virtual handlers only while the widget is interactive and unmarked.
 */
#include "framework/ui/Widget.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/ui/Dialog.h"

namespace Keel::UI {

void Widget::SetInteractive(bool value) {
    EveryChildWidget([value](Widget* w) { w->_Interactive = value; }, true);
}

std::vector<Widget*> Widget::GetChildWidgets(bool includeInactive) const {
    return gameObject()->GetComponentsInChildren<Widget>(includeInactive);
}

void Widget::EveryChildWidget(const WidgetAction& action, bool includeInactive) const {
    // References are collected before the first action runs, since an action may destroy widgets
    // later in the list; those then read as null and are skipped.
    std::vector<Engine::Ref<Widget>> list;
    for (Widget* w : GetChildWidgets(includeInactive))
        list.emplace_back(w);
    for (auto& r : list)
        if (Widget* w = r.get()) action(w);
}

Dialog* Widget::GetParentDialog() const {
    return gameObject()->GetComponentInParent<Dialog>();
}

void Widget::Refresh(bool refreshChildren, bool refreshInactive) {
    if (!refreshChildren) {
        UpdateView();
        return;
    }
    EveryChildWidget([](Widget* w) { w->UpdateView(); }, refreshInactive);
}

void Widget::OnPointerClick(Engine::PointerEventData& data) {
    if (_Interactive && !_InTransition) PointerClick(data);
}

void Widget::OnPointerDown(Engine::PointerEventData& data) {
    if (_Interactive && !_InTransition) PointerDown(data);
}

float Widget::TransitionLength(const std::string& clipName) const {
    if (!Animations) return 0;
    Engine::ClipPtr clip = Animations->GetClip(clipName);
    return clip ? clip->length : 0.0f;
}

void Widget::AnimateTransition(const std::string& clipName, WidgetAction onComplete) {
    if (Animations && Animations->GetClip(clipName)) {
        if (Animations->isPlaying()) Animations->Stop();
        TransitionStarted = Animations->Play(clipName, Engine::PlayMode::StopAll);
        if (TransitionStarted) {
            ActiveTransitionClipName = clipName;
            TransitionCompleteAction = std::move(onComplete); // an earlier one is never called
            EveryChildWidget([](Widget* w) { w->_InTransition = true; }, true);
        }
        return;
    }
    if (!Animations) {
        Engine::Debug::LogWarning(
            "Animated transition requested but <b>Animations</b> field in <i>Widget</i> is not assigned",
            this);
    } else {
        Engine::Debug::LogWarning("Animation clip <b>" + clipName + "</b> for <i>Widget</i> cannot be found",
                                  this);
    }
    // With no clip to wait for, the action runs immediately, so a caller's sequence still
    // continues.
    if (onComplete) onComplete(this);
}

void Widget::Process() {
    // Losing the Animations component counts as the end too, or the subtree would stay blocked.
    if (TransitionStarted && (!Animations || !Animations->IsPlaying(ActiveTransitionClipName))) {
        TransitionStarted = false;
        ActiveTransitionClipName.clear();
        // Unmarked before the action, which may start the next transition and mark the subtree
        // again.
        EveryChildWidget([](Widget* w) { w->_InTransition = false; }, true);
        Engine::Ref<Widget> self(this);
        if (TransitionCompleteAction) {
            WidgetAction action = TransitionCompleteAction; // the field keeps its value
            action(this);
        }
        // The action may have destroyed this widget.
        if (!self) return;
    }
    ProcessWidget();
}

} // namespace Keel::UI
