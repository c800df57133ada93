#pragma once
// Shakes its object on demand and glides it back to where it rests (space shakes it too, for
// development).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Belmaro {

class CameraActions : public Engine::Component {
public:
    float duration = 1;
    float strenght = 1;
    int vibrato = 10;
    float randomless = 90;

    void Shake();

    void Awake() override;
    void Update() override;

private:
    Engine::Vector3 restPosition_;
};

} // namespace Belmaro
