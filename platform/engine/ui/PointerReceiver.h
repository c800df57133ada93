#pragma once
// Pointer reports for world objects with a collider. A component that also derives from
// PointerReceiver gets them from the picking pass (PointerPicking) for its own object:
//   class Cell : public Engine::Component, public Engine::PointerReceiver { ... };
// Only the primary button counts. Enter is followed by Over in the same frame; Over comes
// every frame the pointer stays; Up and UpAsButton go to the object the press began on,
// wherever the pointer is released; Drag comes every frame between them.
namespace Engine {

class PointerReceiver {
public:
    // Defined beside the picking pass, so whatever receives reports links the pass.
    virtual ~PointerReceiver();
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {} // released over the object it was pressed on
};

} // namespace Engine
