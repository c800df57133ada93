/*
 * Uses a tween from zero to zero as a timer, so only its duration matters.
 */
#include "framework/DelayedAction.h"

#include "tween/Tweening.h"

#include <memory>

namespace com {

Tweening::TweenHandle DelayedAction(float delay, std::function<void()> action) {
    // Shared by both lambdas, which outlive this call.
    auto dummy = std::make_shared<float>(0.0f);
    return Tweening::To([dummy] { return *dummy; }, [dummy](float v) { *dummy = v; }, 0.0f, delay)
        .OnComplete([action = std::move(action)] {
            if (action) action();
        });
}

} // namespace com
