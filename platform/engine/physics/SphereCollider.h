#pragma once
// A sphere in the object's space; scaled by the largest axis of the object's scale.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    Vector3 worldCenter() const;
    float worldRadius() const;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

} // namespace Engine
