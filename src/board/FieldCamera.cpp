/*
 * Fits the board camera to a board's width and slides it up to hide the board or back down to show
 * it. Frame must come first, since it sets the height both moves are based on.
 */
#include "board/FieldCamera.h"

#include "engine/core/GameObject.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

namespace Belmaro {

void FieldCamera::Construct() {
    Camera.Reset(GetComponent<Engine::Camera>());
}

void FieldCamera::Frame(float width) {
    Frame(width, OffsetBottom, OffsetSide);
}

void FieldCamera::Frame(float width, float bottom, float side) {
    Engine::Camera* cam = Camera.get();
    if (!cam) return;
    const float framed = width + 2.0f * side;
    const float aspect = cam->aspect();
    // Half the height at which the view is exactly as wide as framed: 7 units at aspect 0.5 give 7
    // / 0.5 * 0.5 = 7.
    float half = framed / aspect * 0.5f;
    // Wider screens than the target show more around the board rather than cropping it.
    if (aspect / TargetAspectRatio > 1.0f) half *= aspect / TargetAspectRatio;
    cam->orthographicSize = half;
    Engine::Transform* t = transform();
    Tweening::DOKill(t);
    const Engine::Vector3 p = t->position();
    // Puts the view's lower edge at -bottom.
    t->SetPosition({width / 2.0f, half - bottom, p.z});
    // The framed height is where ShowField returns to, so it is known before showing or hiding.
    OriginalYAxis = half - bottom;
    if (FieldIsHidden) {
        HideField(true);
    } else {
        ShowField();
    }
    // Set last, so on the first framing ShowField returns early and the camera simply stays where
    // it was just placed.
    AxisConfirmed = true;
}

void FieldCamera::HideField(bool noDelay) {
    FieldIsHidden = true;
    Engine::Transform* t = transform();
    Tweening::DOKill(t);
    // Raising the camera makes the board sink out of view.
    const float y = OriginalYAxis + HiddenRise;
    if (noDelay) {
        Engine::Vector3 p = t->position();
        p.y = y;
        t->SetPosition(p);
        return;
    }
    Tweening::DOMoveY(t, y, 0.3f).SetEase(Tweening::Ease::InFlash);
}

void FieldCamera::ShowField() {
    if (!AxisConfirmed) return;
    FieldIsHidden = false;
    Engine::Transform* t = transform();
    Tweening::DOKill(t);
    Tweening::DOMoveY(t, OriginalYAxis, 0.4f).SetEase(Tweening::Ease::OutFlash);
}

} // namespace Belmaro
