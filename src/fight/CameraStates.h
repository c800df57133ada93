#pragma once
// The arena camera rig's preset views: the fight view, the intro and result views and the
// finishing-blow close-ups, chosen by number; the rig glides there and, unless told otherwise,
// back to the fight view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "tween/Ease.h"

#include <string>
#include <vector>

namespace Belmaro {

struct CameraStateInfo {
    std::string CameraStateName;
    Engine::Vector3 CameraStateLocation;
    Engine::Vector3 CameraStateRotation; // Euler angles, degrees
    float CameraFovState = 60.0f;
    float TweenTime = 0.5f;
    Tweening::Ease TweenEase = Tweening::Ease::InOutSine;
    bool OverrideBoss = false; // the view ignores the boss offset
};

class CameraStates : public Engine::Component {
public:
    std::vector<CameraStateInfo> PresetCameraStates; // by view number
    Engine::Ref<Engine::Camera> CameraStateCamera;
    Engine::Vector3 BossPositionOffset{0, 0.72f, -2.94f};
    Engine::Vector3 PrivateCameraOffset;

    // Moves to view `ID`; `noBack` keeps it instead of returning to view 0; `forceBoss` applies the
    // boss offset whatever the enemy is.
    void Set(int ID, bool noBack, bool forceBoss);

    void Awake() override;
};

} // namespace Belmaro
