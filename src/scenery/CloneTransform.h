#pragma once
// Follows another object's world position (a start or end piece riding along with its chunk).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Belmaro {

class CloneTransform : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> Target;

    // After the frame's tweens, so the follower never lags a frame behind a moving chunk.
    void LateUpdate() override;
};

} // namespace Belmaro
