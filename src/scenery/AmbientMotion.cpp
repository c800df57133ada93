/*
 * Runs three unrelated pieces of scenery, each driven by its own frame update. The blend shape
 * follows a number that an endless tween writes and Update copies to the mesh. The eyes run on one
 * timer that is compared with two limits, and the model variations on a timer whose limit is
 * redrawn after each change.
 */
#include "scenery/AmbientMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/Extensions.h"
#include "game/Balance.h"
#include "tween/Tweening.h"

namespace Belmaro {

void BlendShapeLooper::Awake() {
    if (!mySkinnedMesh) mySkinnedMesh.Reset(GetComponent<Engine::SkinnedMeshRenderer>());
    // With no mesh set or found, the component removes itself before a tween exists, so nothing is
    // left running for it.
    if (!mySkinnedMesh) {
        Destroy(this);
        return;
    }
    targetFloat = 0.0f;
    // One leg takes loopTime and Yoyo plays it backwards next, so the defaults give 0.5 s up to
    // 100 and 0.5 s down to 0.
    Tweening::To([this] { return targetFloat; }, [this](float v) { targetFloat = v; }, maxFloat, loopTime)
        .SetEase(easeType)
        .SetLoops(-1, Tweening::LoopType::Yoyo)
        .SetTarget(this);
}

void BlendShapeLooper::Update() {
    if (Engine::SkinnedMeshRenderer* mesh = mySkinnedMesh.get()) mesh->SetBlendShapeWeight(0, targetFloat);
}

void Blinking::SetUp() {
    const bool on = Balance::Config.CharacterEyes != 0;
    if (Engine::Renderer* eyes = EyeRenderer.get()) eyes->SetEnabled(on);
    // Switching the component off also stops the blink timer, so SetUp has to be called from
    // outside to bring the eyes back.
    SetEnabled(on);
    // A pair switched on again opens its eyes and starts a fresh wait.
    BlinkTimer = 0.0f;
    if (Engine::SpriteRenderer* holder = EyeMeshHolder.get()) holder->sprite = IdleEyes;
}

void Blinking::Update() {
    BlinkTimer += Engine::Time::deltaTime;
    Engine::SpriteRenderer* holder = EyeMeshHolder.get();
    // The longer limit is tested first because a timer past it is past the shorter one too. With
    // BlinkCount 3 the eyes shut after 3 s and open again after 3.3 s.
    if (BlinkTimer > 1.1f * BlinkCount) {
        if (holder) holder->sprite = IdleEyes;
        BlinkTimer = 0.0f;
    } else if (BlinkTimer > BlinkCount) {
        if (holder) holder->sprite = BlinkedEyes;
    }
}

void RandomAnimationController::Start() {
    Engine::Animator* animator = TargetAnimatorController.get();
    if (!animator || !animator->HasState(0, "Idle")) return;
    // Models side by side do not idle in step.
    animator->Play("Idle", 0, Engine::Random::Range(0.0f, 1.0f));
}

void RandomAnimationController::Update() {
    PassedIntervalTime += Engine::Time::deltaTime;
    if (PassedIntervalTime < ChosenTimeInterval) return;
    // The time by which the frame overshot the interval is dropped, not carried into the next
    // wait.
    PassedIntervalTime = 0.0f;
    ChangeAnimation();
    ChosenTimeInterval = Engine::Random::Range(ChangeInterval.x, ChangeInterval.y);
}

void RandomAnimationController::ChangeAnimation() {
    Engine::Animator* animator = TargetAnimatorController.get();
    if (!animator) return;
    // A model without the float parameter skips this step but can still get the trigger below.
    if (::Extensions::HasFloat(animator, AnimationFloatName))
        animator->SetFloat(AnimationFloatName,
                           static_cast<float>(Engine::Random::Range(0, MaximumAnimationValue + 1)));
    if (!BirdRandomiser) animator->SetTrigger(AnimationTriggerName);
}

} // namespace Belmaro
