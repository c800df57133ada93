#pragma once
// Keeps the player's fighter in view as it grows: the arena camera sits on this object, between
// the camera rig (whose preset views the fight tweens) and the camera itself (which the arena
// shakes), and this object backs away along the rig's view as the fighter grows past its
// smallest scale, so its head stays below the HUD at the growth cap.
#include "engine/core/Component.h"

namespace Belmaro {

class CameraFraming : public Engine::Component {
public:
    // World units the camera backs away for each unit of scale above the fighter's smallest.
    float PullBackPerScale = 6.0f;
    // Seconds (unscaled) in which the camera covers most of the way to its new place.
    float Smoothing = 0.25f;

    // How far the camera stands back now, and where it is headed.
    float PullBack() const { return pullBack_; }
    float TargetPullBack() const;

    void Update() override;

private:
    float pullBack_ = 0;
};

} // namespace Belmaro
