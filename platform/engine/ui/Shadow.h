#pragma once
// A drop shadow under a UI graphic: a copy in the effect colour, offset by effectDistance
// (canvas units; y up). Effects on an object draw in component order, under the graphic.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true; // the copy fades with the graphic

    // Offsets of the copies this effect draws.
    virtual std::vector<Vector2> Offsets() const { return {effectDistance}; }
    // The colour of a copy under a graphic whose alpha (groups included) is `graphicAlpha`.
    Color CopyColor(float graphicAlpha) const {
        return effectColor.WithAlpha(effectColor.a * (useGraphicAlpha ? graphicAlpha : 1.0f));
    }
};

} // namespace Engine
