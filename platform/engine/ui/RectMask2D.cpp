/*
 * Keeps a list of all existing masks, enabled or not, and tests pointer positions against a mask's
 * bounds on screen.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<RectMask2D*>& Registry() {
    static std::vector<RectMask2D*> r;
    return r;
}
} // namespace

RectMask2D::RectMask2D() {
    Registry().push_back(this);
}
RectMask2D::~RectMask2D() {
    std::erase(Registry(), this);
}
const std::vector<RectMask2D*>& RectMask2D::All() {
    return Registry();
}

// A rotated mask yields the upright box around its corners, which is larger than the mask itself.
Rect RectMask2D::ScreenRect() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return {};
    auto c = rt->GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectMask2D::IsRaycastLocationValid(Vector2 p) const {
    // A disabled mask filters nothing, so it accepts every point.
    if (!isActiveAndEnabled()) return true;
    return ScreenRect().Contains(p);
}

} // namespace Engine
