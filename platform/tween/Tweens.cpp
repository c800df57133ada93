/*
 * Controls tweens as a group through the shared TweenManager and holds the library-wide defaults.
 * Bulk calls go through ForMatching or ForAll, which walk the manager's root tweens and count
 * those for which the operation returned true. The update calls pass scaled and unscaled time on
 * to the manager, and Clear empties it and restores the defaults.
 */
#include "tween/Tweens.h"

#include "tween/TweenManager.h"

namespace Tweening {

Ease Tweens::defaultEaseType = Ease::OutQuad;
float Tweens::defaultEaseOvershootOrAmplitude = Easing::DefaultOvershoot;
float Tweens::defaultEasePeriod = 0.0f;
bool Tweens::defaultAutoKill = true;
bool Tweens::defaultAutoPlay = true;
LoopType Tweens::defaultLoopType = LoopType::Restart;
UpdateType Tweens::defaultUpdateType = UpdateType::Normal;
bool Tweens::defaultTimeScaleIndependent = false;
float Tweens::timeScale = 1.0f;

namespace {
bool Matches(const Tween* t, const TweenKey& key) {
    switch (key.type) {
    case TweenKey::Type::Pointer:
        // A null key matches nothing; without that test it would equal the null target of a tween
        // that has none. Either the target or the object id may match.
        return key.pointer && (t->Target() == key.pointer || t->ObjectId() == key.pointer);
    case TweenKey::Type::Int:
        // HasIntId comes first so that a tween with no number set cannot match by its stored
        // default.
        return t->HasIntId() && t->IntId() == key.number;
    case TweenKey::Type::String:
        // An empty key matches nothing, so it cannot pick up tweens that have no text id.
        return !key.text.empty() && t->StringId() == key.text;
    }
    return false;
}

// The operation runs just on matching tweens, and the result is how many it succeeded on, not how
// many matched.
template <class Fn> int ForMatching(const TweenKey& key, Fn&& fn) {
    int count = 0;
    TweenManager::Get().ForEachRoot([&](Tween* t) {
        if (Matches(t, key) && fn(t)) ++count;
    });
    return count;
}

template <class Fn> int ForAll(Fn&& fn) {
    int count = 0;
    TweenManager::Get().ForEachRoot([&](Tween* t) {
        if (fn(t)) ++count;
    });
    return count;
}
} // namespace

void Tweens::Init() {
    TweenManager::Get().Init();
}

void Tweens::SetTweensCapacity(int tweeners, int sequences) {
    TweenManager& m = TweenManager::Get();
    // Init goes first so that the requested capacity is applied to a manager that is already set
    // up.
    m.Init();
    m.SetCapacity(tweeners, sequences);
}
int Tweens::TweenersCapacity() {
    return TweenManager::Get().TweenerCapacity();
}
int Tweens::SequencesCapacity() {
    return TweenManager::Get().SequenceCapacity();
}

SequenceHandle Tweens::Sequence() {
    return SequenceHandle(TweenManager::Get().NewSequence());
}

// Uses a tween with no accessors as a timer: the delay is its duration, nothing is written, and
// the callback runs on completion. A negative delay becomes 0.
TweenHandle Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    Tweener* t = TweenManager::Get().NewTweener();
    t->SetupValue(ValueKind::Float, nullptr, nullptr, TweenValue{}, delay);
    t->SetEase(Ease::Linear);
    // Passing the current update type back changes the time-scale setting alone.
    t->SetUpdate(t->GetUpdateType(), ignoreTimeScale);
    t->OnComplete(std::move(callback));
    return TweenHandle(t);
}

// The operation returns true whatever Kill does, so the count is the number of matches.
int Tweens::Kill(TweenKey key, bool complete) {
    return ForMatching(key, [&](Tween* t) {
        t->Kill(complete);
        return true;
    });
}
int Tweens::KillAll(bool complete) {
    return ForAll([&](Tween* t) {
        t->Kill(complete);
        return true;
    });
}
int Tweens::Complete(TweenKey key, bool withCallbacks) {
    return ForMatching(key, [&](Tween* t) { return t->Complete(withCallbacks); });
}
int Tweens::CompleteAll(bool withCallbacks) {
    return ForAll([&](Tween* t) { return t->Complete(withCallbacks); });
}
int Tweens::Pause(TweenKey key) {
    return ForMatching(key, [](Tween* t) { return t->Pause(); });
}
int Tweens::PauseAll() {
    return ForAll([](Tween* t) { return t->Pause(); });
}
int Tweens::Play(TweenKey key) {
    return ForMatching(key, [](Tween* t) { return t->Play(); });
}
int Tweens::PlayAll() {
    return ForAll([](Tween* t) { return t->Play(); });
}
int Tweens::Restart(TweenKey key, bool includeDelay) {
    return ForMatching(key, [&](Tween* t) { return t->Restart(includeDelay); });
}
int Tweens::Rewind(TweenKey key, bool includeDelay) {
    return ForMatching(key, [&](Tween* t) { return t->Rewind(includeDelay); });
}
int Tweens::TogglePause(TweenKey key) {
    return ForMatching(key, [](Tween* t) { return t->TogglePause(); });
}
int Tweens::Goto(TweenKey key, float to, bool andPlay) {
    return ForMatching(key, [&](Tween* t) { return t->Goto(to, andPlay); });
}
// A paused tween still counts unless alsoCheckIfPlaying is set.
bool Tweens::IsTweening(TweenKey key, bool alsoCheckIfPlaying) {
    return ForMatching(
               key, [&](Tween* t) { return t->IsActive() && (!alsoCheckIfPlaying || t->IsPlaying()); }) > 0;
}
int Tweens::TotalActiveTweens() {
    return ForAll([](Tween* t) { return t->IsActive(); });
}
int Tweens::TotalPlayingTweens() {
    return ForAll([](Tween* t) { return t->IsActive() && t->IsPlaying(); });
}

// Advances tweens of the Manual update type, for callers that drive time themselves.
void Tweens::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    TweenManager::Get().Update(UpdateType::Manual, deltaTime, unscaledDeltaTime);
}

void Tweens::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
    TweenManager::Get().Update(type, deltaTime, unscaledDeltaTime);
}

void Tweens::SetRandomSeed(uint64_t seed) {
    TweenManager::Get().SeedRandom(seed);
}

void Tweens::Clear() {
    TweenManager::Get().Clear();
    // These repeat the initial values at the top; change both together, or the state after Clear
    // will differ from a fresh start.
    defaultEaseType = Ease::OutQuad;
    defaultEaseOvershootOrAmplitude = Easing::DefaultOvershoot;
    defaultEasePeriod = 0.0f;
    defaultAutoKill = true;
    defaultAutoPlay = true;
    defaultLoopType = LoopType::Restart;
    defaultUpdateType = UpdateType::Normal;
    defaultTimeScaleIndependent = false;
    timeScale = 1.0f;
}

} // namespace Tweening
