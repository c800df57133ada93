#pragma once
// A camera: perspective (vertical field of view) or orthographic (half height in world
// units). Left-handed like the rest of the engine: the camera looks down its +Z, +Y is up,
// screen origin bottom-left. World-to-screen and screen-to-world are exact inverses.
// Screen points carry in z the distance along the camera's forward axis, in world units.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

#include <vector>

namespace Engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    // The first enabled camera tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // allCameras sorted by depth, lowest first (the order they draw in); equal depths keep
    // their allCameras order.
    static std::vector<Camera*> CamerasByDepth();

    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height, in world units
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;    // draw order: higher draws later (on top) and picks first
    Rect rect{0, 0, 1, 1}; // normalised viewport on the screen
    int cullingMask = ~0;  // layers drawn and picked
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;

    // Width over height; follows the pixel rect unless set.
    float aspect() const;
    void SetAspect(float a);
    void ResetAspect();

    // The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // World to camera space (left-handed, +Z forward; scale of the camera's object ignored).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Camera space to clip space, depth in [-1, 1].
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const; // screen.z: distance from the camera
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect_ = 0; // 0: from the pixel rect
};

} // namespace Engine
