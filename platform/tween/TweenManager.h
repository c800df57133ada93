#pragma once
// The pool and the update of every tween. Internal to the library: game code goes through
// Tweens, the handles and the shortcut functions.
#include "tween/Sequence.h"
#include "tween/TweenRandom.h"
#include "tween/TweenTypes.h"
#include "tween/Tweener.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Tweening {

class TweenManager {
public:
    static TweenManager& Get();

    // Registers the frame hooks (once).
    void Init();
    Tweener* NewTweener();
    Sequence* NewSequence();

    void Update(UpdateType type, float dt, float unscaledDt);
    bool Updating() const { return updating_ > 0; }

    // Kill of a root tween: with `complete`, it first jumps to its end (OnUpdate, OnComplete).
    void Kill(Tween* t, bool complete);
    // A tween that must die now (auto-kill, failed start-up, dead target).
    void Die(Tween* t, bool silent);
    // A root tween that joined a sequence leaves the update list.
    void Detach(Tween* t);
    void ChangeUpdateType(Tween* t, UpdateType type);

    void EnterCallback() { ++callbackDepth_; }
    void LeaveCallback() { --callbackDepth_; }

    Tween* Resolve(uint32_t slot, uint32_t generation) const;
    uint32_t Generation(uint32_t slot) const { return slot < generations_.size() ? generations_[slot] : 0; }

    // Every live root tween, in creation order; `fn` may kill tweens or make new ones.
    template <class Fn> void ForEachRoot(Fn&& fn) {
        for (size_t i = 0; i < active_.size(); ++i) {
            Tween* t = active_[i];
            if (t && t->active_) fn(t);
        }
    }

    void SetCapacity(int tweeners, int sequences);
    int TweenerCapacity() const { return maxTweeners_; }
    int SequenceCapacity() const { return maxSequences_; }
    int LiveTweeners() const { return liveTweeners_; }
    int LiveSequences() const { return liveSequences_; }
    int PooledTweeners() const { return static_cast<int>(freeTweeners_.size()); }
    int PooledSequences() const { return static_cast<int>(freeSequences_.size()); }
    // The shake generator; unless seeded by hand, it takes the engine's seed when first used.
    TweenRandom& Random();
    void SeedRandom(uint64_t seed);

    // Every tween dies at once without callbacks; the pool is kept.
    void Clear();

private:
    TweenManager() = default;
    void AddActive(Tween* t);
    void ApplyDefaults(Tween* t);
    void Grow(bool forSequences);
    void MarkDead(Tween* t);
    void FireKills(Tween* t);
    void Despawn(Tween* t);
    void EndTick();
    void Compact();

    std::vector<std::unique_ptr<Tween>> all_; // every tween object ever made; index = slot
    std::vector<uint32_t> generations_;       // bumped whenever a slot's tween dies
    std::vector<Tweener*> freeTweeners_;
    std::vector<Sequence*> freeSequences_;
    std::vector<Tween*> active_; // root tweens in creation order; null where one left
    int typeCounts_[4] = {0, 0, 0, 0};
    int liveTweeners_ = 0;
    int liveSequences_ = 0;
    int maxTweeners_ = 200;
    int maxSequences_ = 50;
    int updating_ = 0;
    int callbackDepth_ = 0;
    bool needsCompaction_ = false; // the update list holds dead or departed entries
    int deadWaiting_ = 0;          // dead root tweens not yet back in the pool
    bool hooked_ = false;
    TweenRandom random_;
    bool randomSeeded_ = false;
};

} // namespace Tweening
