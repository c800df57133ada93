/*
 * Tests rays against a sphere that follows its object's transform: Raycast takes the world centre
 * and radius from the other two methods, solves for the nearer intersection and writes to the hit
 * only on success.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace Engine {

Vector3 SphereCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    Vector3 s = transform()->lossyScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    if (r <= 0) return false;
    Vector3 m = ray.origin - c;
    float b = Vector3::Dot(m, ray.direction);
    // Needs a unit-length direction. From z = -5 along +Z at radius 0.5: b = -5, k = 24.75, disc =
    // 0.25, t = 4.5.
    float k = Vector3::Dot(m, m) - r * r;
    // A ray that starts inside does not hit the shape around it.
    if (k <= 0) return false;
    if (b > 0) return false;
    float disc = b * b - k;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - c).normalized();
    hit.collider = const_cast<SphereCollider*>(this);
    return true;
}

} // namespace Engine
