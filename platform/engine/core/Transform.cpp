/*
 * Keeps each object's local pose and its place in the hierarchy, and derives world values from
 * them. Setters store local values and call MarkDirty, which flags and notifies the whole subtree;
 * the world matrix is rebuilt only when next read, after those of its ancestors. World setters
 * convert into the parent's space and go through the local ones. Changes of parent or sibling
 * order edit either a parent's child list or, for objects without a parent, the root list of their
 * scene.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

void Transform::MarkDirty() {
    // Children are marked too: their world matrices depend on ours.
    if (!dirty_) {
        dirty_ = true;
    }
    // Done even when the matrix was already dirty: caches compare versions, and they would miss a
    // second change if the walk stopped at dirty nodes.
    ++version_;
    OnTransformChanged();
    for (Transform* c : children_)
        c->MarkDirty();
}

uint64_t Transform::Version() const {
    uint64_t v = version_;
    return v;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Kept at unit length, so repeated calls to Rotate do not let rounding errors build up.
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPose(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    localPosition_ = position;
    localRotation_ = rotation.normalized();
    localScale_ = scale;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // The recursion brings the parent's matrix up to date first. Placement new starts the
        // matrix's life in the raw storage; dirty_ begins as true, so CachedWorld is not read
        // before this has run once.
        new (world_) Matrix4x4(parent_ ? parent_->localToWorldMatrix() * local : local);
        dirty_ = false;
    }
    return CachedWorld();
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    // Elements 12 to 14 hold the translation of the matrix.
    return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    // Multiplies rotations up the parent chain instead of reading the matrix, so scale does not
    // affect the result.
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // A product per axis that ignores rotations between the levels: a scale of (3, 1, 1) under (2,
    // 1, 1) gives (6, 1, 1).
    for (Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    SetRotation(Quaternion::LookRotation(worldPoint - position(), up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

void Transform::RemoveChild(Transform* child) {
    // A child is listed once; searched from the end, where children destroyed in reverse order
    // (a group emptied last child first) are found at once and leave without moving the rest.
    if (auto it = std::find(children_.rbegin(), children_.rend(), child); it != children_.rend())
        children_.erase(std::next(it).base());
}

// A transform counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Would make a cycle (only an object with children can be an ancestor of another).
    if (parent && (parent == this || (!children_.empty() && parent->IsChildOf(this)))) return;
    GameObject* const go = gameObject();
    // The world pose is only needed when it is to stay.
    Vector3 wp, ws;
    Quaternion wr;
    if (worldPositionStays) {
        // Read before the links change, because all three are computed through the old parent
        // chain.
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    Scene* oldScene = go->scene_;
    if (parent_) {
        parent_->RemoveChild(this);
    } else if (oldScene) {
        // A root that is being placed is usually the newest one: look from the back.
        auto& roots = oldScene->roots_;
        if (!roots.empty() && roots.back() == go) {
            roots.pop_back();
        } else if (auto it = std::find(roots.rbegin(), roots.rend(), go); it != roots.rend()) {
            // base() of a reverse iterator points one past its element, so std::next is needed to
            // erase the found root itself.
            roots.erase(std::next(it).base());
        }
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // Objects live in the scene of their root.
        Scene* scene = parent_->gameObject()->scene_;
        // An object without children needs no walk; otherwise the scene is written to the whole
        // subtree.
        if (children_.empty()) {
            go->scene_ = scene;
        } else {
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->gameObject()->scene_ = scene;
                for (Transform* c : t->children_)
                    stack.push_back(c);
            }
        }
    } else if (oldScene) {
        // A detached object stays in its scene and becomes the last root.
        oldScene->roots_.push_back(go);
    }
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * wr).normalized() : wr;
        // Divides out the parent's scale per axis: a world scale of 6 under a parent scale of 2
        // gives 3 locally. An axis where the parent's scale is 0 gets 0 instead of a division by
        // zero.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
    }
    // Runs once links and pose are final, so listeners see the finished state. It is needed even
    // when the local values were kept, as the world matrix now depends on another parent.
    MarkDirty();
    // The new parent may be inactive, which changes the state of this subtree; having no parent
    // counts as an active one.
    bool parentActive = parent_ ? parent_->gameObject()->activeInHierarchy() : true;
    go->UpdateActiveInHierarchy(parentActive);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return it == parent_->children_.end() ? 0 : static_cast<int>(it - parent_->children_.begin());
    }
    if (!gameObject()->scene()) return 0;
    const auto& roots = gameObject()->scene()->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // Clamped after the removal, so the index is the final position: moving A to 2 in A, B, C
        // leaves B, C and then gives B, C, A.
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
        // Order does not affect matrices, so the parent and this transform are notified without
        // being marked dirty, and versions stay the same.
        parent_->OnTransformChanged();
    } else if (Scene* s = gameObject()->scene_) {
        auto& v = s->roots_;
        GameObject* go = gameObject();
        v.erase(std::remove(v.begin(), v.end(), go), v.end());
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, go);
    }
    OnTransformChanged();
}

void Transform::SetAsLastSibling() {
    // Any index beyond the end is clamped to the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes one name per step: "a/b" looks for "a" among the children here, then for "b" among the
// children of that one. The first match in sibling order wins, with no return to a later child of
// the same name. A missing step gives null, and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

} // namespace Engine
