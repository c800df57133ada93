#pragma once
// The coin fountain of the offline coin generator: plays its object's coin particles on demand
// (an animation event "GenerateCoin", or any scene call).
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"

namespace Belmaro {

class CoinGenerator : public Engine::Component {
public:
    void GenerateCoin();

    void Awake() override;
    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;

private:
    Engine::Ref<Engine::ParticleSystem> coinEffect_;
};

} // namespace Belmaro
