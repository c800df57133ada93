#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {
struct IterationGuard {
    int& n;
    explicit IterationGuard(int& c) : n(c) { ++n; }
    ~IterationGuard() { --n; }
};

std::map<std::string, SceneBuilder>& Builders() {
    static std::map<std::string, SceneBuilder> b;
    return b;
}
} // namespace

// ---- Object ----

Object::~Object() {
    if (life_) life_->object = nullptr;
}

void Object::Destroy(Object* obj, float delay) {
    if (obj) World::Get().RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (obj) World::Get().DestroyNow(obj);
}

// ---- World ----

World& World::Create() {
    if (!instance_) instance_ = new World();
    return *instance_;
}

void World::Reset() {
    World& w = Get();
    // Tear down every scene with the usual callbacks, then start over.
    for (auto& s : w.scenes_)
        s->unloading_ = true;
    for (auto& s : w.scenes_) {
        // Roots only: children go with them.
        std::vector<Ref<GameObject>> roots(s->roots_.begin(), s->roots_.end());
        for (auto& r : roots)
            if (GameObject* g = r.get()) w.DestroyGameObjectNow(g);
    }
    w.coroutines_.clear();
    w.invokes_.clear();
    w.pendingDestroy_.clear();
    w.destroyThisFrame_.clear();
    w.scenes_.clear();
    w.objects_.clear();
    w.components_.clear();
    for (PassList& p : w.passes_)
        p.Clear();
    w.nullComponents_ = 0;
    w.nullObjects_ = 0;
    w.activeScene_ = nullptr;
}

size_t World::ComponentCount() const {
    return components_.size() - nullComponents_;
}

bool World::Findable(const Component* c, bool includeInactive) const {
    if (c->destroyCalled_ || c->destroyRequested_) return false;
    GameObject* g = c->gameObject_;
    if (!g || g->destroyRequested_ || !g->scene_ || !g->scene_->loaded_ || g->scene_->unloading_)
        return false;
    return includeInactive || g->activeInHierarchy_;
}

void World::Compact() {
    // Drops the empty slots and renumbers what is left; never while a pass walks the lists.
    if (iterating_) return;
    if (nullComponents_ > 64 && nullComponents_ * 4 > components_.size()) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i)
            components_[i]->worldIndex_ = static_cast<uint32_t>(i);
        nullComponents_ = 0;
    }
    if (nullObjects_ > 64 && nullObjects_ * 4 > objects_.size()) {
        std::erase(objects_, nullptr);
        for (size_t i = 0; i < objects_.size(); ++i)
            objects_[i]->worldIndex_ = i;
        nullObjects_ = 0;
    }
}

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

// ---- Life ----

void World::AwakeComponent(Component* c) {
    if (c->awakeCalled_ || c->destroyCalled_) return;
    c->awakeCalled_ = true;
    c->Awake();
}

void World::EnableComponent(Component* c) {
    if (c->enableCalled_ || c->destroyCalled_) return;
    c->enableCalled_ = true;
    Enlist(c); // before the callback, which may disable it again
    c->OnEnable();
}

void World::DisableComponent(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    Delist(c); // before the callback, which may enable it again
    c->OnDisable();
}

bool World::Activate(GameObject* go) {
    // The list is walked as it stands, without a snapshot. A callback may add components (they
    // woke on their own, so meeting them here does nothing), or destroy some or the object
    // itself. While nothing has been destroyed since the walk began, the list has only grown at
    // its end and position i is the next to visit; after a destruction the walk starts over
    // (waking and enabling are idempotent), unless the object went with it.
    const size_t slot = watched_.size();
    watched_.push_back({go, false});
    for (;;) {
        const uint64_t epoch = destroyEpoch_;
        // The Transform (always first) has no life of its own to wake or enable.
        for (size_t i = 1; i < go->components_.size(); ++i) {
            if (!go->activeInHierarchy_) break;
            Component* c = go->components_[i].get();
            AwakeComponent(c);
            if (destroyEpoch_ != epoch) break;
            if (c->enabled_ && go->activeInHierarchy_) EnableComponent(c);
            if (destroyEpoch_ != epoch) break;
        }
        if (destroyEpoch_ == epoch || watched_[slot].gone || !go->activeInHierarchy_) break;
    }
    const bool alive = !watched_[slot].gone;
    watched_.pop_back();
    return alive;
}

bool World::Deactivate(GameObject* go) {
    // Walked like Activate: after an immediate destruction the walk starts over (disabling and
    // stopping are idempotent), unless the object went with it.
    const size_t slot = watched_.size();
    watched_.push_back({go, false});
    for (;;) {
        const uint64_t epoch = destroyEpoch_;
        // The Transform (always first) was never enabled.
        for (size_t i = 1; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            DisableComponent(c);
            if (destroyEpoch_ != epoch) break;
            StopCoroutinesOf(c);
        }
        if (destroyEpoch_ == epoch || watched_[slot].gone) break;
    }
    const bool alive = !watched_[slot].gone;
    watched_.pop_back();
    return alive;
}

void World::MakeLive(Scene* s) {
    s->loaded_ = true;
    // Every object of the scene comes to life in hierarchy order.
    std::vector<Ref<GameObject>> order;
    std::vector<GameObject*> stack(s->roots_.rbegin(), s->roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.emplace_back(g);
        auto& ch = g->transform_->children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (auto& r : order)
        if (GameObject* g = r.get(); g && g->activeInHierarchy_) Activate(g);
}

void World::RequestDestroy(Object* obj, float delay) {
    if (delay > 0) {
        pendingDestroy_.emplace_back(Ref<Object>(obj), static_cast<double>(Time::time) + delay);
        return;
    }
    if (obj->destroyRequested_) return;
    obj->destroyRequested_ = true;
    destroyThisFrame_.push_back(obj);
}

void World::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c) == c->gameObject_->transform_) {
            Debug::LogError("Destroying the Transform is not allowed; destroy its game object instead.", obj);
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::StopCoroutinesOf(const Component* c) {
    if (!c->hasCoroutines_) return;
    for (auto& s : coroutines_) {
        if (s->done || s->owner.get() != c) continue;
        if (s->running) {
            s->stopRequested = true;
        } else {
            s->Destroy();
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyCalled_) return;
    DisableComponent(c);
    StopCoroutinesOf(c);
    c->destroyCalled_ = true;
    if (c->awakeCalled_) c->OnDestroy();
    for (auto& fn : onObjectDestroyed)
        fn(c);
    GameObject* go = c->gameObject_;
    auto it =
        std::find_if(go->components_.begin(), go->components_.end(), [c](auto& p) { return p.get() == c; });
    if (c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c) {
        components_[c->worldIndex_] = nullptr;
        ++nullComponents_;
    }
    ++destroyEpoch_;
    if (it != go->components_.end()) go->components_.erase(it); // deletes it
}

void World::DestroyGameObjectNow(GameObject* root) {
    if (!root || root->destroying_) return;
    root->destroying_ = true;
    // The whole subtree, parents before children.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        for (Transform* c : g->transform_->children_)
            stack.push_back(c->gameObject());
    }
    for (GameObject* g : subtree) {
        g->destroyRequested_ = true;
        g->destroying_ = true;
        for (Watched& w : watched_)
            if (w.object == g) w.gone = true;
    }
    for (GameObject* g : subtree)
        for (auto& c : g->components_) {
            DisableComponent(c.get());
            StopCoroutinesOf(c.get());
        }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroyCalled_) continue;
            c->destroyCalled_ = true;
            if (c->awakeCalled_ && c != g->transform_) c->OnDestroy();
        }
    for (GameObject* g : subtree) {
        for (auto& fn : onObjectDestroyed)
            fn(g);
        for (auto& c : g->components_)
            for (auto& fn : onObjectDestroyed)
                fn(c.get());
    }
    // Detach the root from its parent or scene.
    if (Transform* p = root->transform_->parent_) {
        p->RemoveChild(root->transform_);
    } else if (Scene* s = root->scene_) {
        auto& roots = s->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            Component* raw = c.get();
            if (raw->worldIndex_ < components_.size() && components_[raw->worldIndex_] == raw) {
                components_[raw->worldIndex_] = nullptr;
                ++nullComponents_;
            }
        }
        if (g->worldIndex_ < objects_.size() && objects_[g->worldIndex_] == g) {
            objects_[g->worldIndex_] = nullptr;
            ++nullObjects_;
        }
    }
    ++destroyEpoch_;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        delete *it;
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

void World::UnloadNow(Scene* s) {
    s->unloading_ = true;
    auto roots = s->roots_;
    for (GameObject* g : roots)
        RequestDestroy(g, 0);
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

// ---- Scenes ----

namespace Scenes {

void Register(const std::string& name, SceneBuilder builder) {
    Builders()[name] = std::move(builder);
}

bool Exists(const std::string& name) {
    return Builders().count(name) > 0;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& [n, b] : Builders())
        out.push_back(n);
    return out;
}

Scene* BuildScene(const std::string& name, const SceneBuilder& builder, LoadSceneMode mode) {
    World& w = World::Get();
    std::vector<Scene*> old;
    for (auto& s : w.scenes_)
        if (!s->unloading_ && !s->persistent_) old.push_back(s.get());
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->buildIndex = static_cast<int>(w.scenes_.size());
    Scene* raw = scene.get();
    w.scenes_.push_back(std::move(scene));
    Scene* previousActive = w.activeScene_;
    w.activeScene_ = raw; // objects the builder creates land in the new scene
    if (builder) builder(*raw);
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : old)
            w.UnloadNow(s);
    } else {
        w.activeScene_ = previousActive ? previousActive : raw;
    }
    w.MakeLive(raw);
    return raw;
}

Scene* LoadScene(const std::string& name, LoadSceneMode mode) {
    auto it = Builders().find(name);
    if (it == Builders().end()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    SceneBuilder b = it->second; // the builder may register scenes itself
    return BuildScene(name, b, mode);
}

Scene* CreateScene(const std::string& name) {
    World& w = World::Get();
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->loaded_ = true;
    Scene* raw = scene.get();
    w.scenes_.push_back(std::move(scene));
    if (!w.activeScene_) w.activeScene_ = raw;
    return raw;
}

void UnloadScene(Scene* scene) {
    if (scene) World::Get().UnloadNow(scene);
}

Scene* GetActiveScene() {
    World& w = World::Get();
    if (w.activeScene_ && w.activeScene_->unloading_) return nullptr;
    return w.activeScene_;
}

bool SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->unloading_) return false;
    World::Get().activeScene_ = scene;
    return true;
}

Scene* GetSceneByName(const std::string& name) {
    for (auto& s : World::Get().scenes_)
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

std::vector<Scene*> LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : World::Get().scenes_)
        if (s->loaded_ && !s->unloading_ && !s->persistent_) out.push_back(s.get());
    return out;
}

int sceneCount() {
    return static_cast<int>(LoadedScenes().size());
}

void DontDestroyOnLoad(GameObject* root) {
    if (!root || root->transform()->parent()) return; // only roots move
    World& w = World::Get();
    Scene* keep = nullptr;
    for (auto& s : w.scenes_)
        if (s->persistent_) keep = s.get();
    if (!keep) {
        auto scene = std::make_unique<Scene>();
        scene->name_ = "DontDestroyOnLoad";
        scene->loaded_ = true;
        scene->persistent_ = true;
        keep = scene.get();
        w.scenes_.push_back(std::move(scene));
    }
    if (root->scene_ == keep) return;
    if (Scene* old = root->scene_) std::erase(old->roots_, root);
    keep->roots_.push_back(root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = keep;
        for (Transform* c : g->transform()->children())
            stack.push_back(c->gameObject());
    }
}

} // namespace Scenes

} // namespace Engine
