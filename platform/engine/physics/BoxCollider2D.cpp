/*
 * Tests a world point against the rectangle by taking it into the object's space, which accounts
 * for rotation and scale; the edges count as inside.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace Engine {

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    if (s.x == 0 || s.y == 0) return false; // flattened to nothing
    Vector3 local = t->InverseTransformPoint({p.x, p.y, t->position().z});
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

} // namespace Engine
