#pragma once
// A timeline of nested tweens and callbacks, played as one tween.
#include "tween/Tween.h"

#include <vector>

namespace Tweening {

class Sequence final : public Tween {
public:
    Sequence() : Tween(Kind::Sequence) {}

    // Building; refused once the sequence has ticked. A tween joins at most one sequence and must
    // not have ticked yet.
    bool Append(Tween* t) { return Insert(duration_, t); }
    bool Prepend(Tween* t);
    bool Join(Tween* t) { return Insert(lastInsertTime_, t); }
    bool Insert(float at, Tween* t);
    bool AppendInterval(float interval);
    bool PrependInterval(float interval);
    bool AppendCallback(TweenCallback f) { return InsertCallback(duration_, std::move(f)); }
    bool PrependCallback(TweenCallback f);
    bool InsertCallback(float at, TweenCallback f);
    bool JoinCallback(TweenCallback f) { return InsertCallback(lastInsertTime_, std::move(f)); }
    // A sequence's delay is an interval put in front of everything, so it replays with Restart loops.
    void SetDelay(float delay) override;

    size_t ItemCount() const { return items_.size(); }
    // The cycle that nested incremental tweens offset themselves by while this sequence renders.
    int NestedCycle() const { return nestedCycle_; }

private:
    friend class TweenManager;
    struct Item {
        Tween* tween = nullptr; // null for a callback
        TweenCallback callback;
        float start = 0;
        float end = 0;
    };

    bool Startup() override;
    bool Apply(float prevPosition, int prevLoops, int newSteps, bool useInverse, UpdateMode mode) override;
    void Reset() override;

    bool CanBuild(const char* what) const;
    bool CanNest(Tween* t) const;
    void Shift(float by);
    float Head(float position, bool inverse) const;
    // Moves the playhead from `from` to `to`; true when the sequence must die.
    bool Render(float from, float to, UpdateMode mode);
    void GotoNested(Tween* t, float local, UpdateMode mode);
    void SetRelativeDeep();

    std::vector<Item> items_;
    float lastInsertTime_ = 0;
    int nestedCycle_ = 0;
};

} // namespace Tweening
