/*
 * Forwards each call to a pooled tween that it finds again through a slot index and a generation
 * number, so no pointer is kept between calls. Settings and most controls run through Do, which
 * hands back a copy of the derived handle for chaining; most queries run through Query, which
 * supplies a fallback value. Copies of a handle share one tween, so a change made through one is
 * seen through the others. TweenHandle is the plain form, and any other handle built on the same
 * base converts to it.
 */
#pragma once
// A small, copyable reference to a pooled tween. It checks the tween's generation, so once the
// tween has died (or its object has been reused) every call is a harmless no-op and the
// queries answer as for a dead tween.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "tween/Ease.h"
#include "tween/Tween.h"
#include "tween/TweenTypes.h"
#include "tween/TweenValue.h"
#include "tween/Tweener.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace Tweening {

// Self must be the class that derives from TweenHandleBase<Self>, because self() casts down to it
// without a check.
template <class Self> class TweenHandleBase {
public:
    // Slot 0 is a real index, so the empty mark sits at the far end of the range, where Resolve's
    // bounds check turns it away.
    static constexpr uint32_t None = std::numeric_limits<uint32_t>::max();

    TweenHandleBase() = default;
    // Reads the slot's current generation, so the tween must still be alive here. A handle made
    // from an object already back in the pool would match the next tween to use that slot. A null
    // pointer leaves the handle empty.
    explicit TweenHandleBase(Tween* t) {
        if (t) {
            slot_ = t->Slot();
            generation_ = TweenGeneration(slot_);
        }
    }

    // The live tween, or null.
    Tween* Get() const { return slot_ == None ? nullptr : ResolveTween(slot_, generation_); }
    // The kind is tested before the cast, so a sequence yields null and the tweener-only settings
    // below pass over it.
    Tweener* AsTweener() const {
        Tween* t = Get();
        return t && t->kind() == Tween::Kind::Tweener ? static_cast<Tweener*>(t) : nullptr;
    }
    uint32_t SlotIndex() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // Forgets the tween (the tween itself carries on).
    void Reset() { slot_ = None, generation_ = 0; }
    // Compares identity, not life: two handles to the same dead tween stay equal, and so do two
    // empty ones.
    bool operator==(const TweenHandleBase& o) const {
        return slot_ == o.slot_ && generation_ == o.generation_;
    }

    // Settings, chainable.
    Self SetEase(Ease ease) {
        return Do([&](Tween* t) { t->SetEase(ease); });
    }
    Self SetEase(Ease ease, float overshoot) {
        return Do([&](Tween* t) { t->SetEase(ease, overshoot); });
    }
    Self SetEase(Ease ease, float amplitude, float period) {
        return Do([&](Tween* t) { t->SetEase(ease, amplitude, period); });
    }
    // The curve is moved into the tween only if it is alive; otherwise the parameter is simply
    // dropped. Moving from it is fine because Do runs its function at most once.
    Self SetEase(EaseCurve curve) {
        return Do([&](Tween* t) { t->SetEase(std::move(curve)); });
    }
    Self SetEase(const Engine::AnimationCurve& curve) {
        return Do([&](Tween* t) { t->SetEase(curve); });
    }
    Self SetDelay(float delay) {
        return Do([&](Tween* t) { t->SetDelay(delay); });
    }
    Self SetLoops(int loops) {
        return Do([&](Tween* t) { t->SetLoops(loops); });
    }
    Self SetLoops(int loops, LoopType type) {
        return Do([&](Tween* t) { t->SetLoops(loops, type); });
    }
    // true: real time, unaffected by the game's time scale.
    Self SetUpdate(bool unscaled) {
        return Do([&](Tween* t) { t->SetUpdate(t->GetUpdateType(), unscaled); });
    }
    Self SetUpdate(UpdateType type, bool unscaled = false) {
        return Do([&](Tween* t) { t->SetUpdate(type, unscaled); });
    }
    Self SetId(int id) {
        return Do([&](Tween* t) { t->SetId(id); });
    }
    Self SetId(std::string_view id) {
        return Do([&](Tween* t) { t->SetId(id); });
    }
    // Needed beside the other overloads: a string literal would otherwise convert to const void*
    // in preference to std::string_view, and the tween would be tagged with an address instead of
    // text. The pointer must be non-null and zero-terminated.
    Self SetId(const char* id) {
        return Do([&](Tween* t) { t->SetId(std::string_view(id)); });
    }
    Self SetId(const void* id) {
        return Do([&](Tween* t) { t->SetId(id); });
    }
    // Pointers to classes derived from Engine::Object choose this overload over const void*, as
    // long as the class definition is visible at the call. With only a forward declaration they
    // would go to the key overload.
    Self SetTarget(const Engine::Object* target) {
        return Do([&](Tween* t) { t->SetTarget(target); });
    }
    Self SetTarget(const void* key) {
        return Do([&](Tween* t) { t->SetTarget(key); });
    }
    Self SetRelative(bool relative = true) {
        return Do([&](Tween* t) { t->SetRelative(relative); });
    }
    Self SetAutoKill(bool autoKill = true) {
        return Do([&](Tween* t) { t->SetAutoKill(autoKill); });
    }
    Self SetTimeScale(float scale) {
        return Do([&](Tween* t) { t->SetTimeScale(scale); });
    }
    // Rounds every written component (tweeners only).
    Self SetSnapping(bool snapping = true) {
        if (Tweener* t = AsTweener()) t->SetSnapping(snapping);
        return self();
    }
    // From the end value to the current one (or from current + end value when relative), now.
    Self From(bool relative = false) {
        if (Tweener* t = AsTweener()) t->From(relative);
        return self();
    }
    // From `value` to the end value; a scalar on a vector tween fills the tweened components.
    template <class V> Self From(V value, bool setImmediately = true, bool relative = false) {
        // From(true) picks the overload above and means relative, while From(2.0f) comes here.
        // From(true, false) fits only this template and stops at this check, as bool is not a
        // tweenable type.
        static_assert(IsTweenable<V>, "not a tweenable value type");
        if (Tweener* t = AsTweener()) {
            // Scalars travel as a double, which holds every int exactly; the other types are
            // packed component by component.
            if constexpr (std::is_arithmetic_v<V>) {
                t->FromScalar(static_cast<double>(value), setImmediately, relative);
            } else {
                t->From(Pack(value), setImmediately, relative);
            }
        }
        return self();
    }

    // Callbacks are taken by value and moved in only while the tween lives. One added to a dead
    // tween is discarded uncalled, OnKill included.
    Self OnStart(TweenCallback f) {
        return Do([&](Tween* t) { t->OnStart(std::move(f)); });
    }
    Self OnPlay(TweenCallback f) {
        return Do([&](Tween* t) { t->OnPlay(std::move(f)); });
    }
    Self OnPause(TweenCallback f) {
        return Do([&](Tween* t) { t->OnPause(std::move(f)); });
    }
    Self OnRewind(TweenCallback f) {
        return Do([&](Tween* t) { t->OnRewind(std::move(f)); });
    }
    Self OnUpdate(TweenCallback f) {
        return Do([&](Tween* t) { t->OnUpdate(std::move(f)); });
    }
    Self OnStepComplete(TweenCallback f) {
        return Do([&](Tween* t) { t->OnStepComplete(std::move(f)); });
    }
    Self OnComplete(TweenCallback f) {
        return Do([&](Tween* t) { t->OnComplete(std::move(f)); });
    }
    Self OnKill(TweenCallback f) {
        return Do([&](Tween* t) { t->OnKill(std::move(f)); });
    }

    // Control, chainable where it makes sense.
    Self Play() {
        return Do([](Tween* t) { t->Play(); });
    }
    Self Pause() {
        return Do([](Tween* t) { t->Pause(); });
    }
    Self TogglePause() {
        return Do([](Tween* t) { t->TogglePause(); });
    }
    Self PlayBackwards() {
        return Do([](Tween* t) { t->PlayBackwards(); });
    }
    Self PlayForward() {
        return Do([](Tween* t) { t->PlayForward(); });
    }
    Self Restart(bool includeDelay = true, float changeDelayTo = -1.0f) {
        return Do([&](Tween* t) { t->Restart(includeDelay, changeDelayTo); });
    }
    Self Rewind(bool includeDelay = true) {
        return Do([&](Tween* t) { t->Rewind(includeDelay); });
    }
    Self Goto(float to, bool andPlay = false) {
        return Do([&](Tween* t) { t->Goto(to, andPlay); });
    }
    void Complete(bool withCallbacks = false) const {
        if (Tween* t = Get()) t->Complete(withCallbacks);
    }
    // The handle keeps its slot and generation afterwards; once the tween is dead, Get returns
    // null without any Reset.
    void Kill(bool complete = false) const {
        if (Tween* t = Get()) t->Kill(complete);
    }

    // Queries; a dead tween is inactive, not playing and reports zeros.
    bool IsActive() const {
        Tween* t = Get();
        return t && t->IsActive();
    }
    bool IsPlaying() const { return Query(&Tween::IsPlaying, false); }
    // Also false once the tween is dead, so code waiting for the end of an auto-killed tween has
    // to test IsActive too.
    bool IsComplete() const { return Query(&Tween::IsComplete, false); }
    bool IsBackwards() const { return Query(&Tween::IsBackwards, false); }
    bool IsInitialized() const { return Query(&Tween::IsInitialized, false); }
    bool IsRelative() const { return Query(&Tween::IsRelative, false); }
    int CompletedLoops() const { return Query(&Tween::CompletedLoops, 0); }
    int Loops() const { return Query(&Tween::Loops, 0); }
    float Delay() const { return Query(&Tween::Delay, 0.0f); }
    float ElapsedDelay() const { return Query(&Tween::ElapsedDelay, 0.0f); }
    float Duration(bool includeLoops = true) const {
        // Takes an argument, so it cannot go through Query, which accepts only getters without
        // parameters.
        Tween* t = Get();
        return t ? t->Duration(includeLoops) : 0.0f;
    }
    float Elapsed(bool includeLoops = true) const {
        Tween* t = Get();
        return t ? t->Elapsed(includeLoops) : 0.0f;
    }
    float ElapsedPercentage(bool includeLoops = true) const {
        Tween* t = Get();
        return t ? t->ElapsedPercentage(includeLoops) : 0.0f;
    }

protected:
    Self self() const { return static_cast<const Self&>(*this); }
    // Looks the tween up afresh for each link of a chain, so if one call kills it the remaining
    // ones do nothing.
    template <class Fn> Self Do(Fn&& fn) {
        if (Tween* t = Get()) fn(t);
        return self();
    }
    // R is deduced from both the getter and the fallback, so the two must agree exactly: a float
    // getter needs 0.0f, and a plain 0 would not compile.
    template <class R> R Query(R (Tween::*getter)() const, R fallback) const {
        Tween* t = Get();
        return t ? (t->*getter)() : fallback;
    }

    uint32_t slot_ = None;
    // New slots start at generation 1, so 0 matches no fresh tween.
    uint32_t generation_ = 0;
};

class TweenHandle : public TweenHandleBase<TweenHandle> {
public:
    using TweenHandleBase::TweenHandleBase;
    // Has to be declared: inherited constructors do not include the default one, and the
    // converting constructor below suppresses the implicit one.
    TweenHandle() = default;
    // Any handle (a sequence's too) as a plain tween handle.
    template <class S> TweenHandle(const TweenHandleBase<S>& other) {
        // Copies the stored generation instead of asking the manager for the current one, so a
        // stale handle stays stale after conversion.
        slot_ = other.SlotIndex();
        generation_ = other.Generation();
    }
};

} // namespace Tweening
