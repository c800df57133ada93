#pragma once
// A component of a scene object, with the engine life:
// Awake (when first active), OnEnable, Start (before its first Update), FixedUpdate, Update,
// LateUpdate, OnDisable, OnDestroy, OnApplicationFocus, OnApplicationQuit.
#include "engine/core/Coroutine.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awakeCalled_; }
    bool started() const { return startCalled_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Coroutines owned by this component; they stop when it is destroyed or its object goes inactive.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(const CoroutineHandle& handle);

    // Named operations (see Message.h) called later or now.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    // Returns true when this component handled the message.
    virtual bool ReceiveMessage(MessageId id, const MessageArg& arg);

    // The engine life; all empty here. The empty FixedUpdate, Update and LateUpdate take the
    // component out of their pass when first called, so a pass walks only components that have
    // the callback.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    // The flags first: they fill the padding behind Object's own.
    bool enabled_ = true;
    bool awakeCalled_ = false;
    bool startCalled_ = false;
    bool enableCalled_ = false; // OnEnable ran without a matching OnDisable
    bool destroyCalled_ = false;
    bool hasCoroutines_ = false; // started one at some point: stopping them has a list to walk
    // Per frame pass (World::Pass): bit p is set while the component is in the pass's list,
    // bit p + 4 once it is known to have no callback of its own for that pass.
    uint8_t passBits_ = 0;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // its object's, kept here: asked for on every placement
    uint64_t order_ = 0;             // creation order, the order of every per-frame call
    uint32_t worldIndex_ = 0;        // slot in the world's component list
};

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}
} // namespace Engine
