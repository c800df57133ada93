#pragma once
// The finisher power-up: left behind by a long chain, it carries the finisher multiplier that a
// later chain holding it hands to the fighter.
#include "board/CellPowerup.h"
#include "engine/render/TextMesh.h"

#include <vector>

namespace Belmaro {

class CellPowerupFinisher : public CellPowerup {
public:
    int Strength = 0;
    Engine::Ref<Engine::TextMesh> Caption;
    // What draws the caption; it moves over everything with the card in flight.
    Engine::Ref<Engine::Renderer> CanvasObject;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> ExtraSortingSprites;

    static constexpr float CaptionPulseScale = 0.008093801f;

    void Setup(int strength);
    void DisableMaskInteraction() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
};

} // namespace Belmaro
