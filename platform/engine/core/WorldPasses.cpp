// The world's per-frame passes: the lists of components each pass calls (Start, FixedUpdate,
// Update, LateUpdate), the passes themselves, delayed calls, coroutines and deferred
// destruction, and the application's focus and quit.
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

namespace {
struct IterationGuard {
    int& n;
    explicit IterationGuard(int& c) : n(c) { ++n; }
    ~IterationGuard() { --n; }
};
} // namespace

// ---- Pass lists ----

void World::PassList::Insert(Component* c) {
    const uint64_t order = c->order_;
    if (entries.empty() || entries.back().order < order) {
        entries.push_back({c, order}); // the usual case: a component just made
        return;
    }
    auto it = std::lower_bound(entries.begin(), entries.end(), order,
                               [](const Entry& e, uint64_t o) { return e.order < o; });
    if (it != entries.end() && it->order == order) {
        it->c = c; // its own hole
        --holes;
        return;
    }
    const size_t at = static_cast<size_t>(it - entries.begin());
    entries.insert(it, {c, order});
    // A walk under way visits it if it lies ahead of the walk, as a walk of every component would.
    for (size_t& next : cursors)
        if (at < next) ++next;
}

void World::PassList::Remove(Component* c) {
    const uint64_t order = c->order_;
    auto it = std::lower_bound(entries.begin(), entries.end(), order,
                               [](const Entry& e, uint64_t o) { return e.order < o; });
    if (it == entries.end() || it->c != c) return;
    it->c = nullptr; // a hole: no walk under way loses its place, and a quick return refills it
    ++holes;
}

void World::PassList::Compact() {
    if (!cursors.empty() || holes <= 64 || holes * 4 <= entries.size()) return;
    std::erase_if(entries, [](const Entry& e) { return !e.c; });
    holes = 0;
}

void World::PassList::Clear() {
    entries.clear();
    holes = 0;
}

void World::Enlist(Component* c) {
    if (!c->startCalled_ && !(c->passBits_ & 1u)) {
        passes_[StartPass].Insert(c);
        c->passBits_ |= 1u;
    }
    for (int p = FixedPass; p < PassCount; ++p) {
        const unsigned listed = 1u << p, lacks = 0x10u << p;
        if (c->passBits_ & (listed | lacks)) continue;
        passes_[p].Insert(c);
        c->passBits_ |= listed;
    }
}

void World::Delist(Component* c) {
    for (int p = StartPass; p < PassCount; ++p) {
        const unsigned listed = 1u << p;
        if (!(c->passBits_ & listed)) continue;
        passes_[p].Remove(c);
        c->passBits_ &= ~listed;
    }
}

void World::LacksCallback(Component* c, int pass) {
    const unsigned listed = 1u << pass;
    c->passBits_ |= 0x10u << pass;
    if (!(c->passBits_ & listed)) return;
    passes_[pass].Remove(c);
    c->passBits_ &= ~listed;
}

// Walks a pass list in creation order; what is made during the walk waits for the next one,
// as it would in a walk of every component bounded by the count at its start.
template <class Call> void World::Walk(Pass pass, Call call) {
    IterationGuard guard(iterating_);
    PassList& list = passes_[pass];
    const uint64_t limit = nextOrder_;
    list.cursors.push_back(0);
    const size_t k = list.cursors.size() - 1;
    while (list.cursors[k] < list.entries.size()) {
        const PassList::Entry e = list.entries[list.cursors[k]++];
        if (e.order >= limit) break;
        if (e.c) call(e.c);
    }
    list.cursors.pop_back();
    list.Compact();
}

// A component is in a pass's list exactly while it is enabled and active (between OnEnable and
// OnDisable), so the passes ask nothing of its object.
void World::RunStarts() {
    Walk(StartPass, [this](Component* c) {
        if (c->startCalled_ || !c->awakeCalled_) return;
        c->startCalled_ = true;
        passes_[StartPass].Remove(c);
        c->passBits_ &= ~1u;
        c->Start();
    });
}

void World::RunFixedUpdate() {
    Walk(FixedPass, [](Component* c) {
        if (c->startCalled_) c->FixedUpdate();
    });
}

void World::RunUpdate() {
    Walk(UpdatePass, [](Component* c) {
        if (c->startCalled_) c->Update();
    });
}

void World::RunLateUpdate() {
    Walk(LatePass, [](Component* c) {
        if (c->startCalled_) c->LateUpdate();
    });
}

void World::RunInvokes() {
    // Due calls in the order they were asked for; a call may schedule more.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        Invocation inv = invokes_[i];
        Component* c = inv.target.get();
        if (!c || inv.at > Time::time) continue;
        if (inv.repeat > 0) {
            invokes_[i].at = inv.at + inv.repeat;
        } else {
            invokes_[i].target.Reset();
        }
        if (!c->isActiveAndEnabled() && inv.repeat <= 0) {
            // The engine still runs a plain Invoke on a disabled component; only inactive objects skip it.
            if (!c->gameObject_->activeInHierarchy()) continue;
        }
        if (!c->ReceiveMessage(inv.method, {}))
            Debug::LogWarning("Trying to Invoke method: " + c->name() + "." + inv.method.name() +
                                  " couldn't be called.",
                              c);
    }
    std::erase_if(invokes_, [](const Invocation& i) { return !i.target; });
}

void World::RunCoroutines() {
    size_t n = coroutines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = coroutines_[i];
        if (s->done || s->lastFrame == Time::frameCount) continue;
        if (!s->owner) {
            s->Destroy();
            continue;
        }
        auto& p = s->current.promise();
        bool ready = false;
        switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::Seconds:
            ready = static_cast<double>(Time::time) >= p.until - 1e-6;
            break;
        case WaitKind::SecondsRealtime:
            ready = static_cast<double>(Time::unscaledTime) >= p.until - 1e-6;
            break;
        case WaitKind::Until:
            ready = !p.predicate || p.predicate();
            break;
        case WaitKind::EndOfFrame:
        case WaitKind::Child:
            break;
        }
        if (ready && !s->done) s->Advance();
    }
    std::erase_if(coroutines_, [](auto& s) { return s->done; });
}

void World::RunEndOfFrameCoroutines() {
    size_t n = coroutines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = coroutines_[i];
        if (s->done || !s->current || s->current.promise().wait != WaitKind::EndOfFrame) continue;
        if (s->lastFrame == Time::frameCount && s->current.promise().wait != WaitKind::EndOfFrame) continue;
        if (!s->owner) {
            s->Destroy();
            continue;
        }
        s->Advance();
    }
}

void World::RunDestroys() {
    for (auto& [ref, at] : pendingDestroy_) {
        if (Object* o = ref.get(); o && at <= Time::time + 1e-6) {
            RequestDestroy(o, 0);
            ref.Reset();
        }
    }
    std::erase_if(pendingDestroy_, [](auto& p) { return !p.first; });
    // Destruction can request more (OnDestroy destroying others): loop until quiet.
    while (!destroyThisFrame_.empty()) {
        std::vector<Ref<Object>> batch;
        for (Object* o : destroyThisFrame_)
            batch.emplace_back(o);
        destroyThisFrame_.clear();
        for (auto& r : batch)
            if (Object* o = r.get()) DestroyNow(o);
    }
    Compact();
    for (auto& s : scenes_)
        if (s->unloading_ && s->roots_.empty()) s->loaded_ = false;
    std::erase_if(scenes_, [this](auto& s) {
        bool gone = s->unloading_ && s->roots_.empty();
        if (gone && activeScene_ == s.get()) activeScene_ = nullptr;
        return gone;
    });
    if (!activeScene_) {
        for (auto& s : scenes_)
            if (s->loaded_ && !s->unloading_) {
                activeScene_ = s.get();
                break;
            }
    }
}

void World::SendApplicationFocus(bool focus) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled() && c->awakeCalled_)
            c->OnApplicationFocus(focus);
}

void World::SendApplicationQuit() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled() && c->awakeCalled_)
            c->OnApplicationQuit();
}

// ---- Coroutine state ----

void CoroutineState::Advance() {
    if (done) return;
    running = true;
    while (current && !stopRequested) {
        Coroutine::Handle h = current;
        h.promise().wait = WaitKind::None;
        h.resume();
        if (h.promise().finished) {
            Coroutine::Handle parent = h.promise().parent;
            if (!parent) break; // the root ended
            h.destroy();
            current = parent;
            parent.promise().child = {};
            continue; // the parent goes on at once
        }
        if (h.promise().wait == WaitKind::Child) {
            current = h.promise().child;
            continue; // the child starts at once
        }
        break;
    }
    running = false;
    lastFrame = Time::frameCount;
    if (stopRequested || !current || (current == root && root.promise().finished)) Destroy();
}

void CoroutineState::Destroy() {
    if (running) {
        stopRequested = true;
        return;
    }
    if (current && current != root) {
        // Destroy the chain from the innermost waiting child up to (not including) the root.
        Coroutine::Handle h = current;
        while (h && h != root) {
            Coroutine::Handle parent = h.promise().parent;
            h.destroy();
            h = parent;
        }
    }
    if (root) root.destroy();
    root = {};
    current = {};
    done = true;
}

} // namespace Engine
