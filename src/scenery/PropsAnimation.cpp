/*
 * Throws a chunk's props into the air as a staggered wave of tweens. ThrowProps walks the groups,
 * sorts a group on its first use, and hands each prop to Throw with a growing delay. The isRunning
 * flag is the gate: it is set once something was thrown, turns further ThrowProps calls away, and
 * is cleared from the kill callback of a scale tween.
 */
#include "scenery/PropsAnimation.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "tween/SequenceHandle.h"
#include "tween/TransformTweens.h"

#include <string>

namespace Belmaro {

void PropsAnimation::ThrowProps() {
    if (isRunning) return;
    bool thrown = false;
    for (size_t i = 0; i < propsItems.size(); ++i) {
        if (!propsItems[i]) {
            Engine::Debug::LogError("[PROPS ANIMATION] Props items entry " + std::to_string(i) +
                                        " is missing on <b>" + name() + "</b>",
                                    this);
            continue;
        }
        PropsItems& items = *propsItems[i];
        if (!items.isSorted) items.SortByDistance();
        for (size_t k = 0; k < items.props.size(); ++k) {
            Engine::Transform* prop = items.props[k].get();
            if (!prop) continue;
            // The delay restarts with each group and grows by 0.03 s per list position, so the
            // fifth prop (k = 4) starts 0.12 s after its group's first.
            Throw(prop, items.jumpRange, items.rotationRange, 0.03f * static_cast<float>(k));
            thrown = true;
        }
        for (const auto& animator : items.propsAnimators)
            if (animator) animator->SetTrigger("Animate Prop");
    }
    // With nothing thrown no tween would ever end the throw, and the props would never move again.
    isRunning = thrown;
}

// The pose read on entry is taken as the resting pose that the tweens lead back to, so a prop
// should be at rest when it is passed in.
void PropsAnimation::Throw(Engine::Transform* prop, float jumpRange, float rotationRange, float delay) {
    if (!prop) return;
    const Engine::Vector3 p = prop->localPosition();
    const Engine::Vector3 s = prop->localScale();
    const Engine::Vector3 a = prop->localEulerAngles();
    const float r = Engine::Random::Range(-rotationRange, rotationRange);
    const float u = Engine::Random::Range(-4.0f, 4.0f);
    const float v = Engine::Random::Range(-4.0f, 4.0f);
    const float w = Engine::Random::Range(-4.0f, 4.0f);
    using namespace Tweening;

    DOScale(prop, Engine::Vector3{1.2f * s.x, 0.8f * s.y, 1.2f * s.z}, 0.1f).SetDelay(delay);
    // The z tilt is the product of two draws: with rotationRange 10 it reaches at most 40 degrees
    // either way, while x and y stay within 4.
    DOLocalRotate(prop, Engine::Vector3{a.x + u, a.y + v, a.z + r * w}, 0.1f).SetDelay(delay);
    DOLocalJump(prop, p, jumpRange, 1, 0.5f).SetEase(Ease::InFlash).SetDelay(delay);

    const float late = delay + 0.2f;
    DOScale(prop, Engine::Vector3{0.8f * s.x, 1.2f * s.y, 0.8f * s.z}, 0.3f).SetDelay(late);
    DOLocalRotate(prop, a, 0.2f).SetDelay(late);
    // Killed with its prop or run to its end, either way the throw is over.
    Engine::Ref<PropsAnimation> self(this);
    // Starts at delay + 0.2 and lasts 0.3 s, so it ends at delay + 0.5, together with the hop.
    DOScale(prop, s, 0.3f).SetDelay(late).OnKill([self] {
        if (self) self->isRunning = false;
    });
}

} // namespace Belmaro
