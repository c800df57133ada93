/*
 * Builds the tweens and sequences that animate a Transform's position, scale and rotation. The
 * shortcuts pair a getter with the matching setter, pass both to a generic builder such as To,
 * ToAxis, Punch, Shake, Jump or ToPath, and tag the result through Targeted before returning its
 * handle. The accessors hold a bare pointer and own nothing, so that tag is what lets
 * Tween::HasDeadTarget notice when the transform has been destroyed.
 */
#include "tween/TransformTweens.h"

#include "tween/Tweening.h"

namespace Tweening {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

namespace {
// Accessors capture the transform alone, so they fit std::function's inline storage.
auto Position(Transform* t) {
    // The position is read at each call, so a builder gets the value of that moment and not the
    // one at creation.
    return [t] { return t->position(); };
}
auto SetPosition(Transform* t) {
    return [t](Vector3 v) { t->SetPosition(v); };
}
auto LocalPosition(Transform* t) {
    return [t] { return t->localPosition(); };
}
auto SetLocalPosition(Transform* t) {
    return [t](Vector3 v) { t->SetLocalPosition(v); };
}
auto LocalScale(Transform* t) {
    return [t] { return t->localScale(); };
}
auto SetLocalScale(Transform* t) {
    return [t](Vector3 v) { t->SetLocalScale(v); };
}
auto Rotation(Transform* t) {
    return [t] { return t->rotation(); };
}
auto SetRotation(Transform* t) {
    return [t](Quaternion q) { t->SetRotation(q); };
}
auto LocalRotation(Transform* t) {
    return [t] { return t->localRotation(); };
}
auto SetLocalRotation(Transform* t) {
    return [t](Quaternion q) { t->SetLocalRotation(q); };
}
auto LocalEuler(Transform* t) {
    return [t] { return t->localEulerAngles(); };
}
auto SetLocalEuler(Transform* t) {
    // Angles are written through a quaternion, while LocalEuler reads localEulerAngles. Different
    // angles can describe one rotation, such as 370 and 10 degrees about one axis, so a read need
    // not return the numbers last written.
    return [t](Vector3 e) { t->SetLocalRotation(EulerToQuaternion(e.x, e.y, e.z)); };
}

// Returns the handle type it was given, so one helper serves both tweens and sequences. It runs
// last in a shortcut, after options such as SetSnapping.
template <class H> H Targeted(H h, Transform* t) {
    // The cast presents the transform as an Engine::Object. Tween::SetTarget records a life for an
    // object target but clears it for a plain key, and the tween would then not notice the
    // transform's destruction.
    h.SetTarget(static_cast<const Engine::Object*>(t));
    return h;
}

// Gathers the arguments of the shake shortcuts, so the scalar and vector overloads differ only in
// strength and vectorBased. No range is checked here; the values go on to Shake as given.
ShakeSettings Settings(Vector3 strength, bool vectorBased, int vibrato, float randomness, bool fadeOut,
                       ShakeRandomness mode) {
    ShakeSettings s;
    s.strength = strength;
    s.vectorBased = vectorBased;
    s.vibrato = vibrato;
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    // A scalar shake of a transform also turns each offset about the vertical axis.
    s.aboutVertical = !vectorBased;
    s.mode = mode;
    return s;
}
} // namespace

TweenHandle DOMove(Transform* t, Vector3 endValue, float duration, bool snapping) {
    return Targeted(To(Position(t), SetPosition(t), endValue, duration).SetSnapping(snapping), t);
}
TweenHandle DOMoveX(Transform* t, float endValue, float duration, bool snapping) {
    // ToAxis gets the whole-vector accessors plus the axis to drive, so the one-axis moves need no
    // accessors of their own.
    return Targeted(ToAxis(Position(t), SetPosition(t), endValue, Axis::X, duration).SetSnapping(snapping),
                    t);
}
TweenHandle DOMoveY(Transform* t, float endValue, float duration, bool snapping) {
    return Targeted(ToAxis(Position(t), SetPosition(t), endValue, Axis::Y, duration).SetSnapping(snapping),
                    t);
}
TweenHandle DOMoveZ(Transform* t, float endValue, float duration, bool snapping) {
    return Targeted(ToAxis(Position(t), SetPosition(t), endValue, Axis::Z, duration).SetSnapping(snapping),
                    t);
}
TweenHandle DOLocalMove(Transform* t, Vector3 endValue, float duration, bool snapping) {
    return Targeted(To(LocalPosition(t), SetLocalPosition(t), endValue, duration).SetSnapping(snapping), t);
}
TweenHandle DOLocalMoveX(Transform* t, float endValue, float duration, bool snapping) {
    return Targeted(
        ToAxis(LocalPosition(t), SetLocalPosition(t), endValue, Axis::X, duration).SetSnapping(snapping), t);
}
TweenHandle DOLocalMoveY(Transform* t, float endValue, float duration, bool snapping) {
    return Targeted(
        ToAxis(LocalPosition(t), SetLocalPosition(t), endValue, Axis::Y, duration).SetSnapping(snapping), t);
}
TweenHandle DOLocalMoveZ(Transform* t, float endValue, float duration, bool snapping) {
    return Targeted(
        ToAxis(LocalPosition(t), SetLocalPosition(t), endValue, Axis::Z, duration).SetSnapping(snapping), t);
}

TweenHandle DOScale(Transform* t, Vector3 endValue, float duration) {
    return Targeted(To(LocalScale(t), SetLocalScale(t), endValue, duration), t);
}
TweenHandle DOScale(Transform* t, float endValue, float duration) {
    // A uniform scale goes through the vector overload: 2 becomes {2, 2, 2}, so all three axes
    // share one end value even when they start apart.
    return DOScale(t, Vector3{endValue, endValue, endValue}, duration);
}
TweenHandle DOScaleX(Transform* t, float endValue, float duration) {
    return Targeted(ToAxis(LocalScale(t), SetLocalScale(t), endValue, Axis::X, duration), t);
}
TweenHandle DOScaleY(Transform* t, float endValue, float duration) {
    return Targeted(ToAxis(LocalScale(t), SetLocalScale(t), endValue, Axis::Y, duration), t);
}
TweenHandle DOScaleZ(Transform* t, float endValue, float duration) {
    return Targeted(ToAxis(LocalScale(t), SetLocalScale(t), endValue, Axis::Z, duration), t);
}

TweenHandle DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    // The end is given as Euler angles but the accessors exchange quaternions, so mode goes along
    // to tell ToRotation which way to turn.
    return Targeted(ToRotation(Rotation(t), SetRotation(t), endEuler, duration, mode), t);
}
TweenHandle DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return Targeted(ToRotation(LocalRotation(t), SetLocalRotation(t), endEuler, duration, mode), t);
}
TweenHandle DORotateQuaternion(Transform* t, Quaternion endValue, float duration) {
    return Targeted(To(Rotation(t), SetRotation(t), endValue, duration), t);
}
TweenHandle DOLocalRotateQuaternion(Transform* t, Quaternion endValue, float duration) {
    return Targeted(To(LocalRotation(t), SetLocalRotation(t), endValue, duration), t);
}

TweenHandle DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity,
                            bool snapping) {
    // Punches act on the local position, so a moving parent can still carry the transform along
    // while the punch runs.
    return Targeted(Punch(LocalPosition(t), SetLocalPosition(t), punch, duration, vibrato, elasticity)
                        .SetSnapping(snapping),
                    t);
}
TweenHandle DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Targeted(Punch(LocalScale(t), SetLocalScale(t), punch, duration, vibrato, elasticity), t);
}
TweenHandle DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    // The punch is a vector of Euler offsets, so it needs the Euler accessors; the pair used by
    // DOLocalRotate deals in quaternions.
    return Targeted(Punch(LocalEuler(t), SetLocalEuler(t), punch, duration, vibrato, elasticity), t);
}

TweenHandle DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut, ShakeRandomness mode) {
    // One strength is spread over the axes, 0.5 becoming {0.5, 0.5, 0.5}, and vectorBased is
    // false, which makes Settings turn aboutVertical on.
    return Targeted(Shake(LocalPosition(t), SetLocalPosition(t), duration,
                          Settings({strength, strength, strength}, false, vibrato, randomness, fadeOut, mode))
                        .SetSnapping(snapping),
                    t);
}
TweenHandle DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut, ShakeRandomness mode) {
    return Targeted(Shake(LocalPosition(t), SetLocalPosition(t), duration,
                          Settings(strength, true, vibrato, randomness, fadeOut, mode))
                        .SetSnapping(snapping),
                    t);
}
TweenHandle DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut, ShakeRandomness mode) {
    return Targeted(
        Shake(LocalEuler(t), SetLocalEuler(t), duration,
              Settings({strength, strength, strength}, false, vibrato, randomness, fadeOut, mode)),
        t);
}
TweenHandle DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut, ShakeRandomness mode) {
    return Targeted(Shake(LocalEuler(t), SetLocalEuler(t), duration,
                          Settings(strength, true, vibrato, randomness, fadeOut, mode)),
                    t);
}
TweenHandle DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut, ShakeRandomness mode) {
    return Targeted(
        Shake(LocalScale(t), SetLocalScale(t), duration,
              Settings({strength, strength, strength}, false, vibrato, randomness, fadeOut, mode)),
        t);
}
TweenHandle DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut, ShakeRandomness mode) {
    return Targeted(Shake(LocalScale(t), SetLocalScale(t), duration,
                          Settings(strength, true, vibrato, randomness, fadeOut, mode)),
                    t);
}

SequenceHandle DOJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration,
                      bool snapping) {
    // Jump takes snapping as an argument, unlike the moves, which set it on the finished tween,
    // and its result is a sequence.
    return Targeted(Jump(Position(t), SetPosition(t), endValue, jumpPower, numJumps, duration, snapping), t);
}
SequenceHandle DOLocalJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration,
                           bool snapping) {
    return Targeted(
        Jump(LocalPosition(t), SetLocalPosition(t), endValue, jumpPower, numJumps, duration, snapping), t);
}

TweenHandle DOPath(Transform* t, std::span<const Vector3> waypoints, float duration,
                   const PathOptions& options) {
    // The span only views the caller's waypoints, so they must stay valid at least until this call
    // returns.
    return Targeted(ToPath(Position(t), SetPosition(t), waypoints, duration, options), t);
}
TweenHandle DOLocalPath(Transform* t, std::span<const Vector3> waypoints, float duration,
                        const PathOptions& options) {
    return Targeted(ToPath(LocalPosition(t), SetLocalPosition(t), waypoints, duration, options), t);
}

} // namespace Tweening
