#pragma once
// The pooled state shared by tweeners and sequences: timing, loops, ease, ids, target and
// callbacks. Game code holds a TweenHandle, never a Tween*: the object is reused after it dies.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "tween/Ease.h"
#include "tween/Easing.h"
#include "tween/TweenTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Tweening {

class Sequence;
class TweenManager;

using TweenCallback = std::function<void()>;
// A custom ease: eased fraction of a linear fraction in [0, 1].
using EaseCurve = std::function<float(float)>;

// How a position change is being made: a playing update fires every callback; a jump (Goto,
// Complete, Rewind) fires only OnUpdate and OnComplete.
enum class UpdateMode : uint8_t { Update, Goto };

class Tween {
public:
    enum class Kind : uint8_t { Tweener, Sequence };

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Kind kind() const { return kind_; }
    uint32_t Slot() const { return slot_; }
    bool IsSequence() const { return kind_ == Kind::Sequence; }

    // Settings. Loops, delay, auto-kill, From and relative are refused once the tween has ticked
    // (or sits in a sequence); ease, ids and callbacks can change at any time.
    void SetEase(Ease ease);
    void SetEase(Ease ease, float overshootOrAmplitude);
    void SetEase(Ease ease, float amplitude, float period);
    void SetEase(EaseCurve curve);
    void SetEase(const Engine::AnimationCurve& curve);
    virtual void SetDelay(float delay);
    void SetLoops(int loops);
    void SetLoops(int loops, LoopType type);
    void SetUpdate(UpdateType type, bool unscaled);
    void SetId(int id);
    void SetId(std::string_view id);
    void SetId(const void* id);
    void SetTarget(const Engine::Object* target);
    void SetTarget(const void* key);
    void SetRelative(bool relative);
    void SetAutoKill(bool autoKill);
    void SetTimeScale(float scale) { timeScale_ = scale; }

    void OnStart(TweenCallback f) { SetCallback(StartCb, std::move(f)); }
    void OnPlay(TweenCallback f) { SetCallback(PlayCb, std::move(f)); }
    void OnPause(TweenCallback f) { SetCallback(PauseCb, std::move(f)); }
    void OnRewind(TweenCallback f) { SetCallback(RewindCb, std::move(f)); }
    void OnUpdate(TweenCallback f) { SetCallback(UpdateCb, std::move(f)); }
    void OnStepComplete(TweenCallback f) { SetCallback(StepCompleteCb, std::move(f)); }
    void OnComplete(TweenCallback f) { SetCallback(CompleteCb, std::move(f)); }
    void OnKill(TweenCallback f) { SetCallback(KillCb, std::move(f)); }

    // Control of a root tween; nested tweens follow their sequence and refuse these.
    bool Play();
    bool Pause();
    bool TogglePause();
    bool PlayBackwards();
    bool PlayForward();
    bool Restart(bool includeDelay = true, float changeDelayTo = -1.0f);
    bool Rewind(bool includeDelay = true);
    bool Complete(bool withCallbacks = false);
    bool Goto(float to, bool andPlay = false);
    void Kill(bool complete = false);

    // State.
    bool IsActive() const;
    bool IsPlaying() const { return isPlaying_; }
    bool IsComplete() const { return isComplete_; }
    bool IsBackwards() const { return isBackwards_; }
    bool IsInitialized() const { return startupDone_; }
    bool IsRelative() const { return isRelative_; }
    bool IsNested() const { return parent_ != nullptr; }
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float Delay() const { return delay_; }
    float ElapsedDelay() const { return elapsedDelay_; }
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    Ease GetEase() const { return ease_; }
    UpdateType GetUpdateType() const { return updateType_; }
    bool IsUnscaled() const { return unscaled_; }
    float TimeScale() const { return timeScale_; }
    const void* Target() const { return extras_->targetKey; }
    const void* ObjectId() const { return extras_->objectId; }
    bool HasIntId() const { return extras_->hasIntId; }
    int IntId() const { return extras_->intId; }
    const std::string& StringId() const { return extras_->stringId; }
    bool HasDeadTarget() const { return targetLife_ && !targetLife_->object; }
    // Where the target's life is recorded (null without an object target), for read-ahead.
    const Engine::ObjectLife* TargetLife() const { return targetLife_; }

protected:
    friend class Sequence;
    friend class TweenManager;

    explicit Tween(Kind kind) : kind_(kind), extras_(std::make_unique<Extras>()) {}

    // Reads start values and prepares the plan; false kills the tween.
    virtual bool Startup() = 0;
    // Shows the state at position_ / completedLoops_; true kills the tween.
    virtual bool Apply(float prevPosition, int prevLoops, int newSteps, bool useInverse, UpdateMode mode) = 0;
    // Back to a fresh tween for the pool.
    virtual void Reset();

    bool RewindTo(bool includeDelay, bool notifyPause);
    bool Locked() const { return creationLocked_ || parent_ != nullptr; }
    // Moves to `position` within cycle `loops` and fires the callbacks; true when it must die.
    bool DoGoto(float position, int loops, UpdateMode mode);
    // One playing advance by dt (already scaled); true when it must die. Most ticks stay inside
    // the current cycle and go straight to Apply.
    bool Advance(float dt) {
        const float to = position_ + dt;
        if (!isBackwards_ && !isComplete_ && playedOnce_ && to < duration_ && to > 0.0f) {
            const float prev = position_;
            position_ = to;
            const bool inverse =
                loopType_ == LoopType::Yoyo && (loops_ == -1 || loops_ > 1) && completedLoops_ % 2 != 0;
            if (Apply(prev, completedLoops_, 0, inverse, UpdateMode::Update) || !active_) return true;
            Fire(UpdateCb);
            return !active_;
        }
        return AdvanceAcross(dt);
    }
    bool AdvanceAcross(float dt);
    // Delay bookkeeping: the time left over once the delay is passed, 0 while it lasts.
    float ConsumeDelay(float dt);
    float EaseAt(float time) const {
        if (hasCustomEase_) return CustomEaseAt(time);
        return Easing::Evaluate(ease_, time, duration_, overshoot_, period_);
    }
    float CustomEaseAt(float time) const;
    bool HasAnyCallback() const { return callbacksSet_ != 0; }
    // The cycle index nested incremental tweens offset themselves by.
    int IncrementalCycle() const { return isComplete_ ? completedLoops_ - 1 : completedLoops_; }

    enum Callback : uint8_t {
        StartCb,
        PlayCb,
        PauseCb,
        RewindCb,
        UpdateCb,
        StepCompleteCb,
        CompleteCb,
        KillCb
    };
    void SetCallback(Callback which, TweenCallback f) {
        callbacksSet_ =
            static_cast<uint8_t>(f ? callbacksSet_ | (1u << which) : callbacksSet_ & ~(1u << which));
        extras_->callbacks[which] = std::move(f);
    }
    // The set bits spare a look at the (cold) callbacks themselves on every tick.
    void Fire(Callback which) {
        if (callbacksSet_ & (1u << which)) FireNow(extras_->callbacks[which]);
    }
    void FireNow(const TweenCallback& f);

    // Read on every tick: kept together at the front.
    Kind kind_;
    bool active_ = false;
    bool killPending_ = false; // killed during a tick: OnKill waits for the end of it
    bool inActiveList_ = false;
    bool silentKill_ = false; // its target was destroyed: no callbacks at all
    bool isPlaying_ = false;
    bool isComplete_ = false;
    bool isBackwards_ = false;
    bool startupDone_ = false;
    bool playedOnce_ = false;
    bool delayComplete_ = true;
    bool creationLocked_ = false;
    bool autoKill_ = true;
    bool isRelative_ = false;
    bool isFrom_ = false;
    bool unscaled_ = false;
    bool hasCustomEase_ = false;
    uint8_t callbacksSet_ = 0;
    UpdateType updateType_ = UpdateType::Normal;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    uint32_t slot_ = 0;
    float position_ = 0;
    int completedLoops_ = 0;
    float elapsedDelay_ = 0;
    float timeScale_ = 1;
    float delay_ = 0;
    float duration_ = 0;
    int loops_ = 1;
    float overshoot_ = Easing::DefaultOvershoot;
    float period_ = 0;
    Sequence* parent_ = nullptr;
    const Engine::ObjectLife* targetLife_ = nullptr; // kept alive by targetRef_
    Engine::Ref<Engine::Object> targetRef_;

    // Rarely read, so kept apart from the per-tick state; made once with the pooled object.
    struct Extras {
        bool hasIntId = false;
        int intId = 0;
        const void* objectId = nullptr;
        const void* targetKey = nullptr;
        EaseCurve customEase;
        std::string stringId;
        TweenCallback callbacks[8];
    };
    std::unique_ptr<Extras> extras_;
};

// The live tween behind a handle's slot and generation, or null; the generation a slot has now.
Tween* ResolveTween(uint32_t slot, uint32_t generation);
uint32_t TweenGeneration(uint32_t slot);

} // namespace Tweening
