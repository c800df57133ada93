#pragma once
// Base of the flat shapes: they lie in the world XY plane at the depth of their object,
// and a ray hits them where it crosses that plane.
#include "engine/physics/Collider.h"

namespace Engine {

class Collider2D : public Collider {
public:
    Vector2 offset; // in the object's space

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    // Whether a world point of the collider's plane lies inside the shape.
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
};

} // namespace Engine
