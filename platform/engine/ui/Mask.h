#pragma once
// A UI mask: the graphics below this object show only inside its rect (the mask's own graphic
// is drawn only when showMaskGraphic). Masks here are rectangles: a rounded or shaped mask
// picture clips to its bounds.
#include "engine/ui/RectMask2D.h"

namespace Engine {

class Mask : public RectMask2D {
public:
    bool showMaskGraphic = true;
};

} // namespace Engine
