#pragma once
// A sound for every coin particle that is born and for every one that dies: the live particles
// are told apart by their random seeds, frame to frame.
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Belmaro {

class CoinSfx : public Engine::Component {
public:
    // The coin effect; the component's own when not set.
    Engine::Ref<Engine::ParticleSystem> _parentParticleEffect;

    void Awake() override;
    void LateUpdate() override;

    // What the last frame heard (tests, the development panel).
    int LastBorn() const { return lastBorn_; }
    int LastGone() const { return lastGone_; }
    size_t Tracked() const { return tracked_.size(); }

private:
    std::unordered_map<uint32_t, Engine::Particle> tracked_;
    std::vector<uint32_t> gone_;
    int lastBorn_ = 0, lastGone_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<uint32_t, uint64_t> seen_;
};

} // namespace Belmaro
