#pragma once
// What the UI event system tells a handler about the pointer.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

class GameObject;
class UIGraphic;

// One UI element under the pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    UIGraphic* graphic = nullptr; // borrowed for the frame
    int sortingOrder = 0;         // of the sorting canvas
    int depth = 0;                // draw order within that canvas (higher is on top)
    Vector2 screenPosition;
};

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1; // -1 left, -2 right, -3 middle
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;         // since the previous frame
    Vector2 pressPosition; // where the current press began
    Vector2 scrollDelta;
    float clickTime = 0; // unscaled time of the last click
    int clickCount = 0;  // consecutive clicks
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;    // the element the pointer is over
    Ref<GameObject> pointerPress;    // the handler that took the press
    Ref<GameObject> rawPointerPress; // the element hit when pressing, handler or not
    Ref<GameObject> lastPress;       // the previous press handler
    Ref<GameObject> pointerDrag;     // the drag handler of the current press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered; // pointerEnter and its parents

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    // A handler may mark the event used, for handlers further on to read.
    void Use() { used_ = true; }
    bool used() const { return used_; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

} // namespace Engine
