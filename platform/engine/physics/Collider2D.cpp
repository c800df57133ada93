/*
 * Crosses a ray with the plane at the object's depth and leaves the shape test to the subclass's
 * OverlapPoint.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace Engine {

bool Collider2D::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float z = transform()->position().z;
    if (std::fabs(ray.direction.z) < 1e-9f) return false; // along the plane
    float t = (z - ray.origin.z) / ray.direction.z;
    if (t < 0 || t > maxDistance) return false;
    Vector3 p = ray.GetPoint(t);
    p.z = z;
    if (!OverlapPoint({p.x, p.y})) return false;
    hit.distance = t;
    hit.point = p;
    // The normal faces back to the side the ray comes from.
    hit.normal = {0, 0, ray.direction.z > 0 ? -1.0f : 1.0f};
    hit.collider = const_cast<Collider2D*>(this);
    return true;
}

} // namespace Engine
