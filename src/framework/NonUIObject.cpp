/*
 * Raycasts the current event system at the pointer and reports whether anything was hit. Without
 * an event system the answer is no.
 */
#include "framework/NonUIObject.h"

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"

namespace Keel {

bool NonUIObject::IsPointerOverUIObject() {
    Engine::EventSystem* es = Engine::EventSystem::current();
    if (!es) return false;
    // While a finger is down, the first touch is used instead of the mouse.
    Engine::Vector3 p = Engine::Input::touchCount() > 0 ? Engine::Vector3(Engine::Input::GetTouch(0).position)
                                                        : Engine::Input::mousePosition();
    return !es->RaycastAll(Engine::Vector2(p.x, p.y)).empty();
}

} // namespace Keel
