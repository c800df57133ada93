/*
 * Queues the whole frame as one batch on a software rasteriser and flushes it once, with the
 * cameras' sprites and particles first and the canvases over them. Render calls DrawScene, which
 * passes the active cameras to DrawCamera and the canvases to DrawCanvas; masks become lists of
 * pixel rects used as the clip while an item is drawn. The scene is queued a second time when the
 * first pass met new pictures, so the drawing functions must be repeatable. Prefetch only stores
 * roots, and the next Render draws them into a batch that is thrown away.
 */
#include "engine/frame/RenderPipeline.h"

#include "engine/render/SvgCache.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SvgCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIGraphic.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

// Reset whenever the scene is queued, so the counts describe a single pass.
RenderPipeline::Stats g_stats;
// Roots waiting for the next Render; one whose object is gone by then gives null and is skipped.
std::vector<Ref<GameObject>> g_prefetch;

// One entry of a camera's draw list. Either renderer or particles is set, and the other is null.
// The first four fields are the sort key, by weight.
struct DrawItem {
    int layer;
    int order;
    float depth;
    size_t seq;
    Renderer* renderer;
    ParticleSystem* particles;
    SpriteMaskInteraction mask;
};

bool Visible(const Camera& cam, const GameObject* go) {
    // The 31 keeps the shift inside the int: layer 5 tests bit 5, and layer 33 wraps round to bit
    // 1.
    return (cam.cullingMask & (1 << (go->layer & 31))) != 0;
}

// The parts of `r` outside `cut` (up to four rects).
void Subtract(const IntRect& r, const IntRect& cut, std::vector<IntRect>& out) {
    IntRect i = r.Intersect(cut);
    if (i.Empty()) {
        out.push_back(r);
        return;
    }
    // The strips above and below take the full width and the side strips only the height of the
    // cut, so the pieces never overlap. {0, 0, 10, 10} cut by {2, 3, 4, 5} gives {0, 0, 10, 3},
    // {0, 8, 10, 2}, {0, 3, 2, 5} and {6, 3, 4, 5}.
    if (i.y > r.y) out.push_back({r.x, r.y, r.w, i.y - r.y});
    if (i.y + i.h < r.y + r.h) out.push_back({r.x, i.y + i.h, r.w, r.y + r.h - i.y - i.h});
    if (i.x > r.x) out.push_back({r.x, i.y, i.x - r.x, i.h});
    if (i.x + i.w < r.x + r.w) out.push_back({i.x + i.w, i.y, r.x + r.w - i.x - i.w, i.h});
}

// The pieces left by one cut are the input of the next. Disjoint rects stay disjoint, and an area
// fully covered gives an empty list.
std::vector<IntRect> SubtractAll(std::vector<IntRect> area, const std::vector<IntRect>& cuts) {
    std::vector<IntRect> next;
    for (const IntRect& c : cuts) {
        next.clear();
        for (const IntRect& a : area)
            Subtract(a, c, next);
        area.swap(next);
    }
    return area;
}

// A soft round dot of `size` pixels, made once per size so particles draw 1:1.
TexturePtr SoftDot(int size) {
    static std::unordered_map<int, TexturePtr> dots;
    // Bounds the cache to 256 textures and rules out an empty one; larger particles stretch the
    // biggest dot.
    size = std::clamp(size, 1, 256);
    auto& slot = dots[size];
    if (!slot) {
        std::vector<uint32_t> px(static_cast<size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Pixel centres mapped to -1..1, which keeps the dot symmetrical: at size 4 the
                // columns lie at -0.75, -0.25, 0.25 and 0.75.
                float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
                float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                // Smoothstep flattens the ramp at the rim and the middle: 0.25 becomes about 0.16,
                // while 0.5 stays.
                a = a * a * (3 - 2 * a);
                px[static_cast<size_t>(y * size + x)] =
                    (static_cast<uint32_t>(a * 255 + 0.5f) << 24) | 0x00FFFFFFu;
            }
        slot = Texture::FromArgb(px.data(), size, size, size);
    }
    return slot;
}

void DrawParticles(ParticleSystem& ps, RenderContext& ctx, const Camera& cam) {
    const auto& list = ps.particles();
    if (list.empty()) return;
    SpritePtr sprite = ps.sprite.empty() ? nullptr : Sprite::Load(ps.sprite);
    const Vector3 right = cam.transform()->right(), up = cam.transform()->up();
    Paint paint;
    paint.additive = ps.additive;
    for (const Particle& p : list) {
        if (p.color.a <= 0 || p.size <= 0) continue;
        Vector3 c = ps.WorldPosition(p);
        float h = p.size * 0.5f;
        // Negated, so a positive rotation turns clockwise on the screen: at 90 degrees the
        // particle's up axis points along the camera's right.
        float a = -p.rotation * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
        Vector3 r = (right * cs + up * sn) * h, u = (up * cs - right * sn) * h;
        Vector3 q[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
        Vector2 s = ctx.ProjectedSize(q);
        if (s.x < 0.5f && s.y < 0.5f) continue;
        // The texture is chosen for the projected size in pixels, to need little scaling; a dot
        // takes the longer side, rounded.
        TexturePtr tex = sprite ? sprite->TextureFor(s.x, s.y, false)
                                : SoftDot(static_cast<int>(std::lround(std::max(s.x, s.y))));
        if (!tex) continue;
        // The quad is only queued here and drawn at the flush, after this local pointer is gone,
        // so the cache holds the texture until then.
        SvgCache::HoldForFrame(tex);
        paint.tint = p.color;
        ctx.DrawWorldQuad(q, *tex,
                          {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())}, paint);
    }
}

void DrawCamera(const Camera& cam, SoftwareRasterizer& raster) {
    RenderContext ctx(raster);
    ctx.SetCamera(&cam);
    const IntRect vp = ctx.viewport();
    if (vp.Empty()) return;
    ++g_stats.cameras;
    // Set before the clear, so that the background colour is meant for this viewport and not for
    // what other cameras drew around it.
    raster.SetClip(vp);
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox)
        raster.Clear(cam.backgroundColor);

    const Vector3 camPos = cam.transform()->position(), fwd = cam.transform()->forward();
    std::vector<DrawItem> items;
    size_t seq = 0;
    for (Renderer* r : Renderer::All()) {
        // Counted before the filters, so ties follow registry order, with renderers ahead of
        // particle systems, whatever is culled.
        ++seq;
        if (!r->isActiveAndEnabled() || !Visible(cam, r->gameObject())) continue;
        // Depth is measured along the view direction, so objects in one plane parallel to the
        // screen tie and fall back to seq.
        items.push_back({SortingLayer::GetLayerValueFromID(r->sortingLayerID()), r->sortingOrder,
                         Vector3::Dot(r->SortingPoint() - camPos, fwd), seq, r, nullptr, r->maskInteraction});
    }
    for (ParticleSystem* ps : ParticleSystem::Active()) {
        ++seq;
        if (!ps->isActiveAndEnabled() || ps->particles().empty() || !Visible(cam, ps->gameObject())) continue;
        items.push_back({SortingLayer::GetLayerValueFromName(ps->sortingLayerName), ps->sortingOrder,
                         Vector3::Dot(ps->transform()->position() - camPos, fwd), seq, nullptr, ps,
                         SpriteMaskInteraction::None});
    }
    // Within a layer and order the farther item is drawn first, depth 8 before depth 3. The unique
    // seq makes the order total, which std::sort needs here because it is not stable.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });

    // Mask areas as disjoint rects, so overlapping masks never draw a sprite twice.
    std::vector<IntRect> inside;
    bool anyMasked = std::any_of(items.begin(), items.end(),
                                 [](const DrawItem& i) { return i.mask != SpriteMaskInteraction::None; });
    if (anyMasked)
        for (SpriteMask* m : SpriteMask::All()) {
            if (!m->isActiveAndEnabled() || !Visible(cam, m->gameObject())) continue;
            IntRect r;
            if (!m->PixelRect(ctx, r)) continue;
            r = r.Intersect(vp);
            if (r.Empty()) continue;
            // Only the part not yet covered is added: after {0, 0, 10, 10}, a mask {5, 0, 10, 10}
            // adds just {10, 0, 5, 10}. SubtractAll returns its own list, so inside may grow
            // during the loop.
            for (IntRect& piece : SubtractAll({r}, inside))
                inside.push_back(piece);
        }
    std::vector<IntRect> outside = anyMasked ? SubtractAll({vp}, inside) : std::vector<IntRect>{vp};

    for (const DrawItem& it : items) {
        const std::vector<IntRect>* areas = nullptr;
        // With no active mask, inside is empty and an item visible inside masks is not drawn,
        // while outside is the entire viewport.
        switch (it.mask) {
        case SpriteMaskInteraction::None:
            areas = nullptr;
            break;
        case SpriteMaskInteraction::VisibleInsideMask:
            areas = &inside;
            break;
        case SpriteMaskInteraction::VisibleOutsideMask:
            areas = &outside;
            break;
        }
        ++g_stats.renderers;
        auto draw = [&] {
            if (it.renderer)
                it.renderer->Draw(ctx);
            else
                DrawParticles(*it.particles, ctx, cam);
        };
        if (!areas) {
            raster.SetClip(vp);
            draw();
            continue;
        }
        // The item is drawn in full once per rect, so masks that split into many pieces multiply
        // the work.
        for (const IntRect& a : *areas) {
            raster.SetClip(a);
            draw();
        }
    }
}

// Turns a rect with Y going up into pixel rows counted from the top: in a frame 100 high, y 10
// with height 20 gives rows 70 to 89. A pixel belongs to the rect when its centre does, so x from
// 10.4 to 20.6 covers pixels 10 to 20, and rects sharing an edge neither overlap nor leave a gap.
IntRect ScreenRectToPixels(const Rect& r, int frameHeight) {
    int x0 = static_cast<int>(std::ceil(r.x - 0.5f)), x1 = static_cast<int>(std::ceil(r.x + r.width - 0.5f));
    float top = static_cast<float>(frameHeight) - (r.y + r.height),
          bottom = static_cast<float>(frameHeight) - r.y;
    int y0 = static_cast<int>(std::ceil(top - 0.5f)), y1 = static_cast<int>(std::ceil(bottom - 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawCanvas(Canvas& canvas, SoftwareRasterizer& raster) {
    UIDrawContext ctx(raster, &canvas);
    ctx.SetCamera(nullptr);
    const IntRect full{0, 0, ctx.frameWidth(), ctx.frameHeight()};
    // Rect masks by object, looked up while walking up from each graphic.
    std::unordered_map<const Transform*, IntRect> masks;
    for (RectMask2D* m : RectMask2D::All())
        if (m->isActiveAndEnabled()) {
            IntRect r = ScreenRectToPixels(m->ScreenRect(), ctx.frameHeight());
            auto [pos, added] = masks.emplace(m->transform(), r);
            // Two masks on one object both apply, so the second narrows the first.
            if (!added) pos->second = pos->second.Intersect(r);
        }
    for (UIGraphic* g : canvas.GraphicsInDrawOrder()) {
        if (auto* m = g->GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) continue;
        IntRect clip = full;
        // The walk starts at the graphic itself, so a mask also clips graphics on its own object,
        // and nested masks narrow the clip further.
        if (!masks.empty())
            for (const Transform* t = g->transform(); t; t = t->parent())
                if (auto it = masks.find(t); it != masks.end()) clip = clip.Intersect(it->second);
        if (clip.Empty()) continue;
        raster.SetClip(clip);
        ++g_stats.graphics;
        g->Draw(ctx);
    }
}

// The renderers a prefetched root would show: those on objects active below it.
void ShownRenderers(GameObject* go, std::vector<Renderer*>& out) {
    // The root's own active flag is not tested, as it may still be inactive; a child that is
    // switched off hides everything below it.
    for (Renderer* r : go->GetComponents<Renderer>())
        if (r->enabled()) out.push_back(r);
    for (Transform* child : go->transform()->children())
        if (child->gameObject()->activeSelf()) ShownRenderers(child->gameObject(), out);
}

void PrefetchPass(SoftwareRasterizer& raster) {
    std::vector<Renderer*> renderers;
    for (auto& root : g_prefetch)
        if (GameObject* go = root.get()) ShownRenderers(go, renderers);
    // Emptied before the early return, so a request lasts one frame even when nothing can be
    // prefetched.
    g_prefetch.clear();
    if (renderers.empty() || !SvgCache::BeginPrefetch()) return;
    for (Camera* cam : Camera::CamerasByDepth()) {
        if (!cam->isActiveAndEnabled()) continue;
        RenderContext ctx(raster);
        ctx.SetCamera(cam);
        if (ctx.viewport().Empty()) continue;
        raster.SetClip(ctx.viewport());
        // Drawn only so that the pictures are asked for at their projected size; order and masks
        // do not matter, as no pixel is kept.
        for (Renderer* r : renderers)
            if (Visible(*cam, r->gameObject())) r->Draw(ctx);
    }
    SvgCache::EndPrefetch();
}

void DrawScene(SoftwareRasterizer& raster) {
    // Areas outside every viewport, or under a camera that does not clear, would otherwise keep
    // pixels of the last frame.
    raster.Clear(Color::black());
    for (Camera* cam : Camera::CamerasByDepth())
        if (cam->isActiveAndEnabled()) DrawCamera(*cam, raster);
    Canvas::LayoutAll(); // a resize since the UI pass must not draw stale rects
    for (Canvas* canvas : Canvas::SortedCanvases())
        DrawCanvas(*canvas, raster);
}

} // namespace

void RenderPipeline::Render(Framebuffer& frame) {
    g_stats = {};
    if (frame.width() != Screen::width() || frame.height() != Screen::height())
        frame.Resize(Screen::width(), Screen::height());
    SvgCache::SetFrameSize(frame.width(), frame.height());
    SvgCache::BeginFrame();
    // The whole frame is queued and drawn band by band: the frame stays in the cache, and what
    // opaque pictures cover (the clear, backdrops under the scene) is never drawn.
    // Pictures drawn for the first time (a scene's first frame, a new level's backdrops) have
    // nothing to stand in for them: they are gathered while the frame is queued and rasterised
    // together on the worker threads, and the frame is queued again with all of them. A frame
    // with nothing new is queued once.
    const bool gather = SvgCache::BeginGathering(false);
    auto raster = std::make_unique<SoftwareRasterizer>(frame);
    raster->BeginBatch();
    DrawScene(*raster);
    if (gather) {
        const bool missing = SvgCache::gathered();
        SvgCache::EndGathering();
        if (missing) {
            // The first batch lacks the new pictures, so it is dropped undrawn, and the counters
            // restart or items would count twice.
            raster->DiscardBatch();
            g_stats = {};
            raster = std::make_unique<SoftwareRasterizer>(frame);
            raster->BeginBatch();
            DrawScene(*raster);
        }
    }
    // The probe has its own batch, so prefetched objects never show. It runs after the gathering
    // is closed, which keeps its pictures apart from those this frame needs.
    if (!g_prefetch.empty()) {
        SoftwareRasterizer probe(frame);
        probe.BeginBatch();
        PrefetchPass(probe);
        probe.DiscardBatch();
    }
    raster->Flush();
    g_stats.draws = raster->stats.draws;
    g_stats.pixels = raster->stats.pixels;
    g_stats.filteredPixels = raster->stats.filteredPixels;
}

void RenderPipeline::Prefetch(GameObject* root) {
    if (root) g_prefetch.emplace_back(root);
}

// The reference stays valid, but the next Render overwrites the values; copy them to compare
// frames.
const RenderPipeline::Stats& RenderPipeline::lastStats() {
    return g_stats;
}

} // namespace Engine
