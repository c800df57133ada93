/*
 * Keeps a list of the living masks and works out which pixels each one covers. The constructor and
 * destructor maintain the list that All returns, while PixelRect takes LocalRect through the
 * object's transform and the camera of the given context.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
std::vector<SpriteMask*>& Registry() {
    static std::vector<SpriteMask*> r;
    return r;
}
} // namespace

SpriteMask::SpriteMask() {
    Registry().push_back(this);
}
SpriteMask::~SpriteMask() {
    std::erase(Registry(), this);
}
const std::vector<SpriteMask*>& SpriteMask::All() {
    return Registry();
}

Rect SpriteMask::LocalRect() const {
    if (sprite) return sprite->bounds();
    return {-0.5f, -0.5f, 1, 1};
}

bool SpriteMask::PixelRect(const RenderContext& ctx, IntRect& out) const {
    Rect r = LocalRect();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 c[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : c) {
        Vector2 px;
        // One corner that cannot be projected fails the whole mask, and out is left as it was.
        if (!ctx.WorldToPixels(m.MultiplyPoint3x4(p), px)) return false;
        x0 = std::min(x0, px.x);
        x1 = std::max(x1, px.x);
        y0 = std::min(y0, px.y);
        y1 = std::max(y1, px.y);
    }
    // Pixels whose centres fall inside, as every draw counts them.
    int ix0 = static_cast<int>(std::ceil(x0 - 0.5f)), ix1 = static_cast<int>(std::ceil(x1 - 0.5f));
    int iy0 = static_cast<int>(std::ceil(y0 - 0.5f)), iy1 = static_cast<int>(std::ceil(y1 - 0.5f));
    // Edges at 10.5 and 12.5 give 10 and 12, so pixels 10 and 11 are covered; a mask between two
    // centres gets size 0.
    out = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    return true;
}

} // namespace Engine
