#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the hierarchy.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <new>
#include <string_view>
#include <vector>

namespace Engine {

class Transform : public Component {
public:
    // Pooled: a board's groups hold thousands of children, rebuilt with every board.
    using ChildList = std::vector<Transform*, ObjectPool::Allocator<Transform*>>;

    Transform() = default;

    // Local values, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    // All three local values with one change notification (the same end state as the three
    // setters one after another). The rotation by reference: passed by value in two registers,
    // it would go through memory at a stall.
    void SetLocalPose(Vector3 position, const Quaternion& rotation, Vector3 scale);

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const ChildList& children() const { return children_; }
    // Room for `count` children in all, for a parent about to receive many.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Finds a descendant by a path of child names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // Called when this or an ancestor's transform changed; RectTransform and renderers listen.
    virtual void OnTransformChanged() {}
    // Increments on every change of the world matrix here or above; caches compare it.
    uint64_t Version() const;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void RemoveChild(Transform* child);

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    ChildList children_;
    // The world matrix, valid while !dirty_. Raw storage, set when first computed: a board makes
    // thousands of objects whose matrix nobody asks for, and they need not fill it.
    alignas(Matrix4x4) mutable unsigned char world_[sizeof(Matrix4x4)];
    const Matrix4x4& CachedWorld() const { return *std::launder(reinterpret_cast<const Matrix4x4*>(world_)); }
    mutable bool dirty_ = true;
    uint64_t version_ = 1;
};

} // namespace Engine

// GameObject's hierarchy searches need the complete Transform.

namespace Engine {
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (Transform* c : transform_->children()) {
        auto sub = c->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}
} // namespace Engine
