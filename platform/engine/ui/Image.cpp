/*
 * Paints a sprite, or a plain tint when there is none, over the object's rect as a whole picture,
 * a partly filled bar or a nine-slice grid. Draw settles the alpha, paints one copy per offset of
 * each enabled Shadow, then paints the picture itself over them. DrawCopy turns a single copy into
 * rectangles in local space paired with source rectangles in texels. Those texels are measured on
 * the texture picture_ returns for the requested screen size, not on the sprite.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UIDrawContext.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// A rect that lands axis-aligned on the screen is copied 1:1 once its size settles.
bool Flat(const RectTransform& rt) {
    // Compares each axis's sideways drift with its own length, so scale does not matter: a right
    // axis of (200, 0.01) passes because 0.01 is below 0.02. A quarter turn or an axis scaled to
    // zero fails.
    const Matrix4x4& m = rt.localToWorldMatrix();
    Vector3 right = m.MultiplyVector({1, 0, 0}), up = m.MultiplyVector({0, 1, 0});
    return std::fabs(right.y) < 1e-4f * std::fabs(right.x) && std::fabs(up.x) < 1e-4f * std::fabs(up.y);
}
} // namespace

Rect Image::DrawnRect() const {
    auto* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (preserveAspect && sprite && type != Type::Sliced) {
        Vector2 s = sprite->size();
        if (s.x > 0 && s.y > 0 && r.width > 0 && r.height > 0) {
            float aspect = s.x / s.y;
            // The rect is wider than the sprite, so the width gives way, and x moves by the
            // pivot's share of the loss to keep the pivot point in place. A 200x100 rect with a
            // square sprite and a centred pivot goes from x -100, width 200 to x -50, width 100.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * rt->pivot().x;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * rt->pivot().y;
                r.height = h;
            }
        }
    }
    return r;
}

void Image::Draw(UIDrawContext& ctx) {
    const float alpha = EffectiveAlpha();
    if (alpha <= 0 || !rectTransform()) return;
    for (Shadow* s : gameObject()->GetComponents<Shadow>()) {
        if (!s->enabled()) continue;
        Color c = s->CopyColor(alpha);
        for (Vector2 o : s->Offsets())
            DrawCopy(ctx, o, c);
    }
    DrawCopy(ctx, {0, 0}, color.WithAlpha(alpha));
}

void Image::DrawCopy(UIDrawContext& ctx, Vector2 offset, Color tint) {
    if (tint.a <= 0) return;
    // Dereferenced unchecked: Draw has already returned if there is no RectTransform.
    RectTransform& rt = *rectTransform();
    Rect r = DrawnRect();
    r.x += offset.x;
    r.y += offset.y;
    if (r.width <= 0 || r.height <= 0) return;
    Paint paint;
    paint.tint = tint;
    if (material) material->ApplyTo(paint);

    // Filled: the drawn part of the rect and the matching part of the picture.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1; // of the picture, v from the bottom
    // The rect and the picture range are cut by the same fraction, so the picture is uncovered
    // rather than squeezed. At width 200 and fill 0.25 from the right, x moves by 150, u0 becomes
    // 0.75 and the width 50.
    if (type == Type::Filled) {
        float f = Mathf::Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == OriginRight) {
                r.x += r.width * (1 - f);
                u0 = 1 - f;
            } else
                u1 = f;
            r.width *= f;
        } else {
            if (fillOrigin == OriginTop) {
                r.y += r.height * (1 - f);
                v0 = 1 - f;
            } else
                v1 = f;
            r.height *= f;
        }
    }
    const float ppu = UIDrawContext::PixelsPerUnit(rt);
    if (!sprite) {
        ctx.FillLocalRect(rt, r, paint);
        return;
    }

    if (type != Type::Sliced || !sprite->HasBorder()) {
        // The texture is requested for the uncut rect, so a bar whose fillAmount changes keeps
        // asking for the same size.
        const Rect full = type == Type::Filled ? DrawnRect() : r;
        float pw = full.width * ppu, ph = full.height * ppu;
        TexturePtr tex = picture_.For(*sprite, pw, ph, Flat(rt));
        if (!tex) return;
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        // Source rows count from the top while v counts from the bottom, hence 1 - v1: filling the
        // lowest quarter of a 100-texel picture reads from row 75, 25 rows high.
        Rect src{u0 * tw, (1 - v1) * th, (u1 - u0) * tw, (v1 - v0) * th};
        ctx.DrawLocalRect(rt, r, *tex, src, paint);
        return;
    }

    // Nine slices: borders are sprite pixels at 100 pixels per unit, so corners keep their size.
    const Vector2 own = sprite->size();
    const float unitsPerPixel = 100.0f / sprite->pixelsPerUnit / std::max(1e-3f, pixelsPerUnitMultiplier);
    const float scale = ppu * unitsPerPixel; // screen pixels per sprite pixel
    TexturePtr tex = picture_.For(*sprite, own.x * scale, own.y * scale, Flat(rt));
    if (!tex) return;
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const Vector4 bd = sprite->border;
    float l = bd.x * unitsPerPixel, rr = bd.z * unitsPerPixel, bo = bd.y * unitsPerPixel,
          t = bd.w * unitsPerPixel;
    // Borders too wide for the rect shrink by one factor and keep their proportion: 30 and 10 in a
    // width of 20 become 15 and 5, leaving no middle column.
    if (l + rr > r.width) {
        float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (bo + t > r.height) {
        float k = r.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
    // Border widths are given in sprite pixels and rescaled to the texture: 10 of 50 sprite pixels
    // are 20 of 100 texels.
    const float txs[4] = {0, bd.x * tw / own.x, tw - bd.z * tw / own.x, tw};
    // Runs downward because ys climbs from the bottom edge; row j therefore starts at tys[j + 1].
    const float tys[4] = {th, th - bd.y * th / own.y, bd.w * th / own.y, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            Rect src{txs[i], tys[j + 1], txs[i + 1] - txs[i], tys[j] - tys[j + 1]};
            if (piece.width <= 0 || piece.height <= 0 || src.width <= 0 || src.height <= 0) continue;
            ctx.DrawLocalRect(rt, piece, *tex, src, paint);
        }
}

} // namespace Engine
