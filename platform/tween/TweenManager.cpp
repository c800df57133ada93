/*
 * Owns all tween objects, lends them out from free lists and moves them once per pass of their
 * update type. A new tween gets its defaults, joins the list of root tweens and is advanced there
 * until it dies or joins a sequence, whose root then answers for it. Death comes in two stages:
 * marking makes handles stop resolving at once, while the return to the pool waits for Compact.
 * That wait matters because running updates and callbacks may still hold raw pointers, so Compact
 * does nothing until both counters are back to zero.
 */
#include "tween/TweenManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <string>

namespace Tweening {

namespace {
// The least that is added when a limit is passed, used by Grow.
constexpr int kDefaultTweeners = 200;
constexpr int kDefaultSequences = 50;
// Only a hint to the cache, one request per 64 bytes, so 5 lines cover the first 320 bytes. With
// other compilers it does nothing.
void Prefetch(const void* at, int lines) {
#if defined(__GNUC__) || defined(__clang__)
    const char* p = static_cast<const char*>(at);
    for (int line = 0; line < lines; ++line)
        __builtin_prefetch(p + line * 64);
#else
    (void)at;
    (void)lines;
#endif
}
} // namespace

TweenManager& TweenManager::Get() {
    // Never destroyed: handles held by static objects may still ask about their tweens at exit.
    static TweenManager* manager = new TweenManager();
    return *manager;
}

Tween* ResolveTween(uint32_t slot, uint32_t generation) {
    return TweenManager::Get().Resolve(slot, generation);
}
uint32_t TweenGeneration(uint32_t slot) {
    return TweenManager::Get().Generation(slot);
}

// The bounds check comes first and also rejects the empty handle's slot. The generation rejects a
// slot that has been reused, and active_ rejects a tween that is dead but not yet despawned, whose
// generation is still the old one.
Tween* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= all_.size() || generations_[slot] != generation) return nullptr;
    Tween* t = all_[slot].get();
    return t && t->active_ ? t : nullptr;
}

// Called by both New functions, so the first tween installs the hooks. UpdateType::Manual gets
// none and moves only when Update is called for it.
void TweenManager::Init() {
    if (hooked_) return;
    hooked_ = true;
    using Engine::FramePhase;
    using Engine::Time;
    Engine::Loop::AddHook(FramePhase::Tweens,
                          [this] { Update(UpdateType::Normal, Time::deltaTime, Time::unscaledDeltaTime); });
    Engine::Loop::AddHook(FramePhase::LateUpdate,
                          [this] { Update(UpdateType::Late, Time::deltaTime, Time::unscaledDeltaTime); });
    Engine::Loop::AddHook(FramePhase::Fixed, [this] {
        // A fixed step covers fixedDeltaTime of game time; in real time that is less or more.
        float real = Time::timeScale > 0.0f ? Time::fixedDeltaTime / Time::timeScale : 0.0f;
        // With a fixed step of 0.02 and a time scale of 0.5, the real step is 0.04. At time scale
        // 0 it is 0, which avoids the division.
        Update(UpdateType::Fixed, Time::fixedDeltaTime, real);
    });
    SetCapacity(maxTweeners_, maxSequences_);
}

// These are soft limits that decide when Grow runs. There is always room for at least one tweener
// and never fewer tweeners than sequences, so (10, 50) becomes 50/50. Lower numbers free nothing,
// since reserve does not shrink a vector.
void TweenManager::SetCapacity(int tweeners, int sequences) {
    tweeners = std::max(1, tweeners);
    sequences = std::max(0, sequences);
    if (sequences > tweeners) tweeners = sequences;
    maxTweeners_ = tweeners;
    maxSequences_ = sequences;
    const size_t total = static_cast<size_t>(tweeners) + static_cast<size_t>(sequences);
    active_.reserve(total);
    all_.reserve(total);
    generations_.reserve(total);
    freeTweeners_.reserve(static_cast<size_t>(tweeners));
    freeSequences_.reserve(static_cast<size_t>(sequences));
}

// Adds half the current limit or the default step, whichever is larger: tweeners go 200, 400, 600,
// 900. The old numbers are saved first because SetCapacity overwrites them, and raising sequences
// can raise tweeners as well.
void TweenManager::Grow(bool forSequences) {
    const int oldTweeners = maxTweeners_, oldSequences = maxSequences_;
    int tweeners = maxTweeners_, sequences = maxSequences_;
    if (forSequences) {
        sequences += std::max(sequences / 2, kDefaultSequences);
    } else {
        tweeners += std::max(tweeners / 2, kDefaultTweeners);
    }
    SetCapacity(tweeners, sequences);
    Engine::Debug::LogWarning("Tween capacity reached: raised from " + std::to_string(oldTweeners) + "/" +
                              std::to_string(oldSequences) + " to " + std::to_string(maxTweeners_) + "/" +
                              std::to_string(maxSequences_) +
                              " (tweeners/sequences); set a larger capacity at start-up to avoid this");
}

// Must run before AddActive, which counts the tween under the updateType_ set here.
void TweenManager::ApplyDefaults(Tween* t) {
    t->active_ = true;
    t->ease_ = t->IsSequence() ? Ease::Linear : Tweens::defaultEaseType;
    if (t->ease_ == Ease::Unset) t->ease_ = Ease::OutQuad;
    t->overshoot_ = Tweens::defaultEaseOvershootOrAmplitude;
    // Flash eases take a whole number here; the cast cuts 4.7 down to 4.
    if (IsFlashEase(t->ease_)) t->overshoot_ = static_cast<float>(static_cast<int>(t->overshoot_));
    t->period_ = Tweens::defaultEasePeriod;
    t->autoKill_ = Tweens::defaultAutoKill;
    t->isPlaying_ = Tweens::defaultAutoPlay;
    t->loopType_ = Tweens::defaultLoopType;
    t->updateType_ = Tweens::defaultUpdateType;
    t->unscaled_ = Tweens::defaultTimeScaleIndependent;
}

void TweenManager::AddActive(Tween* t) {
    active_.push_back(t);
    t->inActiveList_ = true;
    ++typeCounts_[static_cast<int>(t->updateType_)];
}

Tweener* TweenManager::NewTweener() {
    Init();
    // Dead tweens waiting in the update list refill the pool; nothing else is worth a pass here.
    if (freeTweeners_.empty() && deadWaiting_ > 0) Compact();
    Tweener* t;
    if (!freeTweeners_.empty()) {
        t = freeTweeners_.back();
        freeTweeners_.pop_back();
    } else {
        auto made = std::make_unique<Tweener>();
        t = made.get();
        // The slot is the index the object is about to take, so it is read before the push. all_
        // and generations_ must grow together, as one index serves both.
        t->slot_ = static_cast<uint32_t>(all_.size());
        all_.push_back(std::move(made));
        generations_.push_back(1);
    }
    // Dead tweens count as live until Despawn, so kills that still await compaction can also push
    // the pool over its limit.
    if (++liveTweeners_ > maxTweeners_) Grow(false);
    ApplyDefaults(t);
    AddActive(t);
    return t;
}

Sequence* TweenManager::NewSequence() {
    Init();
    // Compact may decline, during an update or a callback; the free list then stays empty and a
    // new object is made.
    if (freeSequences_.empty() && deadWaiting_ > 0) Compact();
    Sequence* s;
    if (!freeSequences_.empty()) {
        s = freeSequences_.back();
        freeSequences_.pop_back();
    } else {
        auto made = std::make_unique<Sequence>();
        s = made.get();
        s->slot_ = static_cast<uint32_t>(all_.size());
        all_.push_back(std::move(made));
        generations_.push_back(1);
    }
    if (++liveSequences_ > maxSequences_) Grow(true);
    ApplyDefaults(s);
    AddActive(s);
    return s;
}

// Leaves a null instead of erasing, because a pass may be walking the list by index. Compact
// closes the gap later.
void TweenManager::Detach(Tween* t) {
    if (!t->inActiveList_) return;
    // Newest first: a tween joins a sequence right after it is made.
    for (size_t i = active_.size(); i-- > 0;) {
        if (active_[i] == t) {
            active_[i] = nullptr;
            break;
        }
    }
    t->inActiveList_ = false;
    --typeCounts_[static_cast<int>(t->updateType_)];
    needsCompaction_ = true;
}

// The counts cover only tweens in the update list, so one inside a sequence just takes the new
// type.
void TweenManager::ChangeUpdateType(Tween* t, UpdateType type) {
    if (t->inActiveList_) {
        --typeCounts_[static_cast<int>(t->updateType_)];
        ++typeCounts_[static_cast<int>(type)];
    }
    t->updateType_ = type;
}

// Goes down through nested sequences, so handles to the children stop resolving together with the
// root.
void TweenManager::MarkDead(Tween* t) {
    t->active_ = false;
    if (t->IsSequence())
        for (auto& item : static_cast<Sequence*>(t)->items_)
            if (item.tween) MarkDead(item.tween);
}

void TweenManager::FireKills(Tween* t) {
    t->Fire(Tween::KillCb);
    if (t->IsSequence())
        for (auto& item : static_cast<Sequence*>(t)->items_)
            if (item.tween) FireKills(item.tween);
}

// A child of a sequence cannot die alone, and a second call on a dead tween does nothing. Marking
// comes before the callbacks, so an OnKill that kills the same tween again returns at once.
void TweenManager::Die(Tween* t, bool silent) {
    if (!t->active_ || t->parent_) return;
    MarkDead(t);
    needsCompaction_ = true;
    ++deadWaiting_;
    t->silentKill_ = silent;
    if (updating_ > 0) {
        t->killPending_ = true; // OnKill at the end of the tick
        return;
    }
    if (!silent) FireKills(t);
}

void TweenManager::Kill(Tween* t, bool complete) {
    if (!t->active_ || t->parent_) return;
    // The jump to the end is skipped for a dead target, a finished tween and endless loops (-1),
    // which have no end to go to.
    if (complete && !t->HasDeadTarget() && t->loops_ != -1 && !t->isComplete_) {
        t->delayComplete_ = true;
        t->elapsedDelay_ = t->delay_;
        t->DoGoto(t->duration_, t->loops_, UpdateMode::Goto);
        if (!t->active_) return; // its own callbacks killed it
        t->isPlaying_ = false;
    }
    Die(t, t->HasDeadTarget());
}

// Children go first, while items_ can still be read. Reset must leave slot_ and the kind alone, as
// both are used after it; the new generation then cuts off all old handles.
void TweenManager::Despawn(Tween* t) {
    if (t->IsSequence()) {
        for (auto& item : static_cast<Sequence*>(t)->items_)
            if (item.tween) Despawn(item.tween);
        --liveSequences_;
    } else {
        --liveTweeners_;
    }
    t->Reset();
    ++generations_[t->slot_];
    if (t->IsSequence()) {
        freeSequences_.push_back(static_cast<Sequence*>(t));
    } else {
        freeTweeners_.push_back(static_cast<Tweener*>(t));
    }
}

void TweenManager::Compact() {
    if (!needsCompaction_ || updating_ > 0 || callbackDepth_ > 0) return;
    needsCompaction_ = false;
    deadWaiting_ = 0;
    // Survivors slide down to w, which never passes r, so creation order holds: [A, null, dead B,
    // C] becomes [A, C].
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        Tween* t = active_[r];
        if (!t) continue;
        // A dead tween whose OnKill is still due stays in the list; the branch below counts it
        // again and asks for another pass.
        if (!t->active_ && !t->killPending_) {
            t->inActiveList_ = false;
            --typeCounts_[static_cast<int>(t->updateType_)];
            Despawn(t);
            continue;
        }
        if (!t->active_) {
            ++deadWaiting_;
            needsCompaction_ = true;
        }
        active_[w++] = t;
    }
    active_.resize(w);
}

void TweenManager::EndTick() {
    if (updating_ > 0 || !needsCompaction_) return;
    // OnKill of the tweens that died during the tick; the callbacks may kill or make others.
    for (size_t i = 0; i < active_.size(); ++i) {
        Tween* t = active_[i];
        if (!t || !t->killPending_) continue;
        // Cleared before the callbacks run, so a nested tick started by one of them cannot fire
        // them twice. The loop reads the size anew each time because callbacks may append tweens.
        t->killPending_ = false;
        if (!t->silentKill_) FireKills(t);
    }
    Compact();
}

void TweenManager::Update(UpdateType type, float dt, float unscaledDt) {
    Compact();
    if (typeCounts_[static_cast<int>(type)] <= 0) return;
    dt *= Tweens::timeScale;
    unscaledDt *= Tweens::timeScale;
    // A counter, not a flag: a callback may start another update, and only the outermost one may
    // finish the tick.
    ++updating_;
    // Tweens made during this pass wait for the next one.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        // The tweens live apart in memory: ask for the next ones early.
        if (i + 4 < n) {
            if (const Tween* ahead = active_[i + 4]) Prefetch(ahead, 5);
        }
        // Two stages: the object itself was requested four places ahead, so its target pointer
        // should be in cache by now.
        if (i + 2 < n) {
            if (const Tween* ahead = active_[i + 2]; ahead && ahead->TargetLife())
                Prefetch(ahead->TargetLife(), 1);
        }
        Tween* t = active_[i];
        if (!t || !t->active_ || t->updateType_ != type) continue;
        // Tested before the pause check, so a paused tween dies too once its target is gone.
        if (t->HasDeadTarget()) {
            Die(t, true);
            continue;
        }
        if (!t->isPlaying_) continue;
        t->creationLocked_ = true;
        float step = (t->unscaled_ ? unscaledDt : dt) * t->timeScale_;
        // Negative steps pass through; only those within a millionth of zero are dropped. A step
        // of 0 therefore neither uses up the delay nor starts the tween.
        if (step < 1e-6f && step > -1e-6f) continue;
        if (!t->delayComplete_) {
            // The returned value becomes this frame's step; zero or less ends the tween's turn.
            step = t->ConsumeDelay(step);
            if (step <= 0.0f) continue;
            if (t->playedOnce_) {
                t->Fire(Tween::PlayCb);
                if (!t->active_) continue;
            }
        }
        if (!t->startupDone_ && !t->Startup()) {
            Die(t, t->HasDeadTarget());
            continue;
        }
        if (t->Advance(step) && t->active_) Die(t, t->HasDeadTarget());
    }
    --updating_;
    EndTick();
}

// Clearing killPending_ drops any OnKill still due and lets Compact despawn the tween. During an
// update or callback the marking still happens at once, and the pool is refilled by a later
// Compact. The next shake takes the engine's seed again.
void TweenManager::Clear() {
    for (Tween* t : active_) {
        if (!t) continue;
        if (t->active_) MarkDead(t);
        t->killPending_ = false;
        ++deadWaiting_;
    }
    needsCompaction_ = true;
    Compact();
    randomSeeded_ = false;
}

TweenRandom& TweenManager::Random() {
    if (!randomSeeded_) SeedRandom(Engine::Random::Seed() ^ 0x7477656E73ull);
    return random_;
}

void TweenManager::SeedRandom(uint64_t seed) {
    random_.Seed(seed);
    randomSeeded_ = true;
}

} // namespace Tweening
