/*
 * Turns elapsed time and control calls into a position within a cycle plus a count of completed
 * cycles, which the derived class then shows. Playing time passes through ConsumeDelay and Advance
 * or AdvanceAcross, while Rewind, Restart, Complete and Goto compute a destination directly. Apart
 * from the short path inside Advance, movement ends in DoGoto, which runs Startup on first use,
 * updates the state, calls Apply and fires callbacks. A true result from DoGoto means the tween
 * must die, and the caller has to see to that. Callbacks can kill the tween, so active_ is tested
 * again after they run.
 */
#include "tween/Tween.h"

#include "engine/core/Debug.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <climits>
#include <cmath>
#include <exception>
#include <string>

namespace Tweening {

namespace {
// Splits a time from the start (loops included) into a cycle count and a position in the cycle.
void SplitTime(float to, float duration, int loops, float& position, int& completed) {
    // A cycle of no length cannot be divided by. A finite tween counts as having done all its
    // loops, an endless one as having done one.
    if (duration <= 0.0f) {
        completed = loops == -1 ? 1 : loops;
        position = 0.0f;
        return;
    }
    completed = static_cast<int>(std::floor(to / duration));
    position = to - static_cast<float>(completed) * duration;
    // Rounding in the division can leave a remainder of a full cycle or slightly below zero; the
    // first is carried into the next cycle, the second clamped.
    if (position >= duration) {
        position = 0.0f;
        ++completed;
    } else if (position < 0.0f) {
        position = 0.0f;
    }
    // A finite tween rests at the end of its last cycle, not at the start of one more: time 3 with
    // duration 1 and 3 loops first gives position 0 after 3 cycles, and becomes position 1.
    if (loops != -1 && completed >= loops) {
        completed = loops;
        position = duration;
    }
}

// True means the caller must drop the request. Control methods test active_ before calling this,
// so a dead tween is refused without a warning.
bool RefuseNested(const Tween* t, const char* what) {
    if (!t->IsNested()) return false;
    Engine::Debug::LogWarning(std::string("Tween: ") + what +
                              " ignored on a tween inside a sequence; control the sequence instead");
    return true;
}
} // namespace

// ---- Settings -------------------------------------------------------------------------------

void Tween::SetEase(Ease ease) {
    // Unset is resolved at this moment, so a later change of the default ease does not reach this
    // tween.
    if (ease == Ease::Unset) ease = IsSequence() ? Ease::Linear : Tweens::defaultEaseType;
    ease_ = ease;
    extras_->customEase = nullptr;
    hasCustomEase_ = false;
    // The flash count is stored whole, and stays for later eases of this tween.
    if (IsFlashEase(ease)) overshoot_ = std::trunc(overshoot_);
}

void Tween::SetEase(Ease ease, float overshootOrAmplitude) {
    SetEase(ease);
    // Tests ease_ and not the argument, since the call above may have replaced Unset. For a flash
    // ease 4.7 is stored as 4.
    overshoot_ = IsFlashEase(ease_) ? std::trunc(overshootOrAmplitude) : overshootOrAmplitude;
}

void Tween::SetEase(Ease ease, float amplitude, float period) {
    SetEase(ease, amplitude);
    period_ = period;
}

void Tween::SetEase(EaseCurve curve) {
    // Calling an empty std::function throws, so an empty curve selects the default ease instead.
    if (!curve) {
        SetEase(Ease::Unset);
        return;
    }
    // Linear is only what GetEase reports; EaseAt goes to the custom curve for as long as
    // hasCustomEase_ is set.
    ease_ = Ease::Linear;
    extras_->customEase = std::move(curve);
    hasCustomEase_ = true;
}

void Tween::SetEase(const Engine::AnimationCurve& curve) {
    // The lambda holds its own copy of the curve, so the caller's may change or go away.
    SetEase(EaseCurve([curve](float t) { return curve.Evaluate(t); }));
}

void Tween::SetDelay(float delay) {
    if (Locked()) return;
    delay_ = delay > 0.0f ? delay : 0.0f;
    elapsedDelay_ = 0.0f;
    delayComplete_ = delay_ <= 0.0f;
}

void Tween::SetLoops(int loops) {
    SetLoops(loops, loopType_);
}

void Tween::SetLoops(int loops, LoopType type) {
    if (Locked()) return;
    // Keeps loops_ at -1 (endless) or at least 1, which the loop arithmetic below relies on.
    if (loops < -1)
        loops = -1;
    else if (loops == 0)
        loops = 1;
    loops_ = loops;
    loopType_ = type;
}

void Tween::SetUpdate(UpdateType type, bool unscaled) {
    unscaled_ = unscaled;
    if (type != updateType_) TweenManager::Get().ChangeUpdateType(this, type);
}

void Tween::SetId(int id) {
    extras_->hasIntId = true;
    extras_->intId = id;
}
void Tween::SetId(std::string_view id) {
    extras_->stringId.assign(id);
}
void Tween::SetId(const void* id) {
    extras_->objectId = id;
}

// targetLife_ is a bare pointer that targetRef_ keeps valid, so the two must change together.
void Tween::SetTarget(const Engine::Object* target) {
    extras_->targetKey = target;
    targetRef_.Reset(const_cast<Engine::Object*>(target));
    targetLife_ = target ? target->Life().get() : nullptr;
}

// A plain key has no life record, so HasDeadTarget stays false and the tween never ends because
// its target was destroyed.
void Tween::SetTarget(const void* key) {
    extras_->targetKey = key;
    targetRef_.Reset();
    targetLife_ = nullptr;
}

void Tween::SetRelative(bool relative) {
    if (Locked() || isFrom_) return;
    isRelative_ = relative;
}

void Tween::SetAutoKill(bool autoKill) {
    if (Locked()) return;
    autoKill_ = autoKill;
}

// ---- State ----------------------------------------------------------------------------------

bool Tween::IsActive() const {
    return active_ && !HasDeadTarget();
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    return loops_ == -1 ? INFINITY : duration_ * static_cast<float>(loops_);
}

float Tween::Elapsed(bool includeLoops) const {
    if (!includeLoops) return position_;
    // At the end of a cycle that cycle is already counted. With duration 2, 3 completed loops and
    // position 2, this counts 2 and yields 6, not 8.
    int counted = position_ >= duration_ ? completedLoops_ - 1 : completedLoops_;
    if (counted < 0) counted = 0;
    return static_cast<float>(counted) * duration_ + position_;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    if (duration_ <= 0.0f) return isComplete_ || completedLoops_ > 0 ? 1.0f : 0.0f;
    if (!includeLoops || loops_ == -1) return position_ / duration_;
    return Elapsed(true) / (duration_ * static_cast<float>(loops_));
}

float Tween::CustomEaseAt(float time) const {
    return extras_->customEase(duration_ > 0.0f ? time / duration_ : 1.0f);
}

void Tween::FireNow(const TweenCallback& f) {
    if (!f) return;
    TweenManager& m = TweenManager::Get();
    // Enter and Leave must stay paired, so every exception is caught between them; one that
    // escaped would skip LeaveCallback.
    m.EnterCallback();
    try {
        f();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Engine::Debug::LogWarning("Tween callback failed with an unknown exception");
    }
    m.LeaveCallback();
}

// The object is reused, so a field added to Tween needs its default restored here, or the next
// tween inherits the old value. Kind, slot and the Extras allocation stay.
void Tween::Reset() {
    active_ = killPending_ = inActiveList_ = silentKill_ = false;
    isPlaying_ = isComplete_ = isBackwards_ = startupDone_ = playedOnce_ = creationLocked_ = false;
    delayComplete_ = true;
    position_ = 0;
    completedLoops_ = 0;
    elapsedDelay_ = 0;
    autoKill_ = true;
    isRelative_ = isFrom_ = unscaled_ = false;
    updateType_ = UpdateType::Normal;
    timeScale_ = 1;
    delay_ = 0;
    duration_ = 0;
    loops_ = 1;
    loopType_ = LoopType::Restart;
    ease_ = Ease::OutQuad;
    overshoot_ = Easing::DefaultOvershoot;
    period_ = 0;
    extras_->customEase = nullptr;
    hasCustomEase_ = false;
    parent_ = nullptr;
    extras_->hasIntId = false;
    extras_->intId = 0;
    extras_->stringId.clear();
    extras_->objectId = nullptr;
    extras_->targetKey = nullptr;
    targetRef_.Reset();
    targetLife_ = nullptr;
    for (TweenCallback& f : extras_->callbacks)
        f = nullptr;
    callbacksSet_ = 0;
}

// ---- Time -----------------------------------------------------------------------------------

float Tween::ConsumeDelay(float dt) {
    float total = elapsedDelay_ + dt;
    // With delay 1 and 0.75 elapsed, a dt of 0.5 returns 0.25 to play with. Landing exactly on the
    // delay does not finish it; the next positive dt does.
    if (total > delay_) {
        elapsedDelay_ = delay_;
        delayComplete_ = true;
        return total - delay_;
    }
    elapsedDelay_ = total;
    return 0.0f;
}

bool Tween::AdvanceAcross(float dt) {
    float to = position_;
    int loops = completedLoops_;
    const float d = duration_;
    if (d <= 0.0f) {
        to = 0.0f;
        // With no length to cross, a finite tween jumps to its end, and an endless one completes
        // one loop per tick.
        loops = loops_ == -1 ? completedLoops_ + 1 : loops_;
        return DoGoto(to, loops, UpdateMode::Update);
    }
    // A tween shown at the end of a cycle has counted that cycle already: count from inside it.
    if (to >= d) loops = std::max(0, loops - 1);
    if (isBackwards_) {
        to -= dt;
        // Borrows from earlier cycles: with duration 2, position 0.5 and 1 completed loop, going
        // back by 1 gives -0.5, then 1.5 with 0 loops.
        while (to < 0.0f && loops > 0) {
            to += d;
            --loops;
        }
        if (to < 0.0f) to = 0.0f; // back at the very start
    } else {
        to += dt;
        if (to >= d) {
            // Whole cycles are found by division, so a long tick over a short duration needs no
            // long loop. Room caps the count at the loops left, or at what an int can hold: with
            // duration 1, 3 loops and a time of 5.5, n is 3, not 5.
            const int room = loops_ == -1 ? INT_MAX - loops : loops_ - loops;
            const double cycles = std::floor(static_cast<double>(to) / d);
            const int n = static_cast<int>(std::min(cycles, static_cast<double>(room)));
            loops += n;
            to -= static_cast<float>(n) * d;
            if (to < 0.0f) to = 0.0f;
            // Picks up a full cycle that float rounding may have left behind.
            while (to >= d && (loops_ == -1 || loops < loops_)) {
                to -= d;
                ++loops;
            }
        }
        if (loops_ != -1 && loops >= loops_) {
            loops = loops_;
            to = d;
        }
    }
    return DoGoto(to, loops, UpdateMode::Update);
}

bool Tween::DoGoto(float toPosition, int toLoops, UpdateMode mode) {
    if (HasDeadTarget()) return true;
    if (!startupDone_ && !Startup()) return true;
    // Jumps leave playedOnce_ unset, so a Goto before the first tick does not use up OnStart and
    // OnPlay.
    if (!playedOnce_ && mode == UpdateMode::Update) {
        playedOnce_ = true;
        Fire(StartCb);
        if (!active_) return true;
        Fire(PlayCb);
        if (!active_) return true;
    }
    // Read only after the start callbacks, which may themselves have moved the playhead.
    const float prevPosition = position_;
    const int prevLoops = completedLoops_;
    // Most ticks move within one cycle: no loop, completion or play state changes to work out.
    if (mode == UpdateMode::Update && toLoops == prevLoops && !isComplete_ && toPosition > 0.0f &&
        toPosition < duration_) {
        position_ = toPosition;
        const bool inverse =
            loopType_ == LoopType::Yoyo && (loops_ == -1 || loops_ > 1) && completedLoops_ % 2 != 0;
        if (Apply(prevPosition, prevLoops, 0, inverse, mode) || !active_) return true;
        Fire(UpdateCb);
        return !active_;
    }
    const bool wasRewound = position_ <= 0.0f && prevLoops <= 0;
    const bool wasComplete = isComplete_;
    completedLoops_ = toLoops;
    if (loops_ != -1) isComplete_ = completedLoops_ == loops_;
    int newSteps = 0;
    if (mode == UpdateMode::Update) {
        // Going backwards from 2 completed loops to 0 makes 2 steps. Reaching the very start
        // within the first cycle lowers no count, so it adds 1, unless the tween was already
        // there.
        if (isBackwards_) {
            newSteps = completedLoops_ < prevLoops ? prevLoops - completedLoops_
                                                   : (toPosition <= 0.0f && !wasRewound ? 1 : 0);
        } else {
            newSteps = completedLoops_ > prevLoops ? completedLoops_ - prevLoops : 0;
        }
    }
    position_ = toPosition;
    if (position_ > duration_) {
        position_ = duration_;
    } else if (position_ <= 0.0f) {
        // The start of a later cycle shows the end of the one before.
        position_ = completedLoops_ > 0 || isComplete_ ? duration_ : 0.0f;
    }
    const bool wasPlaying = isPlaying_;
    if (isPlaying_) isPlaying_ = isBackwards_ ? !(completedLoops_ == 0 && position_ <= 0.0f) : !isComplete_;
    const bool hasLoops = loops_ == -1 || loops_ > 1;
    // Odd cycles of a yoyo run mirrored. At the end of a cycle the count is already one ahead, so
    // the parity flips: 1 completed loop at full position still shows cycle 0, unmirrored.
    const bool useInverse = hasLoops && loopType_ == LoopType::Yoyo &&
                            (position_ < duration_ ? completedLoops_ % 2 != 0 : completedLoops_ % 2 == 0);
    if (Apply(prevPosition, prevLoops, newSteps, useInverse, mode)) return true;
    if (!active_) return true;
    Fire(UpdateCb);
    if (!active_) return true;
    if (mode == UpdateMode::Update) {
        for (int i = 0; i < newSteps; ++i) {
            Fire(StepCompleteCb);
            if (!active_) return true;
        }
    }
    if (isComplete_ && !wasComplete) {
        Fire(CompleteCb);
        if (!active_) return true;
    }
    // A tween that completes and is about to be auto-killed gets no OnPause.
    if (!isPlaying_ && wasPlaying && (!isComplete_ || !autoKill_)) {
        Fire(PauseCb);
        if (!active_) return true;
    }
    return autoKill_ && isComplete_;
}

// ---- Control --------------------------------------------------------------------------------

bool Tween::Play() {
    if (!active_ || RefuseNested(this, "Play")) return false;
    if (isPlaying_) return false;
    // Refuses when nothing is left in the current direction: forwards once complete, backwards at
    // the very start.
    if ((!isBackwards_ && !isComplete_) || (isBackwards_ && (completedLoops_ > 0 || position_ > 0.0f))) {
        isPlaying_ = true;
        // Before the first tick or during the delay OnPlay is held back, as DoGoto fires it on the
        // first playing update.
        if (playedOnce_ && delayComplete_) Fire(PlayCb);
        return true;
    }
    return false;
}

bool Tween::Pause() {
    if (!active_ || RefuseNested(this, "Pause")) return false;
    if (!isPlaying_) return false;
    isPlaying_ = false;
    Fire(PauseCb);
    return true;
}

bool Tween::TogglePause() {
    return isPlaying_ ? Pause() : Play();
}

bool Tween::PlayBackwards() {
    if (!active_ || RefuseNested(this, "PlayBackwards")) return false;
    bool changed = !isBackwards_;
    isBackwards_ = true;
    // A change of direction counts as success even if the tween was already playing and Play
    // returned false.
    return Play() || changed;
}

bool Tween::PlayForward() {
    if (!active_ || RefuseNested(this, "PlayForward")) return false;
    bool changed = isBackwards_;
    isBackwards_ = false;
    return Play() || changed;
}

bool Tween::Rewind(bool includeDelay) {
    if (!active_ || RefuseNested(this, "Rewind")) return false;
    return RewindTo(includeDelay, true);
}

bool Tween::RewindTo(bool includeDelay, bool notifyPause) {
    const bool wasPlaying = isPlaying_;
    // Cleared before DoGoto so that it sees no change of play state and fires no OnPause;
    // notifyPause decides about that below.
    isPlaying_ = false;
    bool rewound = false;
    if (delay_ > 0.0f) {
        if (includeDelay) {
            rewound = elapsedDelay_ > 0.0f;
            elapsedDelay_ = 0.0f;
            delayComplete_ = false;
        } else {
            rewound = elapsedDelay_ < delay_;
            elapsedDelay_ = delay_;
            delayComplete_ = true;
        }
    }
    // A tween that never started also goes through DoGoto, so its Startup runs here.
    if (position_ > 0.0f || completedLoops_ > 0 || !startupDone_) {
        rewound = true;
        if (DoGoto(0.0f, 0, UpdateMode::Goto)) {
            if (active_) TweenManager::Get().Die(this, HasDeadTarget());
            return true;
        }
        if (!active_) return true;
        if (wasPlaying && notifyPause) Fire(PauseCb);
    }
    if (rewound && active_) Fire(RewindCb);
    return rewound;
}

bool Tween::Restart(bool includeDelay, float changeDelayTo) {
    if (!active_ || RefuseNested(this, "Restart")) return false;
    const bool wasPaused = !isPlaying_;
    isBackwards_ = false;
    // A negative value keeps the delay. It must be set before RewindTo, which reads delay_.
    // Sequences skip this because their delay is an interval in the timeline.
    if (changeDelayTo >= 0.0f && !IsSequence()) {
        delay_ = changeDelayTo;
        delayComplete_ = delay_ <= 0.0f;
    }
    // Back to the start without a pause notice: the tween goes straight on playing.
    RewindTo(includeDelay, false);
    if (!active_) return false;
    isPlaying_ = true;
    if (wasPaused && playedOnce_ && delayComplete_) Fire(PlayCb);
    return true;
}

bool Tween::Complete(bool withCallbacks) {
    if (!active_ || RefuseNested(this, "Complete")) return false;
    // An endless tween has no end to jump to.
    if (loops_ == -1 || isComplete_) return false;
    delayComplete_ = true;
    elapsedDelay_ = delay_;
    const bool die = DoGoto(duration_, loops_, withCallbacks ? UpdateMode::Update : UpdateMode::Goto);
    if (!active_) return true;
    isPlaying_ = false;
    if (die || autoKill_) TweenManager::Get().Die(this, HasDeadTarget());
    return true;
}

bool Tween::Goto(float to, bool andPlay) {
    if (!active_ || RefuseNested(this, "Goto")) return false;
    if (to < 0.0f) to = 0.0f;
    const bool wasPlaying = isPlaying_;
    isPlaying_ = andPlay;
    delayComplete_ = true;
    elapsedDelay_ = delay_;
    float position;
    int loops;
    // The time includes loops but not the delay: 2.5 with duration 1 and enough loops becomes
    // position 0.5 after 2 cycles.
    SplitTime(to, duration_, loops_, position, loops);
    const bool die = DoGoto(position, loops, UpdateMode::Goto);
    if (!active_) return true;
    if (die) {
        TweenManager::Get().Die(this, HasDeadTarget());
        return true;
    }
    // isPlaying_ was already overwritten before the jump, so DoGoto could not notice this pause.
    if (!andPlay && wasPlaying) Fire(PauseCb);
    return true;
}

void Tween::Kill(bool complete) {
    if (!active_ || RefuseNested(this, "Kill")) return;
    TweenManager::Get().Kill(this, complete);
}

} // namespace Tweening
