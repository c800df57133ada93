/*
 * Moves a cover down over the screen and then off below it with a tween, and runs a callback when
 * each slide arrives. Show and Hide both go through Slide, which acts on OverlayRect alone. Hide
 * ends by parking the cover above the screen, so the next Show comes down from there.
 */
#include "flow/Transition.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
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
    // Tints before the cover turns active, so a valid environment's colour is in place from the
    // start. Without an environment the last tint stays.
    if (Environment* env = Environment::Global.get()) ChangeColorByID(env->activeEnvironment);
    gameObject()->SetActive(true);
    FlowSounds::uiWhoosh();
    Slide(CoveredY, std::move(onComplete));
}

void Transition::Hide(std::function<void()> onComplete) {
    FlowSounds::uiWhoosh();
    Engine::Ref<Transition> self(this);
    Slide(GoneY, [self, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        // onComplete may have destroyed the cover, so it is looked up only after that call.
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
    // With three colours, IDs 0 to 2 pass; 3 or -1 is logged and leaves the tint as it was.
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
    Engine::RectTransform* rect = OverlayRect.get();
    if (!rect) {
        // Nothing to slide: the screen counts as covered (or uncovered) at once.
        if (onArrived) onArrived();
        return;
    }
    // Ends a slide still running, so two tweens do not pull on the same position.
    Tweening::DOKill(rect);
    Tweening::ToPropertyAxis<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(rect, y, Tweening::Axis::Y,
                                                                          Duration)
        .SetEase(Tweening::Ease::InQuad)
        .OnComplete([onArrived = std::move(onArrived)] {
            if (onArrived) onArrived();
        });
}

} // namespace Belmaro
