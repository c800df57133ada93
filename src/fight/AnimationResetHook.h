#pragma once
// Restarts its clip player's "Show" clip whenever its object is switched on.
#include "engine/Animation.h"
#include "engine/Component.h"

namespace Belmaro {

class AnimationResetHook : public Engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<Engine::Animation> clipPlayer_;
};

} // namespace Belmaro
