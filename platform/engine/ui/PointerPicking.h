#pragma once
// The world picking pass (FramePhase::Picking, after the UI dispatch): casts the pointer
// through the cameras, highest depth first, and reports to the PointerReceivers of the
// nearest hit object. Every report is delivered whether or not UI lies under the pointer;
// receivers that care ask EventSystem::IsPointerOverGameObject().
#include "engine/core/Object.h"

namespace Engine {

class GameObject;

class PointerPicking {
public:
    // One pass; the frame hook calls it.
    static void Process();
    // The object under the pointer at the last pass, and the one the held press began on.
    static GameObject* hovered();
    static GameObject* pressed();
    // Casts the pointer now and returns the nearest picked object (no reports).
    static GameObject* Pick();
    static void Reset();
};

} // namespace Engine
