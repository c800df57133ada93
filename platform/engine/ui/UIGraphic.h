#pragma once
// Base of everything drawn on a canvas (images, texts): a colour, whether it takes the
// pointer, and the hit test of its rect. The drawing classes override Draw and may narrow
// Raycast (alpha-tested images, for example).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Canvas;
class RectTransform;
class UIDrawContext; // defined by the renderer

// A component on a graphic or above it that can veto hits (masks, scroll viewports).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

class UIGraphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this object.
    Canvas* canvas() const;
    // Colour alpha times the combined canvas-group alpha.
    float EffectiveAlpha() const;

    // Whether the pointer at `screenPoint` hits this graphic: the point is inside the rect,
    // every canvas group above lets raycasts through and no raycast filter above vetoes it.
    // Activation, enabled state and raycastTarget are checked by the caller.
    virtual bool Raycast(Vector2 screenPoint) const;
    // Draws the graphic; nothing in the base.
    virtual void Draw(UIDrawContext& context);
};

} // namespace Engine
