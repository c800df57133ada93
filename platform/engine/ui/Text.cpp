/*
 * Lays out a label at its on-screen pixel size and draws it run by run in the rect's local space.
 * Draw finds the pixels per unit, takes a layout from CachedLayout, which rebuilds only when one
 * of its keyed inputs changes, and draws the copies of enabled Shadow components before the text
 * itself. Layout results are in pixels, so DrawCopy divides by the layout's scale to get back to
 * local units. The preferred sizes bypass the cache and measure at a fixed scale.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UIDrawContext.h"

#include <algorithm>
#include <cmath>

namespace Engine {

TextLayoutSettings Text::Settings(float k, int px) const {
    TextLayoutSettings s;
    s.font = font ? font : Font::Default();
    s.pixelSize = px;
    s.style = fontStyle;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = lineSpacing;
    s.sizeScale = k;
    // The box is scaled by the same factor as the font, so lines wrap and align in layout pixels.
    if (auto* rt = rectTransform()) s.box = {rt->rect().width * k, rt->rect().height * k};
    return s;
}

float Text::preferredWidth() const {
    const float k = 4.0f; // measured at a comfortable size and scaled back
    TextLayoutSettings s = Settings(k, std::max(1, static_cast<int>(std::lround(fontSize * k))));
    s.wrap = false;
    s.truncate = false;
    return LayoutText(text, s).width / k;
}

float Text::preferredHeight() const {
    const float k = 4.0f;
    TextLayoutSettings s = Settings(k, std::max(1, static_cast<int>(std::lround(fontSize * k))));
    // Wrapping stays as configured because the height depends on it; truncation is off so that
    // lines below the box still count.
    s.truncate = false;
    return LayoutText(text, s).height / k;
}

const TextLayoutResult& Text::CachedLayout(float k, bool settled) {
    // While the scale animates, sizes come in steps so rendered runs are reused.
    float wanted = static_cast<float>(fontSize) * k;
    int px = static_cast<int>(std::lround(wanted));
    // Rounds up to a multiple of 4: size 14 at scale 2.3 wants 32.2 pixels and gets 36. Sizes up
    // to 24 stay exact, where a step of 4 would show more.
    if (!settled && px > 24) px = static_cast<int>(std::ceil(wanted / 4.0f)) * 4;
    px = std::clamp(px, 1, 512);
    // Settled text maps layout pixels 1:1 onto the screen; stepped sizes are scaled to fit.
    const float layoutK = settled ? k : static_cast<float>(px) / static_cast<float>(std::max(1, fontSize));
    TextLayoutSettings s = Settings(layoutK, px);
    // Whatever affects the layout must be in this key, or a change to it would keep showing the
    // old result. The best-fit limits are stored in pixels because they scale with the layout.
    LayoutKey key{text,
                  s.font.get(),
                  px,
                  static_cast<int>(std::lround(resizeTextMinSize * layoutK)),
                  static_cast<int>(std::lround(resizeTextMaxSize * layoutK)),
                  s.box,
                  fontStyle,
                  lineSpacing,
                  alignment,
                  supportRichText,
                  s.wrap,
                  s.truncate,
                  resizeTextForBestFit};
    // The initial key has px -1, which the clamp above can't produce, so the first call builds a
    // layout.
    if (key == key_) return layout_;
    if (resizeTextForBestFit) s.pixelSize = BestFitSize(text, s, key.minPx, key.maxPx);
    layout_ = LayoutText(text, s);
    layoutScale_ = layoutK;
    // Converts back to font units: 36 pixels at a layout scale of 36 / 14 reads as 14.
    usedSize_ = static_cast<int>(std::lround(static_cast<float>(s.pixelSize) / layoutK));
    key_ = std::move(key);
    return layout_;
}

void Text::Draw(UIDrawContext& ctx) {
    const float alpha = EffectiveAlpha();
    auto* rt = rectTransform();
    if (alpha <= 0 || !rt || text.empty() || fontSize <= 0) return;
    const float ppu = UIDrawContext::PixelsPerUnit(*rt);
    if (ppu <= 0) return;
    const float wanted = static_cast<float>(fontSize) * ppu;
    const TextLayoutResult& lay = CachedLayout(ppu, sizes_.Settled(wanted, wanted));
    if (lay.runs.empty()) return;
    // Copies go first so that the text covers them.
    for (Shadow* s : gameObject()->GetComponents<Shadow>()) {
        if (!s->enabled()) continue;
        Color c = s->CopyColor(alpha);
        for (Vector2 o : s->Offsets())
            DrawCopy(ctx, lay, layoutScale_, o, &c, alpha);
    }
    DrawCopy(ctx, lay, layoutScale_, {0, 0}, nullptr, alpha);
}

void Text::DrawCopy(UIDrawContext& ctx, const TextLayoutResult& lay, float k, Vector2 offset,
                    const Color* replace, float alpha) {
    RectTransform& rt = *rectTransform();
    const Rect r = rt.rect();
    const FontPtr f = font ? font : Font::Default();
    if (!f) return;
    for (const TextRun& run : lay.runs) {
        TexturePtr tex = f->Render(run.text, run.pixelSize, run.style);
        if (!tex) continue;
        Paint paint;
        // A replacement colour overrides rich-text colours too, and already has the graphic's
        // alpha applied where the effect asks for it.
        if (replace)
            paint.tint = *replace;
        else if (run.hasColor)
            paint.tint = run.color.WithAlpha(run.color.a * alpha);
        else
            paint.tint = color.WithAlpha(alpha);
        if (paint.tint.a <= 0) continue;
        float x0 = r.xMin() + offset.x +
                   (run.x - static_cast<float>(f->LeftOverhang(run.text, run.pixelSize, run.style))) / k;
        // Run tops count downwards while local y goes up. With k = 2, a top of 20 lies 10 units
        // below the rect's upper edge, and a texture 40 pixels high reaches 20 units further down.
        float top = r.yMax() + offset.y - run.top / k;
        Rect local{x0, top - static_cast<float>(tex->height()) / k, static_cast<float>(tex->width()) / k,
                   static_cast<float>(tex->height()) / k};
        ctx.DrawLocalRect(rt, local, *tex,
                          {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())}, paint);
    }
}

} // namespace Engine
