/*
 * Tests a world point against the circle by squared distance, with the rim counting as inside; a
 * zero radius or scale contains no point.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace Engine {

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    if (r <= 0) return false;
    Vector3 c = t->TransformPoint(Vector3(offset));
    float dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy <= r * r;
}

} // namespace Engine
