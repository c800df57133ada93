#pragma once
// Base of the shapes the pointer picking and Physics::Raycast hit. A collider counts while
// it is enabled on an active object. Subclasses that override OnEnable/OnDisable must call
// these ones (they keep the list of live colliders).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

#include <vector>

namespace Engine {

class Collider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform() const;
    GameObject* gameObject() const;
};

class Collider : public Component {
public:
    bool isTrigger = false; // triggers are hit by rays like any other collider

    // The nearest intersection within maxDistance; the collider's state is not checked here.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;

    // Enabled colliders on active objects, in the order they were enabled.
    static const std::vector<Collider*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
