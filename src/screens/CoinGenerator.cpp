/*
 * Plays the coin particle system found on its own object, either by direct call or through the
 * "GenerateCoin" message.
 */
#include "screens/CoinGenerator.h"

#include "engine/core/GameObject.h"

namespace Belmaro {

void CoinGenerator::Awake() {
    coinEffect_.Reset(GetComponent<Engine::ParticleSystem>());
}

void CoinGenerator::GenerateCoin() {
    // Looked up again here so that a call arriving before Awake still finds the particles.
    if (!coinEffect_) coinEffect_.Reset(GetComponent<Engine::ParticleSystem>());
    if (coinEffect_) coinEffect_->Play();
}

bool CoinGenerator::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    static const Engine::MessageId generateCoin("GenerateCoin");
    if (id == generateCoin) {
        GenerateCoin();
        return true;
    }
    // Messages not handled here go on to the base class, whose result tells the caller whether
    // they were taken.
    return Component::ReceiveMessage(id, arg);
}

} // namespace Belmaro
