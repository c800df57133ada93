#include "fight/CameraFraming.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "fight/Character.h"

#include <algorithm>
#include <cmath>

namespace Belmaro {

float CameraFraming::TargetPullBack() const {
    const Character* fighter = Character::PlayerCharacter.get();
    if (!fighter) return 0.0f;
    // The settled scale, not the punch on top of it, so the camera does not wobble with every card.
    return std::max(0.0f, fighter->CurrentCharacterScale - fighter->MinimumCharacterScale) * PullBackPerScale;
}

void CameraFraming::Update() {
    const float target = TargetPullBack();
    const float dt = Engine::Time::unscaledDeltaTime;
    const float follow = Smoothing > 0 ? 1.0f - std::exp(-dt * 3.0f / Smoothing) : 1.0f;
    pullBack_ += (target - pullBack_) * follow;
    if (std::fabs(target - pullBack_) < 1e-4f) pullBack_ = target;
    transform()->SetLocalPosition({0, 0, -pullBack_});
}

} // namespace Belmaro
