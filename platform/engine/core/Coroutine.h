/*
 * Lets a routine suspend on a wait and notes in its promise what it waits for, so a scheduler can
 * resume it later. The awaitables write a WaitKind, with a wake time or predicate where one is
 * needed, into the awaiting routine's promise; awaiting another Coroutine links the two promises
 * as parent and child instead. A Coroutine owns its frame until Release gives the handle away, and
 * a CoroutineHandle shares the state made when the routine was started.
 */
#pragma once
// Multi-frame sequences as C++20 coroutines, owned by a component:
//   Coroutine Blink() { co_await WaitForSeconds(0.5f); ...; co_await NextFrame(); }
//   StartCoroutine(Blink());
// A coroutine may co_await another Coroutine (it runs to its end first).
#include <coroutine>
#include <functional>
#include <memory>

namespace Engine {

class Component;

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until, EndOfFrame, Child };

struct CoroutineState;

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        // Taken from Time::time for Seconds and from Time::unscaledTime for SecondsRealtime, so it
        // has to be read together with the wait kind.
        double until = 0;                // wake time for the timed waits
        std::function<bool()> predicate; // for Until
        Handle child;                    // for Child
        Handle parent;                   // resumed when this one ends
        bool finished = false;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        // Calling a coroutine function runs none of its body; that begins with the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so finished can still be read; the handle's
        // owner has to destroy it.
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    // The source is emptied so that the frame is destroyed once, not twice.
    Coroutine(Coroutine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    // Afterwards the destructor does nothing, and whoever took the handle must see that the frame
    // is destroyed.
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(h_); }

    // co_await of a child coroutine.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    // A condition that already holds does not suspend: the routine goes on within the same step.
    bool await_ready() const { return predicate(); }
    void await_suspend(Coroutine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(Coroutine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        // Until waits for true, so the negated condition is stored. The local lets the lambda hold
        // its own copy instead of pointing into this awaiter.
        auto p = std::move(predicate);
        h.promise().predicate = [p] { return !p(); };
    }
    void await_resume() const noexcept {}
};

// A running coroutine as its owner sees it; empty once it ends or is stopped.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::shared_ptr<CoroutineState> s) : state_(std::move(s)) {}
    bool Running() const;
    const std::shared_ptr<CoroutineState>& State() const { return state_; }

private:
    std::shared_ptr<CoroutineState> state_;
};

} // namespace Engine
