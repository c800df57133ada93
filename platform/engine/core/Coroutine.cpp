#include "engine/core/Coroutine.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <exception>

namespace Engine {

void Coroutine::promise_type::unhandled_exception() {
    // Game code raises no errors; one that escapes a coroutine ends that coroutine alone.
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Coroutine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Coroutine stopped by an exception");
    }
    finished = true;
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (h_) h_.destroy();
}

void Coroutine::await_suspend(Handle parent) noexcept {
    // The child is now owned by the chain; the scheduler runs it in the parent's place.
    Handle child = Release();
    child.promise().parent = parent;
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = child;
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().until = static_cast<double>(Time::time) + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) noexcept {
    h.promise().wait = WaitKind::SecondsRealtime;
    h.promise().until = static_cast<double>(Time::unscaledTime) + seconds;
}

bool CoroutineHandle::Running() const {
    return state_ && !state_->done;
}

} // namespace Engine
