#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

#include <cmath>
#include <limits>

namespace Engine {

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    if (s.x == 0 || s.y == 0 || s.z == 0) return false; // flattened to nothing
    Matrix4x4 inv = t->worldToLocalMatrix();
    // The map is linear, so a distance along the local ray is the same distance in the world.
    Vector3 o = inv.MultiplyPoint3x4(ray.origin);
    Vector3 d = inv.MultiplyVector(ray.direction);
    Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
        float sign = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // Starting inside (or no entry face) is no hit, as for the other shapes.
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
    Vector3 n{};
    n[enterAxis] = enterSign;
    hit.distance = tEnter;
    hit.point = ray.GetPoint(tEnter);
    hit.normal = t->TransformDirection(n).normalized();
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

} // namespace Engine
