// The world's objects: the registry of objects and components, activation (awaking, enabling,
// disabling as objects come and go active) and destruction, deferred or at once. The per-frame
// passes are in WorldPasses.cpp, the scenes in Scenes.cpp.
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Engine {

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

} // namespace Engine
