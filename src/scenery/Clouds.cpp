/*
 * Keeps a shuffled pool of cloud objects and lets a coroutine send them across the sky. An
 * inactive object counts as free: the coroutine switches it on and starts its tween, and the
 * tween's completion resets it, switches it off and reshuffles the pool. FixedUpdate starts the
 * coroutine once, and OnDisable clears the flag so that it can start again. Halting pauses the
 * tweens and leaves the coroutine's waits running.
 */
#include "scenery/Clouds.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/DelayedAction.h"
#include "framework/Extensions.h"
#include "tween/TransformTweens.h"

#include <cmath>

namespace Belmaro {

void Clouds::Start() {
    actualClouds.clear();
    for (const auto& cloud : clouds) {
        if (!cloud) continue;
        cloud->SetActive(false);
        actualClouds.push_back({cloud, {}});
    }
    ::Extensions::Shuffle(actualClouds);
}

void Clouds::FixedUpdate() {
    if (sequenceStarted_ || BlockClouds) return;
    // The first cloud of a sequence begins at x 0, so the sky is not empty while it would drift in
    // from the edge.
    isFirstTime = true;
    sequenceStarted_ = true;
    sequence_ = StartCoroutine(CloudSequence());
}

void Clouds::OnDisable() {
    StopCoroutine(sequence_);
    sequence_ = {};
    sequenceStarted_ = false;
}

Engine::Coroutine Clouds::CloudSequence() {
    // BlockClouds is looked at between clouds, so one already under way still finishes its
    // crossing.
    for (;;) {
        // Stays remembered as started, so a blocked layer starts no more until it is switched off and on.
        if (BlockClouds) co_return;
        CloudObject* cloud = ReturnInActive(actualClouds);
        if (!cloud) {
            co_await Engine::WaitForEndOfFrame();
            continue;
        }
        Engine::Transform* t = cloud->Cloud->transform();
        Engine::Vector3 p = t->position();
        p.x = isFirstTime ? 0.0f : rangeX.x;
        t->SetPosition(p);
        cloud->Cloud->SetActive(true);

        // With the defaults the first cloud starts at x 0, where CalculateDistance gives 30 of the
        // 60 s, so it needs 30 s for the rest. Later clouds take the full 60 s.
        const float moveTime = isFirstTime ? speed - CalculateDistance(cloud->Cloud.get()) : speed;
        Engine::Ref<Clouds> self(this);
        // The callback finds its cloud by object and not by the pointer above, because another
        // cloud's arrival may have shuffled the list by then.
        Engine::Ref<Engine::GameObject> which = cloud->Cloud;
        cloud->CloudTween = Tweening::DOMoveX(t, rangeX.y, moveTime)
                                .SetEase(Tweening::Ease::Linear)
                                .OnComplete([self, which] {
                                    if (!self) return;
                                    for (CloudObject& c : self->actualClouds)
                                        if (c.Cloud == which) {
                                            self->ResetCloud(c);
                                            break;
                                        }
                                    ::Extensions::Shuffle(self->actualClouds);
                                });

        // Half a crossing between starts: 15 s after the first cloud, then 30 s, which keeps about
        // two clouds in the sky if the pool has enough.
        co_await Engine::WaitForSeconds(moveTime * 0.5f);
        isFirstTime = false;
        co_await Engine::WaitForEndOfFrame();
    }
}

CloudObject* Clouds::ReturnInActive(std::vector<CloudObject>& cloudObjects) {
    for (CloudObject& c : cloudObjects)
        if (c.Cloud && !c.Cloud->activeSelf()) return &c;
    return nullptr;
}

void Clouds::ResetCloud(CloudObject& cloud) {
    if (!cloud.Cloud) return;
    // The handle is killed and cleared before the object goes back to the entry edge, so no old
    // move can carry it off or be resumed later.
    cloud.CloudTween.Kill();
    cloud.CloudTween.Reset();
    Engine::Transform* t = cloud.Cloud->transform();
    Engine::Vector3 p = t->position();
    p.x = rangeX.x;
    t->SetPosition(p);
    cloud.Cloud->SetActive(false);
}

float Clouds::CalculateDistance(const Engine::GameObject* cloud) const {
    // Taken from the distance to the exit: 0 at the entry edge, the full speed at the exit. A
    // range without width returns 0 and avoids the division.
    const float span = std::fabs(rangeX.x - rangeX.y);
    if (!cloud || span <= 0.0f) return 0.0f;
    return speed * (1.0f - std::fabs(cloud->transform()->position().x - rangeX.y) / span);
}

void Clouds::HaltClouds() {
    if (Engine::Time::time < NextHaltTime) return;
    // The 0.6 s lock outlasts the 0.5 s pause, so the clouds are moving again before the next halt
    // is accepted.
    NextHaltTime = Engine::Time::time + 0.6f;
    for (CloudObject& c : actualClouds)
        if (c.CloudTween.IsPlaying()) c.CloudTween.Pause();
    for (const auto& animator : LayerAnimators)
        if (animator && animator->gameObject()->activeInHierarchy()) animator->SetTrigger("Animate Prop");
    restart_.Kill();
    Engine::Ref<Clouds> self(this);
    restart_ = com::DelayedAction(0.5f, [self] {
        if (self) self->RestartClouds();
    });
}

void Clouds::RestartClouds() {
    // Picks out the tweens that are paused and unfinished; an empty or killed handle fails the
    // first test.
    for (CloudObject& c : actualClouds)
        if (c.CloudTween.IsActive() && !c.CloudTween.IsComplete() && !c.CloudTween.IsPlaying())
            c.CloudTween.Play();
}

} // namespace Belmaro
