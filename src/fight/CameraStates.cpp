/*
 * Moves the camera rig and its field of view to a numbered preset by tweens. Set picks the boss
 * offset, cancels the tweens of an earlier call, starts the move and, unless noBack is given,
 * queues a second set of tweens to the fight view. Both legs use the offset chosen at the start.
 */
#include "fight/CameraStates.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "fight/FightContext.h"
#include "tween/TransformTweens.h"
#include "tween/Tween.h"
#include "tween/Tweening.h"
#include "tween/Tweens.h"

namespace Belmaro {

void CameraStates::Awake() {
    // A camera assigned beforehand is kept; otherwise one is looked up among the children,
    // inactive ones included.
    if (!CameraStateCamera)
        CameraStateCamera = Engine::Ref<Engine::Camera>(GetComponentInChildren<Engine::Camera>(true));
    PrivateCameraOffset = Engine::Vector3::zero();
}

void CameraStates::Set(int ID, bool noBack, bool forceBoss) {
    if (ID < 0 || ID >= static_cast<int>(PresetCameraStates.size())) {
        Engine::Debug::LogError("Camera ID is invalid, get new ID's from Zelmor Development scene!!!!", this);
        return;
    }
    const CameraStateInfo& view = PresetCameraStates[static_cast<size_t>(ID)];
    Engine::Vector3 offset = Engine::Vector3::zero();
    if (FightContext::CurrentEnemyType() == EnemyType::Boss && !view.OverrideBoss)
        offset = BossPositionOffset;
    // This comes after the enemy test, so forceBoss wins even for a view that sets OverrideBoss.
    if (forceBoss) offset = BossPositionOffset;
    PrivateCameraOffset = offset;

    Engine::Transform* rig = transform();
    Engine::Camera* cam = CameraStateCamera.get();
    // The delayed return of an earlier call is cancelled too; otherwise it would pull the rig away
    // from the new view.
    Tweening::DOKill(rig);
    if (cam) Tweening::DOKill(cam);

    auto fov = [cam](float to, float time) {
        Tweening::TweenHandle h = Tweening::To([cam] { return cam->fieldOfView; },
                                               [cam](float v) { cam->fieldOfView = v; }, to, time);
        // The tween is built from two functions, so it is tied to the camera here for the DOKill
        // on the camera to find it.
        h.SetTarget(cam);
        return h;
    };
    if (cam) fov(view.CameraFovState, view.TweenTime).SetEase(view.TweenEase);
    Tweening::DOMove(rig, view.CameraStateLocation + offset, view.TweenTime).SetEase(view.TweenEase);
    Tweening::DORotate(rig, view.CameraStateRotation, view.TweenTime).SetEase(view.TweenEase);
    if (noBack) return;

    // The range check above proves that the list is not empty, so the fight view at index 0
    // exists.
    const CameraStateInfo& base = PresetCameraStates[static_cast<size_t>(CameraView::Fight)];
    // The return waits for the outward move plus a tenth of a second: a TweenTime of 0.5 starts it
    // at 0.6.
    const float after = view.TweenTime + 0.1f;
    if (cam) fov(base.CameraFovState, base.TweenTime).SetEase(base.TweenEase).SetDelay(after);
    Tweening::DOMove(rig, base.CameraStateLocation + offset, base.TweenTime)
        .SetEase(base.TweenEase)
        .SetDelay(after);
    Tweening::DORotate(rig, base.CameraStateRotation, base.TweenTime).SetEase(base.TweenEase).SetDelay(after);
}

} // namespace Belmaro
