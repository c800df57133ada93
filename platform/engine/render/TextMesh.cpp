/*
 * Draws a block of text as textured quads in the world. Draw projects the object's origin and
 * local up vector to find how many screen pixels an em covers, picks a glyph size from that, and
 * takes the layout from a one-entry cache. It then scales layout pixels back to local units and
 * sends one quad per run through the transform. LocalSize shares the layout step but not the
 * cache.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace Engine {

// With the fontSize of 0 counted as 13 and a characterSize of 1, an em is 1.3 units.
float TextMesh::EmUnits() const {
    return characterSize * static_cast<float>(fontSize > 0 ? fontSize : 13) * 0.1f;
}

// Lays out twice: the first pass finds the widest line, the second aligns the lines within that
// width. Markup sizes scale with px: at fontSize 10 and px 50, a size of 20 becomes 100 pixels.
TextLayoutResult TextMesh::Layout(int px) const {
    TextLayoutSettings s;
    s.font = font ? font : Font::Default();
    s.pixelSize = px;
    s.style = fontStyle;
    s.richText = richText;
    s.wrap = false;
    s.truncate = false;
    s.lineSpacing = lineSpacing;
    s.sizeScale = static_cast<float>(px) / static_cast<float>(fontSize > 0 ? fontSize : 13);
    // Lines align inside the block; the anchor then places the block around the origin.
    TextLayoutResult first = LayoutText(text, s);
    s.alignment = alignment == TextAlignment::Left     ? TextAnchor::UpperLeft
                  : alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                       : TextAnchor::UpperRight;
    s.box = {first.width, 0};
    return LayoutText(text, s);
}

// The key must hold whatever Layout reads, or a change to it would go on showing the old layout.
// The reference holds the new content after the next call.
const TextLayoutResult& TextMesh::CachedLayout(int px) {
    LayoutKey key{text,        px,       (font ? font : Font::Default()).get(), fontStyle, richText,
                  lineSpacing, alignment};
    if (!(key == layoutKey_)) {
        layout_ = Layout(px);
        layoutKey_ = std::move(key);
    }
    return layout_;
}

Vector2 TextMesh::LocalSize() const {
    const int px = 64; // measured at a comfortable size and scaled
    TextLayoutResult r = Layout(px);
    float k = EmUnits() / static_cast<float>(px);
    return {r.width * k, r.height * k};
}

void TextMesh::Draw(RenderContext& ctx) {
    if (text.empty() || color.a <= 0 || characterSize <= 0) return;
    const FontPtr f = font ? font : Font::Default();
    if (!f) return;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector2 o, up;
    if (!ctx.WorldToPixels(m.MultiplyPoint3x4({0, 0, 0}), o) ||
        !ctx.WorldToPixels(m.MultiplyPoint3x4({0, 1, 0}), up))
        return;
    const float pixelsPerUnit = (up - o).magnitude();
    const float wanted = EmUnits() * pixelsPerUnit;
    if (wanted < 1.0f) return;
    // While the size animates, glyphs come from coarse steps and are scaled.
    int px = static_cast<int>(std::lround(wanted));
    const bool settled = sizes_.Settled(wanted, wanted);
    // Rounds up to a multiple of 4, so a changing size needs fewer distinct glyph sizes: 41
    // becomes 44, and k shrinks it back.
    if (!settled && px > 24) px = static_cast<int>(std::ceil(wanted / 4.0f)) * 4;
    px = std::min(px, 512);
    const TextLayoutResult& lay = CachedLayout(px);
    // Local units per layout pixel: settled text lands 1:1 on the screen's pixels.
    const float k = settled ? 1.0f / pixelsPerUnit : EmUnits() / static_cast<float>(px);
    const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    // Local y points up, so a lower anchor starts the block a full height above the origin and a
    // middle one half a height.
    const float ox = -lay.width * 0.5f * col, oy = lay.height * 0.5f * row; // block's top-left, layout pixels

    Paint paint;
    paint.tint = color;
    ApplyMaterial(paint);
    for (const TextRun& run : lay.runs) {
        TexturePtr tex = f->Render(run.text, run.pixelSize, run.style);
        if (!tex) continue;
        Paint p = paint;
        // A colour tag replaces the tint's colour but multiplies its alpha, so tagged words fade
        // with the rest.
        if (run.hasColor) p.tint = Color(run.color.r, run.color.g, run.color.b, run.color.a * paint.tint.a);
        // Moves the quad left by the overhang, so the pen position, not the image edge, lands on
        // run.x.
        float x0 = (ox + run.x - static_cast<float>(f->LeftOverhang(run.text, run.pixelSize, run.style))) * k;
        float x1 = x0 + static_cast<float>(tex->width()) * k;
        float y0 = (oy - run.top) * k, y1 = y0 - static_cast<float>(tex->height()) * k;
        Vector3 q[4] = {m.MultiplyPoint3x4({x0, y1, 0}), m.MultiplyPoint3x4({x0, y0, 0}),
                        m.MultiplyPoint3x4({x1, y0, 0}), m.MultiplyPoint3x4({x1, y1, 0})};
        ctx.DrawWorldQuad(q, *tex,
                          {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())}, p);
    }
}

} // namespace Engine
