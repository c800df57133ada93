#pragma once
// Groups of particle effects played by step (the last group is left alone when the others stop).
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"

#include <vector>

namespace Belmaro {

struct StepsItems {
    std::vector<Engine::Ref<Engine::ParticleSystem>> Particles;
};

class CharacterParticles : public Engine::Component {
public:
    static Engine::Ref<CharacterParticles> Inst; // the instance created last

    std::vector<Belmaro::StepsItems> StepsItems;

    void Play(int steps);
    void PlayContinuously(int steps);

    void Awake() override;
    void Start() override;

private:
    void StopAllButLast();
};

} // namespace Belmaro
