/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Each conversion reads the transform, aspect and pixel rect afresh, so nothing has to be
 * refreshed after a camera moves or the screen changes. The point conversions pass through
 * viewport coordinates in double precision and round to float only in the returned vector. Rays
 * are built from the same viewport conversion, which keeps picking in line with what the point
 * methods report.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Holds plain pointers that OnEnable adds and OnDisable removes, so a camera must be disabled
// before it is destroyed. The static is built on first use, whatever the order in which other
// globals are set up.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// The camera's frame in double precision, so conversions there and back agree closely.
struct Frame {
    double px, py, pz;       // position
    double r[3], u[3], f[3]; // right, up, forward
};

Frame FrameOf(const Camera& cam) {
    const Transform* t = cam.transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    Vector3 r = q * Vector3::right(), u = q * Vector3::up(), f = q * Vector3::forward();
    return {p.x, p.y, p.z, {r.x, r.y, r.z}, {u.x, u.y, u.z}, {f.x, f.y, f.z}};
}

double Dot(const double a[3], double x, double y, double z) {
    return a[0] * x + a[1] * y + a[2] * z;
}

// Half extents of the view at distance `z` (ortho: at any distance).
void HalfExtents(const Camera& cam, double z, double& hx, double& hy) {
    double aspect = cam.aspect();
    if (cam.orthographic) {
        hy = cam.orthographicSize;
    } else {
        // At z = 10 with a 60 degree field, hy = 10 * tan(30) = 5.77. A negative z gives negative
        // extents.
        hy = z * std::tan(static_cast<double>(cam.fieldOfView) * Mathf::Deg2Rad * 0.5);
    }
    hx = hy * aspect;
}

double SafeDivisor(double v) {
    constexpr double kTiny = 1e-12;
    // Keeps the sign and replaces only near-zero values, so a point in the camera's plane or an
    // empty viewport gives huge coordinates instead of a division by zero.
    if (std::fabs(v) >= kTiny) return v;
    return v < 0 ? -kTiny : kTiny;
}
} // namespace

Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // This is the live list: enabling or disabling a camera while iterating over it invalidates
    // the iterators.
    return Registry();
}

std::vector<Camera*> Camera::CamerasByDepth() {
    // Sorts a copy, because main() depends on the registry staying in enable order.
    std::vector<Camera*> out = Registry();
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnEnable() {
    Registry().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Registry(), this);
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect pr = pixelRect();
    return pr.height > 0 ? pr.width / pr.height : 1.0f;
}
void Camera::SetAspect(float a) {
    // Zero or a negative value returns to the automatic aspect, just as ResetAspect does.
    aspect_ = a > 0 ? a : 0;
}
void Camera::ResetAspect() {
    aspect_ = 0;
}

Rect Camera::pixelRect() const {
    // The edges are clamped, not the size, so a rect hanging off the screen keeps just its visible
    // part: x = -0.25 with width 1 gives 0 to 0.75, or 600 of 800 pixels.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}
int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Frame fr = FrameOf(*this);
    Matrix4x4 m;
    const double* axes[3] = {fr.r, fr.u, fr.f};
    for (int row = 0; row < 3; ++row) {
        const double* a = axes[row];
        m.at(row, 0) = static_cast<float>(a[0]);
        m.at(row, 1) = static_cast<float>(a[1]);
        m.at(row, 2) = static_cast<float>(a[2]);
        // Moves the camera to the origin along this axis: a camera at z = -10 facing +Z gets +10
        // in the forward row, so the world origin lies 10 units ahead.
        m.at(row, 3) = static_cast<float>(-Dot(a, fr.px, fr.py, fr.pz));
    }
    return m;
}

// The axes are orthonormal, so the inverse needs no general matrix inversion: the rows of
// worldToCameraMatrix become columns, and the position goes in unchanged.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    Frame fr = FrameOf(*this);
    Matrix4x4 m;
    const double* axes[3] = {fr.r, fr.u, fr.f};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m.at(row, col) = static_cast<float>(axes[col][row]);
    m.at(0, 3) = static_cast<float>(fr.px);
    m.at(1, 3) = static_cast<float>(fr.py);
    m.at(2, 3) = static_cast<float>(fr.pz);
    return m;
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic) {
        float hy = orthographicSize, hx = hy * a;
        return Matrix4x4::Ortho(-hx, hx, -hy, hy, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

namespace {
struct D3 {
    double x, y, z;
};

D3 ToViewport(const Camera& cam, Vector3 w) {
    Frame fr = FrameOf(cam);
    double dx = w.x - fr.px, dy = w.y - fr.py, dz = w.z - fr.pz;
    double cx = Dot(fr.r, dx, dy, dz), cy = Dot(fr.u, dx, dy, dz), cz = Dot(fr.f, dx, dy, dz);
    double hx, hy;
    // Behind a perspective camera cz is negative, so x and y come out mirrored; callers must check
    // the returned z before using them. With hx = 10, a point 5 to the right lands at viewport x =
    // 0.75.
    HalfExtents(cam, cam.orthographic ? 1.0 : SafeDivisor(cz), hx, hy);
    return {(cx / SafeDivisor(hx) + 1.0) * 0.5, (cy / SafeDivisor(hy) + 1.0) * 0.5, cz};
}

Vector3 FromViewport(const Camera& cam, D3 v) {
    Frame fr = FrameOf(cam);
    double hx, hy;
    // Here v.z both sizes the view and moves the point forward. In perspective, z = 0 collapses
    // every viewport position onto the camera itself.
    HalfExtents(cam, v.z, hx, hy);
    double cx = (v.x * 2.0 - 1.0) * hx, cy = (v.y * 2.0 - 1.0) * hy;
    const double p[3] = {fr.px, fr.py, fr.pz};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = p[i] + fr.r[i] * cx + fr.u[i] * cy + fr.f[i] * v.z;
    return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2])};
}

// Viewport and screen meet in double: rounding to float in between would cost the round
// trips their exactness on large screens.
D3 ScreenToViewportD(const Camera& cam, Vector3 s) {
    Rect pr = cam.pixelRect();
    return {(s.x - pr.x) / SafeDivisor(pr.width), (s.y - pr.y) / SafeDivisor(pr.height), s.z};
}

Vector3 ViewportToScreenD(const Camera& cam, D3 v) {
    Rect pr = cam.pixelRect();
    return {static_cast<float>(pr.x + v.x * pr.width), static_cast<float>(pr.y + v.y * pr.height),
            static_cast<float>(v.z)};
}
} // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    D3 v = ToViewport(*this, w);
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    return FromViewport(*this, {v.x, v.y, v.z});
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    D3 v = ScreenToViewportD(*this, s);
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return ViewportToScreenD(*this, {v.x, v.y, v.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    return ViewportToScreenD(*this, ToViewport(*this, w));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return FromViewport(*this, ScreenToViewportD(*this, s));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 nearPoint = FromViewport(*this, {v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    // The direction from the point one unit out, which stays valid with a zero near plane.
    return Ray(nearPoint, FromViewport(*this, {v.x, v.y, 1.0}) - transform()->position());
}

// Repeats the steps of ViewportPointToRay instead of calling it, since its Vector3 parameter would
// round the viewport position to float first.
Ray Camera::ScreenPointToRay(Vector3 s) const {
    D3 v = ScreenToViewportD(*this, s);
    Vector3 nearPoint = FromViewport(*this, {v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    return Ray(nearPoint, FromViewport(*this, {v.x, v.y, 1.0}) - transform()->position());
}

} // namespace Engine
