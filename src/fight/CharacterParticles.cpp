/*
 * Plays groups of particle systems by step number, with the last group exempt from the stopping
 * that Start and PlayContinuously do.
 */
#include "fight/CharacterParticles.h"

#include "engine/core/GameObject.h"

namespace Belmaro {

Engine::Ref<CharacterParticles> CharacterParticles::Inst;

void CharacterParticles::Awake() {
    Inst = Engine::Ref<CharacterParticles>(this);
}

void CharacterParticles::Start() {
    StopAllButLast();
}

void CharacterParticles::StopAllButLast() {
    // Writing g + 1 avoids the unsigned wrap of size() - 1 on an empty list; with four groups, 0
    // to 2 are stopped.
    for (size_t g = 0; g + 1 < StepsItems.size(); ++g)
        for (auto& p : StepsItems[g].Particles)
            if (p) p->Stop();
}

void CharacterParticles::Play(int steps) {
    if (steps < 0 || steps >= static_cast<int>(StepsItems.size())) return;
    for (auto& p : StepsItems[static_cast<size_t>(steps)].Particles)
        if (p) p->Play();
}

void CharacterParticles::PlayContinuously(int steps) {
    StopAllButLast();
    if (steps < 0 || steps >= static_cast<int>(StepsItems.size())) return;
    for (auto& p : StepsItems[static_cast<size_t>(steps)].Particles) {
        if (!p) continue;
        // Unlike Play, this also activates the object first.
        p->gameObject()->SetActive(true);
        p->Play();
    }
}

} // namespace Belmaro
