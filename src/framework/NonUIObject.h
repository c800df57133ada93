#pragma once
// A world object (on the board or in the arena) that reacts to the pointer. Press, enter,
// exit and over come only when no UI element lies under the pointer; a release always comes,
// so a press that began on the object always sees its release.
#include "engine/core/Event.h"
#include "engine/ui/PointerReceiver.h"
#include "framework/Managed.h"

namespace Keel {

class NonUIObject : public Managed, public Engine::PointerReceiver {
public:
    virtual void MouseDown() {}
    virtual void MouseUp() {}
    virtual void MouseEnter() {}
    virtual void MouseExit() {}
    virtual void MouseOver() {}

    // True when a UI element of any canvas is under the pointer.
    static bool IsPointerOverUIObject();

    void OnMouseDown() final {
        if (!IsPointerOverUIObject()) MouseDown();
    }
    void OnMouseUp() final { MouseUp(); }
    void OnMouseEnter() final {
        if (!IsPointerOverUIObject()) MouseEnter();
    }
    void OnMouseExit() final {
        if (!IsPointerOverUIObject()) MouseExit();
    }
    void OnMouseOver() final {
        if (!IsPointerOverUIObject()) MouseOver();
    }
};

// Reports a press through an event bound in the scene.
class ContactReporter : public NonUIObject {
public:
    Engine::Event<> MouseDownReport;
    void MouseDown() override { MouseDownReport.Invoke(); }
};

} // namespace Keel
