#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <unordered_set>

namespace Engine {

// Registration is on the path of every object and component made: defined here, where it inlines.
void World::RegisterObject(GameObject* go) {
    go->worldIndex_ = objects_.size();
    objects_.push_back(go);
}

void World::RegisterComponent(Component* c) {
    c->worldIndex_ = static_cast<uint32_t>(components_.size());
    components_.push_back(c);
}

GameObject* GameObject::CreateImpl(GameObject* go, Transform* parent, Transform* tr) {
    World& w = World::Get();
    w.RegisterObject(go);
    go->transform_ = tr;
    tr->gameObject_ = go;
    tr->transform_ = tr;
    tr->order_ = w.nextOrder_++;
    go->components_.push_back_embedded(tr);
    // A Transform has no life of its own: it is not in the world's list, so no frame pass visits
    // it and a board's thousands of them cost nothing per frame.
    tr->awakeCalled_ = true;
    tr->startCalled_ = true;
    if (parent) {
        go->scene_ = parent->gameObject()->scene_;
        tr->parent_ = parent;
        parent->children_.push_back(tr);
        // Fresh, it is dirty already and nothing has cached its matrix; only listeners (a
        // RectTransform following its parent) need to hear of the parent.
        tr->OnTransformChanged();
        go->activeInHierarchy_ = go->activeSelf_ && parent->gameObject()->activeInHierarchy_;
    } else {
        // Scenes::GetActiveScene, read in place.
        Scene* s = w.activeScene_ && !w.activeScene_->unloading_ ? w.activeScene_ : nullptr;
        if (!s) s = Scenes::CreateScene("Untitled");
        go->scene_ = s;
        s->roots_.push_back(go);
        go->activeInHierarchy_ = go->activeSelf_;
    }
    return go;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    GameObject* go = Make<Transform>(name);
    return CreateImpl(go, parent, go->transform_);
}

GameObject* GameObject::Create(std::string&& name, Transform* parent) {
    GameObject* go = Make<Transform>(std::move(name));
    return CreateImpl(go, parent, go->transform_);
}

GameObject* GameObject::CreateInactive(std::string_view name, Transform* parent) {
    GameObject* go = Make<Transform>(name);
    go->activeSelf_ = false; // before it is registered: it never comes to life until asked
    return CreateImpl(go, parent, go->transform_);
}

GameObject::~GameObject() = default;

void ComponentList::DestroyInPlace(Component* c) {
    if (c) c->~Component();
}

void GameObject::operator delete(GameObject* go, std::destroying_delete_t) {
    const std::size_t bytes = go->blockBytes_;
    go->~GameObject();
    ObjectPool::Release(go, bytes);
}

namespace {
// Every tag text ever set, kept for the process (node-based, so the texts never move).
std::unordered_set<std::string>& Tags() {
    static auto* tags = new std::unordered_set<std::string>{"Untagged"};
    return *tags;
}
} // namespace

const std::string* GameObject::UntaggedTag() {
    static const std::string* untagged = &*Tags().find("Untagged");
    return untagged;
}

void GameObject::SetTag(std::string_view t) {
    tag_ = &*Tags().emplace(t).first;
}

bool GameObject::IsGone(const Component* c) {
    return c->destroyCalled_;
}

void GameObject::AddComponentImpl(std::unique_ptr<Component> c) {
    World& w = World::Get();
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    raw->order_ = w.nextOrder_++;
    components_.push_back(std::move(c));
    w.RegisterComponent(raw);
    if (activeInHierarchy_ && scene_ && scene_->isLoaded()) {
        w.AwakeComponent(raw);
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
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (scene_ && scene_->isLoaded()) {
        // A callback may destroy this object at once; nothing of it is touched after that.
        World& w = World::Get();
        if (!(now ? w.Activate(this) : w.Deactivate(this))) return;
    }
    if (transform_->children_.empty()) return;
    auto children = transform_->children_;
    for (Transform* c : children)
        c->gameObject()->UpdateActiveInHierarchy(now);
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
    MessageId id(method);
    // Snapshot: a receiver may add components.
    std::vector<Ref<Component>> comps;
    for (auto& c : components_)
        comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && !c->destroyCalled_) c->ReceiveMessage(id, arg);
}

void GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg) {
    SendMessage(method, arg);
    auto children = transform_->children();
    for (Transform* c : children)
        c->gameObject()->BroadcastMessage(method, arg);
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* g : World::Get().AllGameObjects())
        if (g && g->activeInHierarchy_ && !g->destroyRequested_ && g->name_ == name && g->scene_ &&
            g->scene_->isLoaded())
            return g;
    return nullptr;
}

} // namespace Engine
