#pragma once
// A rectangular mask in the world: renderers whose maskInteraction is VisibleInsideMask show
// only inside it (VisibleOutsideMask only outside). Its rectangle is its sprite's bounds, or a
// unit square around the object's origin, through the object's transform: scaling the object
// resizes the mask.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace Engine {

class RenderContext;
struct IntRect;

class SpriteMask : public Component {
public:
    SpriteMask();
    ~SpriteMask() override;

    SpritePtr sprite;

    Rect LocalRect() const;
    // The pixels of the frame the mask covers in the current camera pass (its screen bounds).
    bool PixelRect(const RenderContext& context, IntRect& out) const;

    // Every mask that exists, in creation order.
    static const std::vector<SpriteMask*>& All();
};

} // namespace Engine
