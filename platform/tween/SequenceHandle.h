/*
 * Wraps a sequence in a handle whose building calls can be chained. Each call looks the sequence
 * up anew and forwards to it through one private helper, so a handle without a sequence quietly
 * does nothing.
 */
#pragma once
// A handle to a sequence: every tween setting plus the timeline building calls.
#include "tween/Sequence.h"
#include "tween/TweenHandle.h"

namespace Tweening {

class SequenceHandle : public TweenHandleBase<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(Sequence* s) : TweenHandleBase(s) {}

    // Null when the handle yields no tween or one of another kind; the kind check is what makes
    // the static cast valid.
    Sequence* AsSequence() const {
        Tween* t = Get();
        return t && t->IsSequence() ? static_cast<Sequence*>(t) : nullptr;
    }

    SequenceHandle Append(const TweenHandle& t) {
        // A null tween is still passed on, and the sequence refuses it with a warning.
        return Build([&](Sequence* s) { s->Append(t.Get()); });
    }
    SequenceHandle Prepend(const TweenHandle& t) {
        return Build([&](Sequence* s) { s->Prepend(t.Get()); });
    }
    SequenceHandle Join(const TweenHandle& t) {
        return Build([&](Sequence* s) { s->Join(t.Get()); });
    }
    SequenceHandle Insert(float at, const TweenHandle& t) {
        return Build([&](Sequence* s) { s->Insert(at, t.Get()); });
    }
    SequenceHandle AppendInterval(float interval) {
        return Build([&](Sequence* s) { s->AppendInterval(interval); });
    }
    SequenceHandle PrependInterval(float interval) {
        return Build([&](Sequence* s) { s->PrependInterval(interval); });
    }
    SequenceHandle AppendCallback(TweenCallback f) {
        return Build([&](Sequence* s) { s->AppendCallback(std::move(f)); });
    }
    SequenceHandle PrependCallback(TweenCallback f) {
        return Build([&](Sequence* s) { s->PrependCallback(std::move(f)); });
    }
    SequenceHandle InsertCallback(float at, TweenCallback f) {
        return Build([&](Sequence* s) { s->InsertCallback(at, std::move(f)); });
    }
    SequenceHandle JoinCallback(TweenCallback f) {
        return Build([&](Sequence* s) { s->JoinCallback(std::move(f)); });
    }

private:
    // Runs the function at once, which is why the callers' lambdas may capture their arguments by
    // reference. The sequence's true or false result is dropped, so a refused call does not break
    // the chain.
    template <class Fn> SequenceHandle Build(Fn&& fn) {
        if (Sequence* s = AsSequence()) fn(s);
        return *this;
    }
};

} // namespace Tweening
