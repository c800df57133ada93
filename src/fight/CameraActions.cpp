/*
 * Shakes the object around and returns it to the position recorded in Awake.
 */
#include "fight/CameraActions.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

namespace Belmaro {

void CameraActions::Awake() {
    restPosition_ = transform()->position();
}

void CameraActions::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) Shake();
}

void CameraActions::Shake() {
    Engine::Transform* t = transform();
    Tweening::DOKill(t);
    Tweening::DOShakePosition(t, duration, strenght, vibrato, randomless, false, true);
    // Gliding to the recorded place, not to where the shake began, keeps interrupted shakes from
    // adding up to a drift. With a duration of 1, the glide runs from 1 to 1.5 seconds.
    Tweening::DOMove(t, restPosition_, 0.5f).SetDelay(duration);
}

} // namespace Belmaro
