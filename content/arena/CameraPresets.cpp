#include "arena/CameraPresets.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "fight/CameraFraming.h"

namespace ArenaContent {

using Belmaro::CameraStateInfo;
using Tweening::Ease;

std::vector<CameraStateInfo> CameraPresets() {
    // name, rig position, rig rotation, field of view, seconds, ease, ignores the boss offset
    return {
        // Level enough that the fighters stand low, between the HUD's band and the board, with
        // headroom for the damage numbers and for growth.
        {"Fight", {0, 0.37f, -9.9f}, {3, 0, 0}, 49, 0.6f, Ease::InOutSine, false},
        // The close-ups look a little higher and stand a little further back than a full
        // screen would need, so heads stay clear of the HUD's band (with the framing's pull-back
        // at the growth cap, too).
        {"Player finisher knockout", {2.5f, 0.29f, -7.8f}, {2.5f, -10, -2}, 44, 0.35f, Ease::OutCubic, false},
        {"Intro and result", {-1.32f, 1.07f, -10.3f}, {7, 4, 0}, 52, 1.0f, Ease::InOutSine, true},
        {"Fight lost", {-2.36f, 1.06f, -7.53f}, {9, 8, -2}, 46, 1.2f, Ease::InOutSine, false},
        {"Player finisher hit", {0.75f, 0.6f, -7.45f}, {4.5f, -6.5f, 0}, 46, 0.25f, Ease::OutQuad, false},
        {"Enemy finisher knockout", {-2.5f, 0.29f, -7.8f}, {2.5f, 10, 2}, 44, 0.35f, Ease::OutCubic, false},
        {"Enemy finisher hit", {-0.75f, 0.6f, -7.45f}, {4.5f, 6.5f, 0}, 46, 0.25f, Ease::OutQuad, false},
        {"Player knockout", {1.3f, 0.45f, -7.35f}, {4, -6, 1.5f}, 47, 0.45f, Ease::OutSine, false},
        {"Enemy knockout", {-1.3f, 0.45f, -7.35f}, {4, 6, -1.5f}, 47, 0.45f, Ease::OutSine, false},
    };
}

Belmaro::CameraStates* BuildCameraRig() {
    Engine::GameObject* rig = Engine::GameObject::Create("MainCameraRig");
    rig->SetActive(false);
    auto* states = rig->AddComponent<Belmaro::CameraStates>();
    states->PresetCameraStates = CameraPresets();
    const CameraStateInfo& base = states->PresetCameraStates.front();
    rig->transform()->SetPosition(base.CameraStateLocation);
    rig->transform()->SetEulerAngles(base.CameraStateRotation);

    // Rig (preset views) > framing (backs away as the player's fighter grows) > camera (shakes).
    Engine::GameObject* framing = Engine::GameObject::Create("Framing", rig->transform());
    framing->AddComponent<Belmaro::CameraFraming>();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("MainCamera", framing->transform());
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->fieldOfView = base.CameraFovState;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 300.0f;
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Engine::Color::Hex("#7EC8F0");
    states->CameraStateCamera.Reset(camera);
    return states;
}

} // namespace ArenaContent
