#pragma once
// The tween manager: defaults, capacity, sequences, delayed calls, and control of every tween
// by id or target. The frame hooks register themselves on first use.
#include "engine/core/Object.h"
#include "tween/Ease.h"
#include "tween/SequenceHandle.h"
#include "tween/TweenHandle.h"
#include "tween/TweenTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Tweening {

// What a tween can be found by: its target or object id (any pointer), its int id or its string id.
struct TweenKey {
    enum class Type : uint8_t { Pointer, Int, String };
    TweenKey(const Engine::Object* object) : type(Type::Pointer), pointer(object) {}
    TweenKey(const void* key) : type(Type::Pointer), pointer(key) {}
    TweenKey(int id) : type(Type::Int), number(id) {}
    TweenKey(std::string_view id) : type(Type::String), text(id) {}
    TweenKey(const char* id) : type(Type::String), text(id) {}
    TweenKey(const std::string& id) : type(Type::String), text(id) {}

    Type type;
    const void* pointer = nullptr;
    int number = 0;
    std::string_view text;
};

class Tweens {
public:
    // Defaults given to every new tween.
    static Ease defaultEaseType;                  // OutQuad (sequences use Linear)
    static float defaultEaseOvershootOrAmplitude; // 1.70158
    static float defaultEasePeriod;               // 0
    static bool defaultAutoKill;                  // true
    static bool defaultAutoPlay;                  // true
    static LoopType defaultLoopType;              // Restart
    static UpdateType defaultUpdateType;          // Normal
    static bool defaultTimeScaleIndependent;      // false: scaled time
    // Scales the time of every tween, scaled and unscaled alike.
    static float timeScale;

    // Registers the frame hooks; done by the first tween anyway.
    static void Init();
    // Pre-allocates for this many tweeners and sequences; the pool grows past it with a warning.
    static void SetTweensCapacity(int tweeners, int sequences);
    static int TweenersCapacity();
    static int SequencesCapacity();

    static SequenceHandle Sequence();
    // Calls `callback` after `delay` seconds (of real time unless told otherwise).
    static TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

    // By key: an object or pointer matches a tween's target or object id; ints and strings match
    // their own ids. Only root tweens match, never those nested in a sequence. Each returns how
    // many tweens it acted on.
    static int Kill(TweenKey key, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(TweenKey key, bool withCallbacks = false);
    static int CompleteAll(bool withCallbacks = false);
    static int Pause(TweenKey key);
    static int PauseAll();
    static int Play(TweenKey key);
    static int PlayAll();
    static int Restart(TweenKey key, bool includeDelay = true);
    static int Rewind(TweenKey key, bool includeDelay = true);
    static int TogglePause(TweenKey key);
    static int Goto(TweenKey key, float to, bool andPlay = false);
    static bool IsTweening(TweenKey key, bool alsoCheckIfPlaying = false);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // Moves the tweens of the Manual update type.
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);
    // One pass of one update type with the given frame times (the frame hooks call this).
    static void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);

    // Seeds the generator of shake directions.
    static void SetRandomSeed(uint64_t seed);
    // Kills every tween without callbacks and restores the defaults (tests, scene resets).
    static void Clear();
};

// Object shortcuts, for any engine object used as a tween target.
inline int DOKill(const Engine::Object* target, bool complete = false) {
    return Tweens::Kill(target, complete);
}
inline int DOComplete(const Engine::Object* target, bool withCallbacks = false) {
    return Tweens::Complete(target, withCallbacks);
}
inline int DOPause(const Engine::Object* target) {
    return Tweens::Pause(target);
}
inline int DOPlay(const Engine::Object* target) {
    return Tweens::Play(target);
}
inline int DORestart(const Engine::Object* target, bool includeDelay = true) {
    return Tweens::Restart(target, includeDelay);
}
inline int DORewind(const Engine::Object* target, bool includeDelay = true) {
    return Tweens::Rewind(target, includeDelay);
}
inline int DOTogglePause(const Engine::Object* target) {
    return Tweens::TogglePause(target);
}

} // namespace Tweening
