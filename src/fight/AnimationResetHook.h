#pragma once
// Restarts its clip player's "Show" clip whenever its object is switched on.
#include "engine/anim/Animation.h"
#include "engine/core/Component.h"

namespace Belmaro {

class AnimationResetHook : public Engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<Engine::Animation> clipPlayer_;
};

} // namespace Belmaro
