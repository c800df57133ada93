#pragma once
// Clips the UI graphics on this object and below it to this object's rect (scroll viewports,
// bar fills); pointer hits outside the rect are refused too.
#include "engine/core/Component.h"
#include "engine/ui/UIGraphic.h"

#include <vector>

namespace Engine {

class RectMask2D : public Component, public ICanvasRaycastFilter {
public:
    RectMask2D();
    ~RectMask2D() override;
    // Every rect mask that exists, in creation order.
    static const std::vector<RectMask2D*>& All();

    // The rect on screen (bottom-left origin): the bounds of the object's world corners.
    Rect ScreenRect() const;
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;
};

} // namespace Engine
