#pragma once
// One fighter in the arena. The board feeds the player's fighter: every eaten card makes it
// grow, and a collected finisher power-up makes it burst.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/ParticleSystem.h"

namespace Belmaro {

class Character : public Engine::Component {
public:
    // The player's fighter currently in the scene; cleared when that fighter goes.
    static Engine::Ref<Character> PlayerCharacter;
    // Strength of the finisher power-up in the chain just collected (0: none), written by the board.
    static int FinisherStrength;

    Engine::Ref<Engine::Animator> CharacterAnimator;
    Engine::Ref<Engine::ParticleSystem> FinisherBurst;
    float MinimumCharacterScale = 1.0f;
    float MaximumCharacterScale = 1.5f;
    float CurrentCharacterScale = 1.0f;

    // Grows (or shrinks) by `size`, within the scale limits, with a punch when the scale changes.
    void Grow(float size);
    void PlayFinisherBurst();

    void OnDestroy() override;
};

} // namespace Belmaro
