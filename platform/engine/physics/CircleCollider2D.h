#pragma once
// A flat circle; scaled by the larger of the object's X and Y scale.
#include "engine/physics/Collider2D.h"

namespace Engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    bool OverlapPoint(Vector2 worldPoint) const override;
};

} // namespace Engine
