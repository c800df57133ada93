#pragma once
// Tweens of anything through a getter and a setter, plus punches, shakes, jumps and paths.
// Shortcuts for engine components are one-liners on top of these (see TransformTweens.h), e.g.
//   inline TweenHandle DOAnchorPos(RectTransform* r, Vector2 to, float d) {
//       return ToProperty<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(r, to, d);
//   }
// Getters are read once, at start-up (after any delay); setters are called on every update.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "tween/Easing.h"
#include "tween/SequenceHandle.h"
#include "tween/TweenHandle.h"
#include "tween/TweenTypes.h"
#include "tween/TweenValue.h"
#include "tween/Tweener.h"
#include "tween/Tweens.h"
#include "tween/Vibration.h"

#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace Tweening {

namespace detail {
Tweener* NewTweener();

template <class G> using GetterValue = std::decay_t<std::invoke_result_t<G&>>;

template <class G> Tweener::Getter WrapGetter(G getter) {
    return [g = std::move(getter)]() mutable { return Pack(g()); };
}
template <class T, class S> Tweener::Setter WrapSetter(S setter) {
    return [s = std::move(setter)](const TweenValue& v) mutable { s(Unpack<T>(v)); };
}
template <class T>
constexpr bool IsVectorLike = std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3> ||
                              std::is_same_v<T, Engine::Vector4> || std::is_same_v<T, Engine::Color>;
template <class T>
constexpr bool IsPoint = std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3>;

template <class Obj> void SetTargetOf(TweenHandle& h, Obj* obj) {
    if constexpr (std::is_convertible_v<Obj*, const Engine::Object*>) {
        h.SetTarget(static_cast<const Engine::Object*>(obj));
    } else {
        h.SetTarget(static_cast<const void*>(obj));
    }
}
} // namespace detail

// float, double, int, Vector2, Vector3, Vector4, Color, or Quaternion (spherical) values.
template <class G, class S, class T = detail::GetterValue<G>>
requires IsTweenable<T> TweenHandle To(G getter, S setter, std::type_identity_t<T> endValue, float duration) {
    Tweener* t = detail::NewTweener();
    t->SetupValue(KindOf<T>(), detail::WrapGetter(std::move(getter)),
                  detail::WrapSetter<T>(std::move(setter)), Pack(endValue), duration);
    return TweenHandle(t);
}

// A rotation to Euler angles in degrees, through a quaternion getter and setter.
template <class G, class S>
requires std::same_as<detail::GetterValue<G>, Engine::Quaternion> TweenHandle
ToRotation(G getter, S setter, Engine::Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast) {
    Tweener* t = detail::NewTweener();
    t->SetupRotation(detail::WrapGetter(std::move(getter)),
                     detail::WrapSetter<Engine::Quaternion>(std::move(setter)), endEuler, duration, mode);
    return TweenHandle(t);
}
template <class G, class S>
requires std::same_as<detail::GetterValue<G>, Engine::Quaternion>
    TweenHandle To(G getter, S setter, Engine::Vector3 endEuler, float duration) {
    return ToRotation(std::move(getter), std::move(setter), endEuler, duration, RotateMode::Fast);
}

// One component of a vector or colour; the others are left as they are at every update.
template <class G, class S, class T = detail::GetterValue<G>>
requires detail::IsVectorLike<T> TweenHandle ToAxis(G getter, S setter, float endValue, Axis axis,
                                                    float duration) {
    Tweener* t = detail::NewTweener();
    TweenValue end{};
    end.v[static_cast<int>(axis)] = endValue;
    t->SetupValue(KindOf<T>(), detail::WrapGetter(std::move(getter)),
                  detail::WrapSetter<T>(std::move(setter)), end, duration,
                  static_cast<uint8_t>(1u << static_cast<int>(axis)));
    return TweenHandle(t);
}

// The alpha of a colour only; the colour itself is read live at every update.
template <class G, class S>
requires std::same_as<detail::GetterValue<G>, Engine::Color>
    TweenHandle ToAlpha(G getter, S setter, float endAlpha, float duration) {
    return ToAxis(std::move(getter), std::move(setter), endAlpha, Axis::W, duration);
}

// Punch: out by `punch`, then decaying swings back and forth, ending where it started.
// No tween is made for a duration of 0 or less.
template <class G, class S, class T = detail::GetterValue<G>>
requires detail::IsPoint<T> TweenHandle Punch(G getter, S setter, Engine::Vector3 punch, float duration,
                                              int vibrato = 10, float elasticity = 1.0f) {
    if (duration <= 0.0f) return {};
    Tweener* t = detail::NewTweener();
    t->SetupPunch(detail::WrapGetter(std::move(getter)), detail::WrapSetter<T>(std::move(setter)), punch,
                  duration, vibrato, elasticity);
    return TweenHandle(t);
}

// Shake in random directions, ending where it started. No tween for a duration of 0 or less.
template <class G, class S, class T = detail::GetterValue<G>>
requires detail::IsPoint<T> TweenHandle Shake(G getter, S setter, float duration,
                                              const ShakeSettings& settings) {
    if (duration <= 0.0f) return {};
    Tweener* t = detail::NewTweener();
    t->SetupShake(detail::WrapGetter(std::move(getter)), detail::WrapSetter<T>(std::move(setter)), duration,
                  settings);
    return TweenHandle(t);
}

// Along a path through `points` at constant speed, starting from the current value.
template <class G, class S, class T = detail::GetterValue<G>>
requires detail::IsPoint<T> TweenHandle ToPath(G getter, S setter, std::span<const Engine::Vector3> points,
                                               float duration, const PathOptions& options = {}) {
    Tweener* t = detail::NewTweener();
    t->SetupPath(detail::WrapGetter(std::move(getter)), detail::WrapSetter<T>(std::move(setter)), points,
                 duration, options);
    return TweenHandle(t);
}

// Jumps to `endValue`: x (and z) go straight there while y hops `jumps` times `power` high and
// settles onto the end height. A sequence, eased as a whole with the default ease.
template <class G, class S, class T = detail::GetterValue<G>>
requires detail::IsPoint<T> SequenceHandle Jump(G getter, S setter, T endValue, float power, int jumps,
                                                float duration, bool snapping = false,
                                                JumpProgress progress = JumpProgress::Hops) {
    if (jumps < 1) jumps = 1;
    struct State {
        float startY = 0;
        float offsetY = 0;
        bool offsetSet = false;
    };
    auto state = std::make_shared<State>();
    SequenceHandle s = Tweens::Sequence();
    TweenHandle hops = ToAxis(getter, setter, power, Axis::Y, duration / static_cast<float>(jumps * 2))
                           .SetSnapping(snapping)
                           .SetEase(Ease::OutQuad)
                           .SetRelative()
                           .SetLoops(jumps * 2, LoopType::Yoyo)
                           .OnStart([state, getter]() mutable { state->startY = getter().y; });
    s.Append(
        ToAxis(getter, setter, endValue.x, Axis::X, duration).SetSnapping(snapping).SetEase(Ease::Linear));
    if constexpr (std::is_same_v<T, Engine::Vector3>)
        s.Join(ToAxis(getter, setter, endValue.z, Axis::Z, duration)
                   .SetSnapping(snapping)
                   .SetEase(Ease::Linear));
    s.Join(hops).SetEase(Tweens::defaultEaseType);
    hops.OnUpdate([state, getter, setter, hops, s, endValue, progress]() mutable {
        if (!state->offsetSet) {
            state->offsetSet = true;
            state->offsetY = s.IsRelative() ? endValue.y : endValue.y - state->startY;
        }
        const float fraction =
            progress == JumpProgress::Hops ? hops.ElapsedPercentage() : s.ElapsedPercentage(false);
        T p = getter();
        p.y += Easing::EasedValue(0.0f, state->offsetY, fraction, Ease::OutQuad);
        setter(p);
    });
    return s;
}

// A property of an object through its member getter and setter, with the object as target:
//   ToProperty<&Transform::localScale, &Transform::SetLocalScale>(t, Vector3::one(), 0.3f)
template <auto Getter, auto Setter, class Obj,
          class T = std::decay_t<std::invoke_result_t<decltype(Getter), Obj*>>>
TweenHandle ToProperty(Obj* obj, std::type_identity_t<T> endValue, float duration) {
    TweenHandle h = To([obj] { return std::invoke(Getter, obj); },
                       [obj](T v) { std::invoke(Setter, obj, v); }, endValue, duration);
    detail::SetTargetOf(h, obj);
    return h;
}
template <auto Getter, auto Setter, class Obj>
TweenHandle ToPropertyAxis(Obj* obj, float endValue, Axis axis, float duration) {
    TweenHandle h = ToAxis([obj] { return std::invoke(Getter, obj); },
                           [obj](auto v) { std::invoke(Setter, obj, v); }, endValue, axis, duration);
    detail::SetTargetOf(h, obj);
    return h;
}
template <auto Getter, auto Setter, class Obj>
TweenHandle FadeProperty(Obj* obj, float endAlpha, float duration) {
    return ToPropertyAxis<Getter, Setter>(obj, endAlpha, Axis::W, duration);
}

} // namespace Tweening
