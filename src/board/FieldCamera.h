#pragma once
// The orthographic camera that frames the board, and slides it out of view and back.
#include "engine/render/Camera.h"
#include "framework/Managed.h"

namespace Belmaro {

class FieldCamera : public Keel::Managed {
public:
    float TargetAspectRatio = 0.462f; // width over height
    float OffsetSide = 0.0f;
    float OffsetBottom = 0.0f;
    Engine::Ref<Engine::Camera> Camera;
    float OriginalYAxis = 0.0f;
    bool AxisConfirmed = false;
    bool FieldIsHidden = false;

    static constexpr float HiddenRise = 22.0f;

    // Frames a board `width` units wide with the margins `side` and `bottom`.
    void Frame(float width);
    void Frame(float width, float bottom, float side);
    void HideField(bool noDelay);
    void ShowField();

    void Construct() override;
};

} // namespace Belmaro
