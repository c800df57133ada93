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

// The rig's preset views, by their place in PresetCameraStates (content/arena/CameraPresets lays
// them out in this order). Of each pair of blows, the first films the player's.
enum class CameraView : int {
    Fight = 0,
    PlayerFinisherKnockout = 1,
    IntroAndResult = 2,
    FightLost = 3,
    PlayerFinisherHit = 4,
    EnemyFinisherKnockout = 5,
    EnemyFinisherHit = 6,
    PlayerKnockout = 7,
    EnemyKnockout = 8,
};
inline constexpr int CameraViewCount = 9;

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

    // Moves to view `ID`; `noBack` keeps it instead of returning to the fight view; `forceBoss` applies the
    // boss offset whatever the enemy is.
    void Set(int ID, bool noBack, bool forceBoss);
    void Set(CameraView view, bool noBack, bool forceBoss) { Set(static_cast<int>(view), noBack, forceBoss); }

    void Awake() override;
};

} // namespace Belmaro
