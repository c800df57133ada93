/*
 * Declares the free functions that start a tween on a transform's position, rotation or scale.
 * Each takes the transform first and hands back a handle instead of a Tween pointer, because tween
 * objects are pooled and reused after they die. Jumps return a SequenceHandle, the others a
 * TweenHandle. Loops, delay and the other settings that lock at the first tick must be set on a
 * new tween before it runs.
 */
#pragma once
// Tween shortcuts on a Transform. Each tween has the transform as its target, so
// Tweens::Kill(transform) (or DOKill) finds it, and it dies silently with its object.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tween/SequenceHandle.h"
#include "tween/TweenHandle.h"
#include "tween/TweenTypes.h"

#include <span>

namespace Tweening {

// Position in world space and in the parent's space.
TweenHandle DOMove(Engine::Transform* t, Engine::Vector3 endValue, float duration, bool snapping = false);
// End value and duration are neighbouring floats, so swapped arguments still compile: DOMoveX(t,
// 5, 0.5f) asks for an end value of 5 over a duration of 0.5.
TweenHandle DOMoveX(Engine::Transform* t, float endValue, float duration, bool snapping = false);
TweenHandle DOMoveY(Engine::Transform* t, float endValue, float duration, bool snapping = false);
TweenHandle DOMoveZ(Engine::Transform* t, float endValue, float duration, bool snapping = false);
TweenHandle DOLocalMove(Engine::Transform* t, Engine::Vector3 endValue, float duration,
                        bool snapping = false);
TweenHandle DOLocalMoveX(Engine::Transform* t, float endValue, float duration, bool snapping = false);
TweenHandle DOLocalMoveY(Engine::Transform* t, float endValue, float duration, bool snapping = false);
TweenHandle DOLocalMoveZ(Engine::Transform* t, float endValue, float duration, bool snapping = false);

// Local scale.
TweenHandle DOScale(Engine::Transform* t, Engine::Vector3 endValue, float duration);
TweenHandle DOScale(Engine::Transform* t, float endValue, float duration);
TweenHandle DOScaleX(Engine::Transform* t, float endValue, float duration);
TweenHandle DOScaleY(Engine::Transform* t, float endValue, float duration);
TweenHandle DOScaleZ(Engine::Transform* t, float endValue, float duration);

// Rotation to Euler angles (degrees), the shortest way unless told otherwise.
TweenHandle DORotate(Engine::Transform* t, Engine::Vector3 endEuler, float duration,
                     RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Engine::Transform* t, Engine::Vector3 endEuler, float duration,
                          RotateMode mode = RotateMode::Fast);
// Takes no RotateMode: a quaternion holds an orientation and no count of turns, so an end value of
// 360 degrees is the same orientation as no rotation.
TweenHandle DORotateQuaternion(Engine::Transform* t, Engine::Quaternion endValue, float duration);
TweenHandle DOLocalRotateQuaternion(Engine::Transform* t, Engine::Quaternion endValue, float duration);

// Punches of local position, scale and rotation (Euler offsets); none for a duration <= 0.
TweenHandle DOPunchPosition(Engine::Transform* t, Engine::Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f, bool snapping = false);
TweenHandle DOPunchScale(Engine::Transform* t, Engine::Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
TweenHandle DOPunchRotation(Engine::Transform* t, Engine::Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

// Shakes of local position, rotation and scale; none for a duration <= 0.
TweenHandle DOShakePosition(Engine::Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                            ShakeRandomness mode = ShakeRandomness::Full);
// Strength has no default here, so DOShakePosition(t, 1) resolves to the float overload with a
// strength of 1. A call that wants later arguments only must still spell out the strength.
TweenHandle DOShakePosition(Engine::Transform* t, float duration, Engine::Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                            ShakeRandomness mode = ShakeRandomness::Full);
// There is no snapping parameter, so the sixth argument means something else than in
// DOShakePosition: false there turns snapping off, while here it turns fadeOut off. The default
// strength is 90, not 1.
TweenHandle DOShakeRotation(Engine::Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true,
                            ShakeRandomness mode = ShakeRandomness::Full);
TweenHandle DOShakeRotation(Engine::Transform* t, float duration, Engine::Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true,
                            ShakeRandomness mode = ShakeRandomness::Full);
TweenHandle DOShakeScale(Engine::Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true,
                         ShakeRandomness mode = ShakeRandomness::Full);
TweenHandle DOShakeScale(Engine::Transform* t, float duration, Engine::Vector3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true,
                         ShakeRandomness mode = ShakeRandomness::Full);

// Jumps in world or local space.
SequenceHandle DOJump(Engine::Transform* t, Engine::Vector3 endValue, float jumpPower, int numJumps,
                      float duration, bool snapping = false);
// numJumps is an int followed by a float duration, and each converts to the other. Passing (0.5f,
// 3) in that place truncates to 0 jumps over a duration of 3.
SequenceHandle DOLocalJump(Engine::Transform* t, Engine::Vector3 endValue, float jumpPower, int numJumps,
                           float duration, bool snapping = false);

// Paths in world or local space, from the current position through the waypoints.
TweenHandle DOPath(Engine::Transform* t, std::span<const Engine::Vector3> waypoints, float duration,
                   const PathOptions& options = {});
// The span borrows the caller's points and the options may be a temporary, so both are only sure
// to exist until the call returns.
TweenHandle DOLocalPath(Engine::Transform* t, std::span<const Engine::Vector3> waypoints, float duration,
                        const PathOptions& options = {});

} // namespace Tweening
