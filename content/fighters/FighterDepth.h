#pragma once
// Which of a fighter's limbs are drawn in front. The model is drawn as the player's fighter sees
// it; the enemy, turned the other way and animated with the mirrored clips, draws its other limbs
// in front, so that it is the player's fighter's mirror image.
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

#include <utility>
#include <vector>

namespace Belmaro {
class Character;
}

namespace Belmaro::FighterContent {

class FighterDepth : public Engine::Component {
public:
    Engine::Ref<Character> Owner;
    // The pictures of each pair of limbs (front, back).
    std::vector<std::pair<Engine::Ref<Engine::SpriteRenderer>, Engine::Ref<Engine::SpriteRenderer>>> Pairs;

    void Start() override;
};

} // namespace Belmaro::FighterContent
