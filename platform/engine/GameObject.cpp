/*
 * Creates scene objects and keeps their place in the hierarchy, their active state and their
 * components in step with the world. Creation links the transform and registers both with the
 * world before a parent or scene root takes them in. Changes of active state run down the tree and
 * reach the world's callbacks only in a loaded scene. Messages go to a snapshot of receivers, and
 * searches go through the world's object list.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace Engine {

GameObject* GameObject::CreateImpl(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
    World& w = World::Get();
    auto* go = new GameObject();
    go->name_ = std::move(name);
    w.RegisterObject(go);
    Transform* tr = t.get();
    go->transform_ = tr;
    tr->gameObject_ = go;
    tr->order_ = w.nextOrder_++;
    go->components_.push_back(std::move(t));
    w.RegisterComponent(tr);
    tr->awakeCalled_ = true; // a Transform has no life of its own
    tr->startCalled_ = true;
    if (parent) {
        go->scene_ = parent->gameObject()->scene_;
        tr->parent_ = parent;
        parent->children_.push_back(tr);
        tr->MarkDirty();
        // A new object has activeSelf_ set, so its state in the hierarchy is simply the parent's.
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        Scene* s = Scenes::GetActiveScene();
        if (!s) s = Scenes::CreateScene("Untitled");
        go->scene_ = s;
        s->roots_.push_back(go);
        go->activeInHierarchy_ = true;
    }
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateImpl(std::move(name), parent, std::make_unique<Transform>());
}

// Defined here, where Component is a complete type, because destroying components_ deletes through
// it.
GameObject::~GameObject() = default;

bool GameObject::IsGone(const Component* c) { return c->destroyCalled_; }

void GameObject::AddComponentImpl(std::unique_ptr<Component> c) {
    World& w = World::Get();
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->order_ = w.nextOrder_++;
    components_.push_back(std::move(c));
    w.RegisterComponent(raw);
    if (activeInHierarchy_ && scene_ && scene_->isLoaded()) {
        w.AwakeComponent(raw);
        // Both flags are read after the awake call because that callback may have disabled or
        // destroyed the component.
        if (raw->enabled_ && !raw->destroyCalled_) w.EnableComponent(raw);
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_->parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this object only through this value, so when it stays the same the whole
    // subtree can be left alone. An object switched on under an inactive parent stops here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World& w = World::Get();
    bool live = scene_ && scene_->isLoaded();
    if (live) {
        if (now) {
            w.Activate(this);
        } else {
            w.Deactivate(this);
        }
    }
    // A copy of the list, so callbacks that add or move children do not disturb the loop. This
    // object's own callbacks have run by then, parents before children.
    auto children = transform_->children();
    for (Transform* c : children) c->gameObject()->UpdateActiveInHierarchy(now);
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
    MessageId id(method);
    // Snapshot: a receiver may add components.
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    // A receiver may destroy a later one: the Ref then reads as empty, and destroyCalled_ is
    // tested for one that still exists.
    for (auto& r : comps)
        if (Component* c = r.get(); c && !c->destroyCalled_) c->ReceiveMessage(id, arg);
}

void GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg) {
    SendMessage(method, arg);
    auto children = transform_->children();
    for (Transform* c : children) c->gameObject()->BroadcastMessage(method, arg);
}

GameObject* GameObject::Find(std::string_view name) {
    // A linear walk of the world's list; with duplicate names the first match in that list wins.
    for (GameObject* g : World::Get().AllGameObjects())
        if (g && g->activeInHierarchy_ && !g->destroyRequested_ && g->name_ == name && g->scene_ &&
            g->scene_->isLoaded())
            return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* g : World::Get().AllGameObjects())
        if (g && g->activeInHierarchy_ && !g->destroyRequested_ && g->tag_ == tag && g->scene_ &&
            g->scene_->isLoaded())
            return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* g : World::Get().AllGameObjects())
        if (g && g->activeInHierarchy_ && !g->destroyRequested_ && g->tag_ == tag && g->scene_ &&
            g->scene_->isLoaded())
            out.push_back(g);
    return out;
}

} // namespace Engine
