/*
 * Compares the particles alive this frame with those remembered from earlier frames, then plays
 * one spawn sound per newcomer and one despawn sound per particle that has gone.
 */
#include "audio/CoinSfx.h"

#include "audio/Sounds.h"
#include "engine/core/GameObject.h"

namespace Belmaro {

void CoinSfx::Awake() {
    if (!_parentParticleEffect) _parentParticleEffect.Reset(GetComponent<Engine::ParticleSystem>());
}

void CoinSfx::LateUpdate() {
    lastBorn_ = lastGone_ = 0;
    ++frame_;
    if (Engine::ParticleSystem* ps = _parentParticleEffect.get()) {
        for (const Engine::Particle& p : ps->particles()) {
            auto [it, isNew] = tracked_.insert_or_assign(p.randomSeed, p);
            (void)it;
            if (isNew) ++lastBorn_;
            // The stamp marks survivors: a seed with an older stamp was not among this frame's
            // particles.
            seen_[p.randomSeed] = frame_;
        }
    }
    gone_.clear();
    for (auto& [seed, particle] : tracked_)
        if (seen_[seed] != frame_) gone_.push_back(seed);
    // Erased in a second pass, since erasing inside the loop over tracked_ would invalidate its
    // iterator.
    for (uint32_t seed : gone_) {
        tracked_.erase(seed);
        seen_.erase(seed);
    }
    lastGone_ = static_cast<int>(gone_.size());
    if (!The.Sounds) return;
    for (int i = 0; i < lastBorn_; ++i)
        Sounds::Play(The.Sounds->coinSpawn);
    for (int i = 0; i < lastGone_; ++i)
        Sounds::Play(The.Sounds->coinDespawn);
}

} // namespace Belmaro
