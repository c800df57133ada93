#pragma once
// A box in the object's space (so it turns and scales with the object).
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

} // namespace Engine
