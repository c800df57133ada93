/*
 * Spawns the marker for a failed purchase and runs its animation. ShowFail copies the template
 * onto the effect layer and calls Display on the copy, which starts the move, shrink and fade side
 * by side and then schedules its own destruction. The rect and the canvas group are each optional.
 */
#include "fight/ScrollingFail.h"

#include "engine/core/GameObject.h"
#include "fight/FloatingText.h"
#include "flow/MainManager.h"
#include "game/GameDatabase.h"
#include "screens/CoinWidget.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

namespace Belmaro {

using Tweening::Ease;

void ScrollingFail::ShowFail() {
    if (!MainManager::Inst) return;
    Engine::GameObject* copy = FloatingText::Instantiate(GameDatabase::Global().ScrollingFailTemplate,
                                                         FloatingText::EffectLayer(), "Scrolling Fail");
    if (auto* fail = copy ? copy->GetComponent<ScrollingFail>() : nullptr) {
        fail->Display();
    } else if (copy) {
        // A copy without the component would never be destroyed by Display, so it is removed at
        // once.
        Engine::Object::Destroy(copy);
    }
    // The counter bounces even when no marker could be made.
    if (CoinWidget* counter = FloatingText::Counter()) counter->Bounce();
}

void ScrollingFail::Display() {
    Engine::RectTransform* rect = MyRect ? MyRect.get() : dynamic_cast<Engine::RectTransform*>(transform());
    if (rect) {
        Tweening::DOKill(rect);
        rect->SetAnchoredPosition({0, -93});
        // The shrink starts as the one-second rise ends and finishes at 1.5 s, exactly at
        // Lifetime.
        Tweening::DOScale(rect, 0.0f, 0.5f).SetDelay(1.0f).SetEase(Ease::Linear);
        Tweening::ToProperty<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(rect, Engine::Vector2{0, 415},
                                                                          1.0f);
    }
    if (Engine::CanvasGroup* group = MyCanvasGroup.get()) {
        Tweening::DOKill(group);
        group->alpha = 0;
        // SetTarget ties the tweens to the group, which lets DOKill above find them. The marker
        // fades in by 0.5 s and out between 1.0 and 1.2 s.
        auto fade = [group](float to, float duration) {
            return Tweening::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to,
                                duration)
                .SetTarget(group);
        };
        fade(1.0f, 0.5f).SetEase(Ease::InOutSine);
        fade(0.0f, 0.2f).SetDelay(1.0f).SetEase(Ease::InOutSine);
    }
    Engine::Object::Destroy(gameObject(), Lifetime);
}

} // namespace Belmaro
