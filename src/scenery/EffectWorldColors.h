#pragma once
// Recolours the particle effects below its object (hit effects take their fighter's side colour).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Belmaro {

class EffectWorldColors : public Engine::Component {
public:
    // Every particle effect below the object, except those on objects tagged "NoVFXColor", gets a
    // start colour drawn at random between the two colours.
    void SwapColors(Engine::Color firstColor, Engine::Color secondColor);
};

} // namespace Belmaro
