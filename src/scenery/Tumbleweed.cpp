/*
 * Moves a tumbleweed along the street with two independent tweens on its transform, an endless
 * spin and a chain of hops. Start records where it began and launches both; each finished hop
 * starts the next with new random values. Update watches for the end position, kills the tweens
 * there and either restarts from the recorded place or, while Block is set, leaves the weed where
 * it is. Block is worked out afresh on each pan the arena reports.
 */
#include "scenery/Tumbleweed.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "scenery/Environment.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

namespace Belmaro {

void Tumbleweed::Start() {
    // Must be read before Jump moves the weed, because every restart returns to this x and height.
    const Engine::Vector3 p = transform()->position();
    startX_ = p.x;
    startHeight_ = p.y;
    Spin();
    Jump();
    if (Environment* arena = Environment::Global.get())
        panSubscription_ = arena->OnPan.Subscribe(this, [this](int panCount) { CheckPanRules(panCount); });
}

void Tumbleweed::Spin() {
    Engine::Transform* t = transform();
    spin_ = t->localEulerAngles().z;
    // Half a turn every 0.6 s, each loop going on from where the last ended.
    Tweening::To([this] { return spin_; },
                 [this, t](float z) {
                     spin_ = z;
                     Engine::Vector3 e = t->localEulerAngles();
                     // Only z is replaced, so a tilt about the other two axes survives the spin.
                     e.z = z;
                     t->SetLocalEulerAngles(e);
                 },
                 spin_ - 180.0f, 0.6f)
        .SetEase(Tweening::Ease::Linear)
        .SetLoops(-1, Tweening::LoopType::Incremental)
        .SetTarget(t);
}

void Tumbleweed::Jump() {
    Engine::Transform* t = transform();
    Engine::Vector3 to = t->position();
    to.x += Engine::Random::Range(2.0f, 4.0f);
    const float height = Engine::Random::Range(0.8f, 1.2f);
    const float duration = Engine::Random::Range(0.4f, 1.0f);
    Engine::Ref<Tumbleweed> self(this);
    Tweening::DOJump(t, to, height, 1, duration).SetEase(Tweening::Ease::Linear).OnComplete([self] {
        if (self) self->Jump();
    });
}

void Tumbleweed::Update() {
    Engine::Transform* t = transform();
    if (t->position().x <= endPosition) return;
    // The spin was given this transform as its target, so this call stops it as well as the hop;
    // otherwise a second spin would run beside the old one after the restart.
    Tweening::DOKill(t);
    // A blocked weed stays past the end and comes back here each frame, so it restarts on the
    // first Update after Block clears.
    if (Block) return;
    t->SetLocalEulerAngles({});
    Engine::Vector3 p = t->position();
    p.x = startX_;
    p.y = startHeight_;
    t->SetPosition(p);
    Spin();
    Jump();
}

void Tumbleweed::CheckPanRules(int panCount) {
    const Environment* arena = Environment::Global.get();
    // On an End stage, panCount 1 leaves the weed running and panCount 2 blocks it; any later pan
    // that fails the test unblocks it.
    Block = panCount > 1 && arena && arena->CurrentEnvironmentType == EnvironmentType::End;
}

} // namespace Belmaro
