/*
 * Plays a timeline of nested tweens and callbacks, each kept as an item with a start and an end in
 * the sequence's own time. Items can be added only until the sequence starts; Startup then sorts
 * them and locks the list. Apply splits each move of the playhead into one step per loop cycle,
 * Head turns a cycle position into item time, and Render hands the touched items their local time
 * through GotoNested. Render depends on the sorting done in Startup. A callback may pause or kill
 * the sequence in the middle of a step, so the loops check active_ and isPlaying_ again as they
 * go.
 */
#include "tween/Sequence.h"

#include "engine/core/Debug.h"
#include "tween/TweenManager.h"
#include "tween/Tweener.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace Tweening {

// Guards the building calls; the argument is the caller's name for the warning. An inactive
// sequence refuses without a message.
bool Sequence::CanBuild(const char* what) const {
    if (!active_) return false;
    if (creationLocked_ || startupDone_) {
        Engine::Debug::LogWarning(std::string("Sequence: ") + what +
                                  " ignored, the sequence has already started");
        return false;
    }
    return true;
}

bool Sequence::CanNest(Tween* t) const {
    if (!t || !t->active_) {
        Engine::Debug::LogWarning("Sequence: cannot add a tween that is not active");
        return false;
    }
    if (t == this || t->parent_) {
        Engine::Debug::LogWarning("Sequence: a tween can belong to one sequence only");
        return false;
    }
    // Walks up through the parents: if A holds B, inserting A into B finds A here and is refused,
    // as the nesting would otherwise form a loop.
    for (const Sequence* p = parent_; p; p = p->parent_) {
        if (p == t) {
            Engine::Debug::LogWarning("Sequence: cannot nest a sequence inside itself");
            return false;
        }
    }
    if (t->creationLocked_ || t->startupDone_) {
        Engine::Debug::LogWarning("Sequence: cannot add a tween that has already started");
        return false;
    }
    return true;
}

bool Sequence::Insert(float at, Tween* t) {
    if (!CanBuild("Insert") || !CanNest(t)) return false;
    TweenManager::Get().Detach(t);
    t->parent_ = this;
    // The parent moves the tween through GotoNested from now on, so it neither plays nor kills
    // itself.
    t->isPlaying_ = false;
    t->autoKill_ = false;
    // Endless loops become a very large finite count, because the item needs an end time.
    if (t->loops_ == -1) t->loops_ = INT_MAX;
    // The tween's delay becomes part of its start and is then zeroed so that it does not count
    // twice. Inserted at 1 with delay 0.5, duration 2 and 3 loops, it starts at 1.5 and ends at
    // 7.5.
    const float start = at + t->delay_;
    t->delay_ = 0.0f;
    t->elapsedDelay_ = 0.0f;
    t->delayComplete_ = true;
    const float end = start + t->duration_ * static_cast<float>(t->loops_);
    items_.push_back({t, nullptr, start, end});
    duration_ = std::max(duration_, end);
    lastInsertTime_ = start;
    return true;
}

bool Sequence::Prepend(Tween* t) {
    if (!CanBuild("Prepend") || !CanNest(t)) return false;
    // The length has to be taken before Insert zeroes the delay. With delay 1, duration 2 and one
    // loop the other items move by 3, and the new one runs from 1 to 3.
    const int loops = t->loops_ == -1 ? INT_MAX : t->loops_;
    Shift(t->delay_ + t->duration_ * static_cast<float>(loops));
    Insert(0.0f, t);
    lastInsertTime_ = 0.0f;
    return true;
}

// The duration grows as well, so an interval at the end of the timeline is kept.
void Sequence::Shift(float by) {
    for (Item& it : items_) {
        it.start += by;
        it.end += by;
    }
    duration_ += by;
}

bool Sequence::AppendInterval(float interval) {
    if (!CanBuild("AppendInterval")) return false;
    // An interval is no item, only extra duration; the last insert time is where it begins.
    // Negative intervals count as 0.
    lastInsertTime_ = duration_;
    duration_ += std::max(0.0f, interval);
    return true;
}

bool Sequence::PrependInterval(float interval) {
    if (!CanBuild("PrependInterval")) return false;
    Shift(std::max(0.0f, interval));
    lastInsertTime_ = 0.0f;
    return true;
}

bool Sequence::PrependCallback(TweenCallback f) {
    if (!CanBuild("PrependCallback")) return false;
    // Nothing is shifted. The stable sort in Startup puts this callback after items added earlier
    // that also start at 0.
    items_.push_back({nullptr, std::move(f), 0.0f, 0.0f});
    lastInsertTime_ = 0.0f;
    return true;
}

bool Sequence::InsertCallback(float at, TweenCallback f) {
    if (!CanBuild("InsertCallback")) return false;
    at = std::max(0.0f, at);
    items_.push_back({nullptr, std::move(f), at, at});
    duration_ = std::max(duration_, at);
    lastInsertTime_ = at;
    return true;
}

// The delay becomes an interval inside the timeline, so it is part of the duration and comes round
// again in each loop.
void Sequence::SetDelay(float delay) {
    if (Locked() || delay <= 0.0f) return;
    PrependInterval(delay);
}

void Sequence::SetRelativeDeep() {
    for (Item& it : items_) {
        if (!it.tween || it.tween->startupDone_) continue;
        // Tweens marked isFrom_ keep their setting, but a nested sequence is still descended into.
        if (!it.tween->isFrom_) it.tween->isRelative_ = true;
        if (it.tween->IsSequence()) static_cast<Sequence*>(it.tween)->SetRelativeDeep();
    }
}

bool Sequence::Startup() {
    if (items_.empty() && !HasAnyCallback()) return false;
    if (isRelative_) SetRelativeDeep();
    // Stable, so items with the same start keep the order in which they were added. Render stops
    // at the first item that starts too late and needs this order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    startupDone_ = true;
    creationLocked_ = true;
    nestedCycle_ = IncrementalCycle();
    return true;
}

// Eases the position first and mirrors it after: with duration 4, linear ease and position 1, an
// inverse cycle gives 3.
float Sequence::Head(float position, bool inverse) const {
    float q = position;
    if (hasCustomEase_ || ease_ != Ease::Linear) q = duration_ * EaseAt(position);
    return inverse ? duration_ - q : q;
}

// Splits the time since the item's start into finished loops and a position. With duration 2 and 3
// loops, local 5 gives 2 loops and position 1, while local 6 gives 3 loops and position 2.
void Sequence::GotoNested(Tween* t, float local, UpdateMode mode) {
    if (!t->active_ || t->HasDeadTarget()) return;
    float position;
    int loops;
    const float d = t->duration_;
    // Without a duration all loops finish at once, and the division below is avoided.
    if (d <= 0.0f) {
        loops = t->loops_;
        position = 0.0f;
    } else {
        // Limited to the loop count while still a double, so the cast to int cannot overflow.
        loops = static_cast<int>(std::min(static_cast<double>(local) / d, static_cast<double>(t->loops_)));
        position = local - static_cast<float>(loops) * d;
        // Float rounding can push the remainder just outside the loop; this brings it back.
        if (position >= d) {
            position = 0.0f;
            ++loops;
        } else if (position < 0.0f) {
            position = 0.0f;
        }
        // A finished tween rests at the end of its last loop, not at the start of one that does
        // not exist.
        if (loops >= t->loops_) {
            loops = t->loops_;
            position = d;
        }
    }
    t->delayComplete_ = true;
    // A nested tween is never killed on its own; a failure just leaves it where it is.
    t->DoGoto(position, loops, mode);
}

// Moves the items from one item time to another. True means the sequence is no longer active; a
// pause returns false, and Apply detects it separately.
bool Sequence::Render(float from, float to, UpdateMode mode) {
    const bool wasPlaying = isPlaying_;
    if (to >= from) {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!active_) return true;
            if (wasPlaying && !isPlaying_) return false; // paused by a callback
            Item& it = items_[i];
            if (it.start > to) break; // sorted by start
            // An item ending exactly at from was handled by the step before, so a callback at 1
            // fires on 0 to 1 but not on 1 to 2. Items at 0 have no earlier step and still run
            // when from is 0.
            if (it.start > 0.0f ? it.end <= from : it.end < from) continue;
            if (!it.tween) {
                // Only a normal update fires callbacks; other modes pass them silently.
                if (mode == UpdateMode::Update) FireNow(it.callback);
                continue;
            }
            float local = std::max(0.0f, to - it.start);
            // An item passed within this step still starts and completes.
            if (to >= it.end) local = std::max(local, it.end - it.start);
            it.tween->isBackwards_ = false;
            GotoNested(it.tween, local, mode);
        }
    } else {
        // Later items are undone first. Ends are not sorted, so items out of range are skipped one
        // by one instead of ending the loop.
        for (size_t i = items_.size(); i-- > 0;) {
            if (!active_) return true;
            if (wasPlaying && !isPlaying_) return false;
            Item& it = items_[i];
            if (it.end < to || it.start > from) continue;
            if (!it.tween) {
                if (mode == UpdateMode::Update) FireNow(it.callback);
                continue;
            }
            if (!it.tween->startupDone_) continue; // never reached, nothing to undo
            it.tween->isBackwards_ = true;
            GotoNested(it.tween, std::max(0.0f, to - it.start), mode);
        }
    }
    return !active_;
}

bool Sequence::Apply(float prevPosition, int prevLoops, int newSteps, bool, UpdateMode mode) {
    const float d = duration_;
    if (d <= 0.0f) {
        // Every cycle is an instant: its callbacks run once per cycle passed.
        const int cycles = mode == UpdateMode::Update ? std::max(1, newSteps) : 1;
        for (int i = 0; i < cycles; ++i)
            if (Render(0.0f, 0.0f, mode)) return true;
        return !active_;
    }
    // Positions on the whole timeline, loops included; k * d is the end of cycle k - 1.
    auto timeline = [d](float position, int loops) {
        // A position at the full duration with the loop already counted is the end of the previous
        // cycle: with d = 2, position 2 and 1 loop this gives 2, not 4.
        const int counted = position >= d && loops > 0 ? loops - 1 : loops;
        return static_cast<double>(counted) * d + position;
    };
    const double t0 = timeline(prevPosition, prevLoops);
    const double t1 = timeline(position_, completedLoops_);
    if (t1 == t0) return false;
    const bool yoyo = loopType_ == LoopType::Yoyo && (loops_ == -1 || loops_ > 1);
    auto inverse = [yoyo](int64_t cycle) { return yoyo && cycle % 2 != 0; };
    const bool wasPlaying = isPlaying_;
    auto interrupted = [&] { return !active_ || (wasPlaying && !isPlaying_); };

    if (t1 > t0) {
        // With d = 2, going from 1 to 5 covers cycles 0 to 2 in the steps 1 to 2, 0 to 2 and 0 to
        // 1. A move ending exactly at 4 stops at the end of cycle 1 and does not enter cycle 2.
        const int64_t c0 = static_cast<int64_t>(std::floor(t0 / d));
        const int64_t c1 = static_cast<int64_t>(std::ceil(t1 / d)) - 1;
        for (int64_t c = c0; c <= c1; ++c) {
            const float a = c == c0 ? static_cast<float>(t0 - static_cast<double>(c) * d) : 0.0f;
            const float b = c == c1 ? static_cast<float>(t1 - static_cast<double>(c) * d) : d;
            nestedCycle_ = static_cast<int>(std::min<int64_t>(c, INT_MAX));
            // Entering a new cycle: a restart puts every item back at its start first.
            if (a <= 0.0f && c > 0 && loopType_ == LoopType::Restart && Render(d, 0.0f, UpdateMode::Goto))
                return true;
            // In an inverse cycle Head falls as the position rises, so Render takes its backward
            // branch although time moves forward.
            if (Render(Head(a, inverse(c)), Head(b, inverse(c)), mode)) return true;
            if (interrupted()) return !active_;
        }
    } else {
        // The mirror case: with d = 2, going from 5 to 1 steps 1 to 0, 2 to 0 and 2 to 1. A start
        // exactly at 4 belongs to the end of cycle 1.
        const int64_t c0 = static_cast<int64_t>(std::ceil(t0 / d)) - 1;
        const int64_t c1 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(t1 / d)));
        for (int64_t c = c0; c >= c1; --c) {
            const float a = c == c0 ? static_cast<float>(t0 - static_cast<double>(c) * d) : d;
            const float b = c == c1 ? static_cast<float>(t1 - static_cast<double>(c) * d) : 0.0f;
            nestedCycle_ = static_cast<int>(std::min<int64_t>(c, INT_MAX));
            // Going back into the cycle before: a restart shows that cycle's end first.
            if (c < c0 && loopType_ == LoopType::Restart && Render(0.0f, d, UpdateMode::Goto)) return true;
            if (Render(Head(a, inverse(c)), Head(b, inverse(c)), mode)) return true;
            if (interrupted()) return !active_;
        }
    }
    return !active_;
}

void Sequence::Reset() {
    Tween::Reset();
    // Set after the base reset, so that a sequence starts out linear and Head passes positions
    // through unchanged.
    ease_ = Ease::Linear;
    items_.clear();
    lastInsertTime_ = 0.0f;
    nestedCycle_ = 0;
}

} // namespace Tweening
