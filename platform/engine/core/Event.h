/*
 * Lets code subscribe handlers to an event and drop them again, even in the middle of an emission.
 * Event owns the slots through shared pointers, while a Subscription holds only a weak one and can
 * outlive the event. Unsubscribing just clears the slot's alive flag; the next Invoke removes the
 * slot from the list. None of this is synchronised between threads.
 */
#pragma once
// Multicast delegates. Subscribing returns a Subscription; a ScopedSubscription
// unsubscribes when it goes. An emission walks a snapshot of the subscribers in
// subscription order and skips those removed meanwhile or whose owner died.
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace detail {
// Free of the event's argument types, so one Subscription class serves every Event. Slots come
// from make_shared, which remembers the full type, so no virtual destructor is needed.
struct SlotBase {
    bool alive = true;
    LifeHandle owner; // empty: no owner to watch
    bool hasOwner = false;
};
} // namespace detail

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<detail::SlotBase> s) : slot_(std::move(s)) {}
    void Unsubscribe() {
        // Copies of a Subscription share the slot, so this disconnects them all. If the event is
        // gone the lock fails and nothing happens.
        if (auto s = slot_.lock()) s->alive = false;
        slot_.reset();
    }
    bool Connected() const {
        auto s = slot_.lock();
        return s && s->alive;
    }

private:
    std::weak_ptr<detail::SlotBase> slot_;
};

class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Subscription s) : sub_(std::move(s)) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : sub_(std::move(o.sub_)) { o.sub_ = {}; }
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        // Without this test, assigning to itself would end the subscription.
        if (this != &o) {
            sub_.Unsubscribe();
            sub_ = std::move(o.sub_);
            o.sub_ = {};
        }
        return *this;
    }
    ScopedSubscription& operator=(Subscription s) {
        sub_.Unsubscribe();
        sub_ = std::move(s);
        return *this;
    }
    ~ScopedSubscription() { sub_.Unsubscribe(); }
    void Reset() { sub_.Unsubscribe(); }

private:
    Subscription sub_;
};

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler h) {
        auto s = std::make_shared<Slot>();
        s->fn = std::move(h);
        slots_.push_back(s);
        return Subscription(s);
    }
    // The handler is skipped, never called dangling, once `owner` is destroyed.
    Subscription Subscribe(const Object* owner, Handler h) {
        auto s = std::make_shared<Slot>();
        s->fn = std::move(h);
        if (owner) {
            s->owner = owner->Life();
            // Tells a handler without an owner from one whose owner has died. A null owner gives a
            // plain subscription.
            s->hasOwner = true;
        }
        slots_.push_back(s);
        return Subscription(s);
    }
    Subscription operator+=(Handler h) { return Subscribe(std::move(h)); }

    void Invoke(Args... args) {
        Compact();
        // The copy keeps slots and their handlers alive if a handler clears the event or invokes
        // it again. Handlers subscribed during the walk wait for the next Invoke.
        auto snapshot = slots_;
        for (auto& s : snapshot) {
            if (!s->alive) continue;
            if (s->hasOwner && (!s->owner || !s->owner->object)) {
                s->alive = false;
                continue;
            }
            // Passed on without forwarding: a moved argument would reach the second handler empty.
            s->fn(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }
    void Clear() {
        // Flags go down before the list is emptied, so an emission under way skips its remaining
        // handlers too.
        for (auto& s : slots_)
            s->alive = false;
        slots_.clear();
    }
    int Count() const {
        int n = 0;
        for (auto& s : slots_)
            if (s->alive && (!s->hasOwner || (s->owner && s->owner->object))) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Slot : detail::SlotBase {
        Handler fn;
    };
    void Compact() {
        std::erase_if(slots_, [](auto& s) { return !s->alive; });
    }
    std::vector<std::shared_ptr<Slot>> slots_;
};

} // namespace Engine
