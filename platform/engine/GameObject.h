/*
 * Holds a named, tagged node of a scene together with the components it owns. Both creation
 * functions go through CreateImpl, which alone sets up the transform, scene and active state, so
 * the constructor is private. Component lookups are templates that test each owned component by
 * its runtime type and pass over those already destroyed. The active state is kept twice: the
 * object's own switch, and the result of combining it with its ancestors.
 */
#pragma once
// A scene object: a name, a tag, an activation flag, a Transform and components.
#include "engine/Message.h"
#include "engine/Object.h"
#include "engine/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    // A new object in the active scene (or under `parent`, in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a Transform subclass (RectTransform for UI objects).
    template <class TTransform> static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        return CreateImpl(std::move(name), parent, std::make_unique<TTransform>());
    }
    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        // The raw pointer is taken before ownership moves into the object. It is for use, not for
        // deleting, and the component may already have been awakened when the caller gets it.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponentImpl(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        // The cast also matches base classes and interfaces, so T need not be the exact type. The
        // first match in the order of adding is returned, or null if there is none.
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
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component that has it.
    void SendMessage(std::string_view method, const MessageArg& arg = {});
    void BroadcastMessage(std::string_view method, const MessageArg& arg = {}); // and all children

    static GameObject* Find(std::string_view name);            // active objects only
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend void Scenes::DontDestroyOnLoad(GameObject*);
    GameObject() = default;
    static GameObject* CreateImpl(std::string name, Transform* parent, std::unique_ptr<Transform> t);
    void AddComponentImpl(std::unique_ptr<Component> c);
    // Kept out of line because Component is only declared at this point, so the templates above
    // cannot read its flag themselves.
    static bool IsGone(const Component* c);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroying_ = false;
    size_t worldIndex_ = 0; // slot in the world's object list
    // Derived from activeSelf_ and the parent's value. Change it through UpdateActiveInHierarchy,
    // or the world's callbacks and the children fall out of step.
    bool activeInHierarchy_ = false;
    // Not owned through this pointer: the same transform is the first entry of components_.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace Engine

#include "engine/Transform.h"
