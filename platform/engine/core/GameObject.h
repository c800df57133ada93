#pragma once
// A scene object: a name, a tag, an activation flag, a Transform and components.
#include "engine/core/ComponentList.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    // The components, the Transform first (ComponentList.h).
    using ComponentList = Engine::ComponentList;

    // A new object in the active scene (or under `parent`, in the parent's scene).
    // (A name is copied or moved once, straight into the object.)
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    static GameObject* Create(std::string&& name, Transform* parent = nullptr);
    // Same, made inactive (SetActive(false) from birth, so nothing is switched on and off while
    // the object is built: what templates and pools do before placing their copies).
    static GameObject* CreateInactive(std::string_view name, Transform* parent = nullptr);
    // Same, with a Transform subclass (RectTransform for UI objects).
    template <class TTransform> static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        GameObject* go = Make<TTransform>(std::move(name));
        return CreateImpl(go, parent, go->transform_);
    }
    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    void SetName(std::string&& n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_ ? *tag_ : *UntaggedTag(); }
    void SetTag(std::string_view t);
    bool CompareTag(std::string_view t) const { return tag() == t; }
    // `int layer` is declared last, after the private fields (their flags pack behind Object's).

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponentImpl(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const ComponentList& components() const { return components_; }

    // Calls the named operation on every component that has it.
    void SendMessage(std::string_view method, const MessageArg& arg = {});
    void BroadcastMessage(std::string_view method, const MessageArg& arg = {}); // and all children

    static GameObject* Find(std::string_view name); // active objects only

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend void Scenes::DontDestroyOnLoad(GameObject*);
    // Every member has its initialiser, so making one needs no zero-fill first.
    explicit GameObject(const std::string& name) : name_(name) {}
    explicit GameObject(std::string&& name) : name_(std::move(name)) {}
    explicit GameObject(std::string_view name) : name_(name) {}
    // The object and its Transform in one block: they live and die together, and a board's
    // thousands of objects then take one block each instead of two.
    template <class TTransform, class Name> static GameObject* Make(Name&& name) {
        static_assert(alignof(TTransform) <= ObjectPool::kBlockAlign);
        constexpr std::size_t head =
            (sizeof(GameObject) + alignof(TTransform) - 1) / alignof(TTransform) * alignof(TTransform);
        void* block = ObjectPool::Allocate(head + sizeof(TTransform));
        auto* go = new (block) GameObject(std::forward<Name>(name));
        go->blockBytes_ = static_cast<uint32_t>(head + sizeof(TTransform));
        go->transform_ = new (static_cast<char*>(block) + head) TTransform;
        return go;
    }
    // Destroys the object (its Transform with it) and gives the whole block back.
    static void operator delete(GameObject* go, std::destroying_delete_t);
    // Registers `go` (just made, named) with its Transform `tr`, under `parent` or at the root.
    static GameObject* CreateImpl(GameObject* go, Transform* parent, Transform* tr);
    void AddComponentImpl(std::unique_ptr<Component> c);
    static bool IsGone(const Component* c);
    void UpdateActiveInHierarchy(bool parentActive);
    static const std::string* UntaggedTag();

    // The flags first: they fill the padding behind Object's own.
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool activeInHierarchy_ = false;
    uint32_t blockBytes_ = 0; // the object and its Transform, as allocated
    std::string name_;
    // Tags are few and shared: each object points at its interned text (null: "Untagged").
    const std::string* tag_ = nullptr;
    size_t worldIndex_ = 0; // slot in the world's object list
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    ComponentList components_;

public:
    int layer = 0;
};

} // namespace Engine

#include "engine/core/Transform.h"
