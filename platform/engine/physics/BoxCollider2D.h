#pragma once
// A flat rectangle in the object's space (turns about Z and scales with the object).
#include "engine/physics/Collider2D.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

    bool OverlapPoint(Vector2 worldPoint) const override;
};

} // namespace Engine
