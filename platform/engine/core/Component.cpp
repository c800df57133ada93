/*
 * Checks a component's requests against its object's state and hands them to the World, which
 * holds the shared lists of coroutines and delayed calls. Enabling reaches the World only for an
 * awoken, undestroyed component on an active object; otherwise just the flag changes. A coroutine
 * is refused on an inactive object, while a named call is queued regardless. List entries point
 * back to their component through Ref, and cancelling finds them by that reference.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

const std::string& Component::name() const {
    // Static because a reference is returned: it must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awakeCalled_ || destroyCalled_) return;
    if (value) {
        World::Get().EnableComponent(this);
    } else {
        World::Get().DisableComponent(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyCalled_;
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    if (!routine.Valid()) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyCalled_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive!",
                        this);
        return {};
    }
    auto state = std::make_shared<CoroutineState>();
    state->root = routine.Release();
    state->current = state->root;
    state->owner = Ref<Component>(this);
    hasCoroutines_ = true;
    // Listed before the first step, so the World already knows the routine while its body runs.
    World::Get().coroutines_.push_back(state);
    state->Advance(); // runs to its first wait at once, as the engine does
    return CoroutineHandle(state);
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
    if (auto& s = handle.State(); s && s->owner.get() == this) {
        // A routine that stops itself is still executing, and destroying a coroutine that is not
        // suspended is undefined, so it only gets a request; a suspended one can go at once.
        if (s->running) {
            s->stopRequested = true;
        } else {
            s->Destroy();
        }
    }
}

void Component::Invoke(std::string_view method, float delay) {
    // The negative rate is what tells a single call from a repeating one.
    InvokeRepeating(method, delay, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    // Due on the scaled clock: at time 10 a delay of 2 gives 12, and a negative delay counts as 0.
    World::Get().invokes_.push_back({Ref<Component>(this), MessageId(method),
                                     static_cast<double>(Time::time) + std::max(0.0f, delay), rate});
}

void Component::CancelInvoke() {
    for (auto& i : World::Get().invokes_)
        if (i.target.get() == this) i.target.Reset();
}

void Component::CancelInvoke(std::string_view method) {
    MessageId id(method);
    for (auto& i : World::Get().invokes_)
        if (i.target.get() == this && i.method == id) i.target.Reset();
}

bool Component::IsInvoking(std::string_view method) const {
    MessageId id(method);
    for (auto& i : World::Get().invokes_)
        if (i.target.get() == this && i.method == id) return true;
    return false;
}

bool Component::ReceiveMessage(MessageId, const MessageArg&) {
    return false;
}

void Component::FixedUpdate() {
    World::Get().LacksCallback(this, World::FixedPass);
}
void Component::Update() {
    World::Get().LacksCallback(this, World::UpdatePass);
}
void Component::LateUpdate() {
    World::Get().LacksCallback(this, World::LatePass);
}

} // namespace Engine
