#include "vault/ChestboxKey.h"

#include "engine/core/Transform.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

namespace Belmaro {

using namespace Tweening;

void ChestboxKey::OnEnable() {
    Tweens::Kill(transform());
    transform()->SetLocalRotation(Engine::Quaternion::identity());
    // Half a turn a second about its own up axis, for as long as it waits.
    DOLocalRotate(transform(), {0, -180, 0}, 1.0f, RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
}

void ChestboxKey::OnDisable() {
    Tweens::Kill(transform());
}

void ChestboxKey::GetTo(Engine::Vector3 keyHole, float duration, std::function<void()> onComplete) {
    inUse_ = true;
    Tweens::Kill(transform());
    DOMove(transform(), keyHole, duration);
    TweenHandle turn = DORotate(transform(), {0, 90, -90}, duration);
    if (onComplete) turn.OnComplete([done = std::move(onComplete)] { done(); });
}

} // namespace Belmaro
