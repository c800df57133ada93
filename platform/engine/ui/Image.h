#pragma once
// A UI picture: a sprite (or a plain colour when there is none) over the rect, simple,
// nine-sliced or filled (bars), tinted by its colour and faded by canvas groups.
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIGraphic.h"

namespace Engine {

class Image : public UIGraphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom, 1 from the top.
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };

    SpritePtr sprite;
    MaterialPtr material; // optional effects (grey, silhouette, shine)
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    float pixelsPerUnitMultiplier = 1.0f; // sliced: larger values make the borders thinner

    // Resizes the rect to the sprite's own size (canvas units).
    void Draw(UIDrawContext& context) override;

    // The part of the rect drawn (preserveAspect and fill applied), in local units.
    Rect DrawnRect() const;

private:
    void DrawCopy(UIDrawContext& ctx, Vector2 offset, Color tint);
    HeldPicture picture_;
};

} // namespace Engine
