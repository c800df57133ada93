/*
 * Slides a full-screen cover over the screen and off it again, telling callers when each slide
 * ends. Show and Hide both go through Slide, which keeps at most one slide running and collects
 * its callbacks in waiting_. On arrival the list is emptied first and then run in order, so a
 * callback may start the next slide itself.
 */
#include "flow/Transition.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "flow/FlowSounds.h"
#include "scenery/Environment.h"
#include "tween/Tweening.h"
#include "tween/Tweens.h"

#include <string>

namespace Belmaro {

void Transition::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("Overlay", Overlay);
    group.Field("ExtraOverlay", ExtraOverlay);
    group.Field("OverlayRect", OverlayRect);
    group.Heading("Settings");
    group.Value("Duration");
    group.Value("Colors");
}

void Transition::Show(std::function<void()> onComplete) {
    if (Environment* env = Environment::Global.get()) ChangeColorByID(env->activeEnvironment);
    gameObject()->SetActive(true);
    FlowSounds::uiWhoosh();
    Slide(CoveredY, std::move(onComplete));
}

void Transition::Hide(std::function<void()> onComplete) {
    FlowSounds::uiWhoosh();
    // Asked before Slide changes the state: a Hide that joins a running one must not add the
    // parking step again.
    const bool joining = sliding_ && slidingTo_ == GoneY;
    Slide(GoneY, std::move(onComplete));
    if (joining) return;
    // Once gone the cover waits above the screen, before any caller hears of it: a caller may
    // cover the screen again at once.
    Engine::Ref<Transition> self(this);
    // Slide clears waiting_ for a new slide, so this goes in afterwards, at the front: Hide(f)
    // then Hide(g) leaves parking, f, g.
    waiting_.insert(waiting_.begin(), [self] {
        Transition* cover = self.get();
        if (!cover) return;
        cover->gameObject()->SetActive(false);
        if (Engine::RectTransform* rect = cover->OverlayRect.get()) {
            Tweening::DOKill(rect);
            rect->SetAnchoredPosition(ReadyPosition);
        }
    });
}

void Transition::ChangeColorByID(int ID) {
    // Valid ids run from 0 to Colors.size() - 1; for others the overlays keep their last colour
    // and Show still slides.
    if (ID < 0 || ID >= static_cast<int>(Colors.size())) {
        Engine::Debug::LogError("Transition is missing environment colors! [" + std::to_string(ID) + "]",
                                this);
        return;
    }
    const Engine::Color c = Colors[static_cast<size_t>(ID)];
    if (Overlay) Overlay->color = c;
    if (ExtraOverlay) ExtraOverlay->color = c;
}

void Transition::Slide(float y, std::function<void()> onArrived) {
    if (sliding_ && slidingTo_ == y) {
        if (onArrived) waiting_.push_back(std::move(onArrived));
        return;
    }
    // Callbacks of a slide cut short by one the other way are dropped without being called.
    waiting_.clear();
    if (onArrived) waiting_.push_back(std::move(onArrived));
    Engine::RectTransform* rect = OverlayRect.get();
    auto arrive = [self = Engine::Ref<Transition>(this)] {
        Transition* cover = self.get();
        if (!cover) return;
        cover->sliding_ = false;
        // Moved out with sliding_ already false, since a callback that calls Show or Hide refills
        // waiting_ during this loop.
        auto callbacks = std::move(cover->waiting_);
        cover->waiting_.clear();
        for (auto& callback : callbacks)
            if (callback) callback();
    };
    if (!rect) {
        // Nothing to slide: the screen counts as covered (or uncovered) at once.
        sliding_ = false;
        arrive();
        return;
    }
    sliding_ = true;
    slidingTo_ = y;
    Tweening::DOKill(rect);
    Tweening::ToPropertyAxis<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(rect, y, Tweening::Axis::Y,
                                                                          Duration)
        .SetEase(Tweening::Ease::InQuad)
        .OnComplete(arrive);
}

} // namespace Belmaro
