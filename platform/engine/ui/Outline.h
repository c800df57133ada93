#pragma once
// An outline around a UI graphic: four copies in the effect colour, offset diagonally by
// effectDistance in each direction.
#include "engine/ui/Shadow.h"

namespace Engine {

class Outline : public Shadow {
public:
    Outline() { effectDistance = {1, -1}; }
    std::vector<Vector2> Offsets() const override {
        Vector2 d = effectDistance;
        return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    }
};

} // namespace Engine
