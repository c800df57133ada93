/*
 * Writes both colours into the particle systems' start settings; a later call overwrites the
 * earlier pair.
 */
#include "scenery/EffectWorldColors.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"

namespace Belmaro {

void EffectWorldColors::SwapColors(Engine::Color firstColor, Engine::Color secondColor) {
    for (Engine::ParticleSystem* effect : GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        // The tag is read from the effect's own object, so untagged effects below a tagged one are
        // still recoloured.
        if (effect->CompareTag("NoVFXColor")) continue;
        effect->startColor = firstColor;
        effect->startColorB = secondColor;
        effect->randomBetweenTwoColors = true;
    }
}

} // namespace Belmaro
