#include "engine/ui/PointerPicking.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerReceiver.h"

#include <vector>

namespace Engine {

namespace {
// Installed by this file, which every program with a PointerReceiver links (the receiver's
// vtable lives here), after the UI's pass in the same phase.
[[maybe_unused]] const bool g_passInstalled = [] {
    Loop::AddHook(
        FramePhase::Picking, [] { PointerPicking::Process(); }, 100);
    Input::AddResetHook(&PointerPicking::Reset);
    return true;
}();

struct PickState {
    Ref<GameObject> hover;
    Ref<GameObject> press;
};
PickState& S() {
    static PickState s;
    return s;
}

// Reports go to the receivers on the object. Enter, Over and Down need the receiver live
// (enabled on an active object); Exit, Up and Drag only need it to exist, so that every
// enter sees its exit and every press its release.
template <class Fn> void Deliver(GameObject* go, bool needLive, Fn fn) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<PointerReceiver*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || c->IsDestroyRequested() || (needLive && !c->isActiveAndEnabled())) continue;
        fn(*dynamic_cast<PointerReceiver*>(c));
    }
}
} // namespace

GameObject* PointerPicking::Pick() {
    if (!Input::mousePresent()) return nullptr;
    Vector3 pos = Input::mousePosition();
    std::vector<Camera*> cams = Camera::CamerasByDepth();
    // Highest depth first; of equal depths, the one drawn last.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        Camera* cam = *it;
        if (!cam->pixelRect().Contains({pos.x, pos.y})) continue;
        Ray ray = cam->ScreenPointToRay(pos);
        // The ray starts on the near plane; reach the far plane along it.
        float along = Vector3::Dot(ray.direction, cam->transform()->forward());
        float maxDistance = along > 1e-6f ? (cam->farClipPlane - cam->nearClipPlane) / along : 0.0f;
        RaycastHit hit;
        if (Physics::Raycast(ray, hit, maxDistance, cam->cullingMask & Physics::DefaultRaycastLayers))
            return hit.gameObject();
    }
    return nullptr;
}

void PointerPicking::Process() {
    PickState& s = S();
    // Handlers may destroy what they are told about: hold the hit weakly.
    Ref<GameObject> hitRef(Pick());

    Ref<GameObject> last = s.hover;
    if (hitRef.get() != last.get()) {
        s.hover = hitRef;
        Deliver(last.get(), false, [](PointerReceiver& r) { r.OnMouseExit(); });
        Deliver(hitRef.get(), true, [](PointerReceiver& r) { r.OnMouseEnter(); });
    }
    Deliver(hitRef.get(), true, [](PointerReceiver& r) { r.OnMouseOver(); });

    auto press = [&] {
        s.press = hitRef;
        Deliver(hitRef.get(), true, [](PointerReceiver& r) { r.OnMouseDown(); });
    };
    auto release = [&] {
        Ref<GameObject> p = s.press;
        s.press.Reset();
        Deliver(p.get(), false, [](PointerReceiver& r) { r.OnMouseUp(); });
        if (p && p.get() == hitRef.get())
            Deliver(p.get(), false, [](PointerReceiver& r) { r.OnMouseUpAsButton(); });
    };
    bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0),
         held = Input::GetMouseButton(0);
    if (down && up) {
        // Both in one frame: held now means it was let go and pressed again.
        if (held) {
            release();
            press();
        } else {
            press();
            release();
        }
    } else if (down) {
        press();
    } else if (up) {
        release();
    } else if (held) {
        Deliver(s.press.get(), false, [](PointerReceiver& r) { r.OnMouseDrag(); });
    }
}

GameObject* PointerPicking::hovered() {
    return S().hover.get();
}
GameObject* PointerPicking::pressed() {
    return S().press.get();
}
void PointerPicking::Reset() {
    S() = PickState{};
}

PointerReceiver::~PointerReceiver() = default;

} // namespace Engine
