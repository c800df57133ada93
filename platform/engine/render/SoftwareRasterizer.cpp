// The draw queue and the rasteriser's entry points: each draw is prepared once (RasterDraws.h),
// then drawn at once or queued on the bands of rows it touches; a flush draws band by band,
// skipping the cells that later opaque draws cover, on one thread or several.
#include "engine/render/SoftwareRasterizer.h"

#include "engine/core/WorkerThreads.h"
#include "engine/render/RasterDraws.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace Engine {

using namespace Raster;

// ---- The queue ----

struct SoftwareRasterizer::Queue {
    enum Kind : uint8_t { Fill, Image, Triangles };
    struct Command {
        Kind kind;
        bool occludes;    // may hide what is under it
        bool clipColumns; // draws exactly the same when cut at cell edges
        uint32_t index;
        IntRect bounds; // inside its clip
    };
    std::vector<FillDraw> fills;
    std::vector<ImageDraw> images;
    std::vector<TriGroup> groups;
    std::vector<TriDraw> tris;
    std::vector<Command> commands;
    // One list per band of kBandRows rows, holding indices into commands in the order of
    // submission. A command that touches several bands is listed in each of them.
    std::vector<std::vector<uint32_t>> bands;
    std::vector<uint32_t> cellStart;
    std::vector<Span> spans;

    // Clearing keeps the vectors' capacity, and the band lists are emptied one by one so that
    // their storage survives too. It also drops the texture references held by queued draws.
    void Reset() {
        fills.clear();
        images.clear();
        groups.clear();
        tris.clear();
        commands.clear();
        for (auto& b : bands)
            b.clear();
    }

    void Run(const Target& t, const Command& c, int y0, int y1, const Span* spans, int count) const {
        switch (c.kind) {
        case Fill:
            RunFill(t, fills[c.index], y0, y1, spans, count);
            break;
        case Image:
            RunImage(t, images[c.index], y0, y1, spans, count);
            break;
        case Triangles:
            RunTriangles(t, groups[c.index], tris.data(), y0, y1, spans, count);
            break;
        }
    }

    bool OpaqueSpan(const Command& c, int y0, int y1, int& ox0, int& ox1) const {
        // A draw that misses even one row of the band cannot hide a cell of it. For rows 16 to 32,
        // bounds with y 16 and h 16 pass, while h 15 ends at 31 and is refused.
        if (c.bounds.y > y0 || c.bounds.y + c.bounds.h < y1) return false;
        switch (c.kind) {
        case Fill:
            ox0 = c.bounds.x;
            ox1 = c.bounds.x + c.bounds.w;
            return true;
        case Image:
            return ImageOpaqueSpan(images[c.index], y0, y1, ox0, ox1);
        case Triangles:
            return GroupOpaqueSpan(groups[c.index], tris.data(), y0, y1, ox0, ox1);
        }
        return false;
    }

    // Scratch of one drawing thread.
    struct Lane {
        std::vector<uint32_t> cellStart;
        std::vector<Span> spans;
        SoftwareRasterizer::Stats stats;
    };
    // Each thread writes only to its own lane, so the scratch and the counters need no locking.
    // The list grows to the largest thread count used and is kept.
    std::vector<Lane> lanes;

    // Bands draw only their own rows, so they may go on several threads: the pixels are the
    // same whichever thread draws a band.
    void Draw(const Target& t, int threads) {
        const int cells = (t.width + kCellColumns - 1) / kCellColumns;
        // Groups of bands big enough that handing them out costs little.
        constexpr int BandsPerTask = 4;
        // Rounded up so the last short group is drawn too: 10 bands make (10 + 3) / 4 = 3 tasks,
        // holding bands 0-3, 4-7 and 8-9.
        const int tasks = static_cast<int>((bands.size() + BandsPerTask - 1) / BandsPerTask);
        threads = std::clamp(threads, 1, WorkerThreads::MaxLanes);
        if (lanes.size() < static_cast<size_t>(threads)) lanes.resize(static_cast<size_t>(threads));
        for (int l = 0; l < threads; ++l) {
            lanes[static_cast<size_t>(l)].cellStart.resize(static_cast<size_t>(cells));
            lanes[static_cast<size_t>(l)].stats = {};
        }
        auto task = [&](int index, int lane) {
            Lane& own = lanes[static_cast<size_t>(lane)];
            // The same pixels, but the counters go to the lane instead of the shared stats.
            const Target lt{t.pixels, t.width, t.height, &own.stats};
            const size_t b1 = std::min(bands.size(), static_cast<size_t>(index + 1) * BandsPerTask);
            for (size_t b = static_cast<size_t>(index) * BandsPerTask; b < b1; ++b)
                DrawBand(lt, b, own.cellStart, own.spans);
        };
        if (threads == 1)
            for (int i = 0; i < tasks; ++i)
                task(i, 0);
        else
            WorkerThreads::ParallelFor(tasks, threads, task);
        // The lanes' counts are added up only after the bands are drawn. The number of draws is
        // not among them, as it is counted when a draw is made, not once per band.
        for (int l = 0; l < threads; ++l) {
            const SoftwareRasterizer::Stats& st = lanes[static_cast<size_t>(l)].stats;
            t.stats->pixels += st.pixels;
            t.stats->filteredPixels += st.filteredPixels;
            t.stats->hiddenPixels += st.hiddenPixels;
        }
    }

    // Works in two passes over the band's list: the first finds for each cell the last draw that
    // hides everything below it, the second runs the draws in order and leaves out the cells where
    // a later one wins. Rows outside the band are not touched, which is what lets bands run side
    // by side.
    void DrawBand(const Target& t, size_t b, std::vector<uint32_t>& cellStart,
                  std::vector<Span>& spans) const {
        const int width = t.width;
        const int cells = (width + kCellColumns - 1) / kCellColumns;
        const std::vector<uint32_t>& list = bands[b];
        if (list.empty()) return;
        {
            const int y0 = static_cast<int>(b) * kBandRows, y1 = std::min(t.height, y0 + kBandRows);
            // Each cell starts at the last draw that covers it with opaque pixels: nothing
            // before it there can show.
            std::fill(cellStart.begin(), cellStart.end(), 0u);
            for (uint32_t k = 0; k < list.size(); ++k) {
                const Command& c = commands[list[k]];
                int ox0, ox1;
                if (!c.occludes || !OpaqueSpan(c, y0, y1, ox0, ox1)) continue;
                // Rounded inwards, since a cell counts as hidden only when it is covered in full.
                // With cells of 64 columns, an opaque span from 10 to 200 gives c0 = 73 / 64 = 1
                // and c1 = 200 / 64 = 3, so cells 1 and 2.
                const int c0 = (ox0 + kCellColumns - 1) / kCellColumns;
                // The last cell may be narrower than the others. In a frame 100 wide with cells of
                // 64, plain division would give 1 and leave cell 1 out although the span reaches
                // the frame's edge.
                const int c1 = ox1 >= width ? cells : ox1 / kCellColumns;
                for (int cell = c0; cell < c1; ++cell)
                    cellStart[static_cast<size_t>(cell)] = k;
            }
            for (uint32_t k = 0; k < list.size(); ++k) {
                const Command& c = commands[list[k]];
                const int ry0 = std::max(y0, c.bounds.y), ry1 = std::min(y1, c.bounds.y + c.bounds.h);
                const int bx0 = c.bounds.x, bx1 = c.bounds.x + c.bounds.w;
                const int first = bx0 / kCellColumns, last = (bx1 - 1) / kCellColumns;
                bool any = false, all = true;
                for (int cell = first; cell <= last; ++cell) {
                    // Equality counts as shown: the covering draw itself has to be drawn in the
                    // cells it claims.
                    const bool shown = cellStart[static_cast<size_t>(cell)] <= k;
                    any |= shown;
                    all &= shown;
                }
                if (!any) {
                    // Counted by the area of the bounds, so clear texels and the corners around a
                    // triangle are included.
                    t.stats->hiddenPixels +=
                        static_cast<uint64_t>(bx1 - bx0) * static_cast<uint64_t>(ry1 - ry0);
                    continue;
                }
                // A draw that would change when cut is run whole even if some of its cells are
                // hidden. That costs time but not correctness, because the covering draw comes
                // later in the list and paints over it.
                if (all || !c.clipColumns) {
                    const Span whole{bx0, bx1};
                    Run(t, c, ry0, ry1, &whole, 1);
                    continue;
                }
                // Only the runs of cells that show.
                spans.clear();
                // No step in the loop header: a hidden cell moves on by one, a shown run jumps to
                // its end.
                for (int cell = first; cell <= last;) {
                    if (cellStart[static_cast<size_t>(cell)] > k) {
                        const int h0 = std::max(bx0, cell * kCellColumns);
                        const int h1 = std::min(bx1, (cell + 1) * kCellColumns);
                        t.stats->hiddenPixels +=
                            static_cast<uint64_t>(h1 - h0) * static_cast<uint64_t>(ry1 - ry0);
                        ++cell;
                        continue;
                    }
                    int end = cell + 1;
                    // Neighbouring shown cells are joined, so the draw gets few long spans instead
                    // of one per cell.
                    while (end <= last && cellStart[static_cast<size_t>(end)] <= k)
                        ++end;
                    // The first and last cells can stick out past the draw, so the span is cut
                    // back to its bounds.
                    spans.push_back({std::max(bx0, cell * kCellColumns), std::min(bx1, end * kCellColumns)});
                    cell = end;
                }
                Run(t, c, ry0, ry1, spans.data(), static_cast<int>(spans.size()));
            }
        }
    }
};

namespace {
// Shared by all rasterisers and read at Flush, so a change also applies to a batch that is already
// queued.
int g_threads = 1;
// One queue kept between frames, so a frame's draws reuse the last one's storage.
std::unique_ptr<SoftwareRasterizer::Queue>& SpareQueue() {
    thread_local std::unique_ptr<SoftwareRasterizer::Queue> q;
    return q;
}
// Storage for a draw made at once.
SoftwareRasterizer::Queue& Immediate() {
    thread_local SoftwareRasterizer::Queue q;
    return q;
}
} // namespace

void SoftwareRasterizer::SetThreads(int threads) {
    g_threads = std::clamp(threads, 1, WorkerThreads::MaxLanes);
}
int SoftwareRasterizer::threads() {
    return g_threads;
}

SoftwareRasterizer::SoftwareRasterizer(Framebuffer& target) : fb_(&target) {
    ResetClip();
}

SoftwareRasterizer::~SoftwareRasterizer() {
    // The flush writes into the frame, so the Framebuffer must outlive the rasteriser.
    Flush();
}

void SoftwareRasterizer::SetClip(const IntRect& clip) {
    clip_ = clip.Intersect({0, 0, fb_->width(), fb_->height()});
}
void SoftwareRasterizer::ResetClip() {
    clip_ = {0, 0, fb_->width(), fb_->height()};
}

void SoftwareRasterizer::BeginBatch() {
    // A second call while batching keeps what is already queued.
    if (queue_) return;
    // Taking the spare leaves its slot empty, so another rasteriser batching on the same thread
    // gets a queue of its own from the next line.
    queue_ = std::move(SpareQueue());
    if (!queue_) queue_ = std::make_unique<Queue>();
    queue_->Reset();
    // Rounded up, so that a last band with fewer rows has a list as well.
    queue_->bands.resize(static_cast<size_t>((fb_->height() + kBandRows - 1) / kBandRows));
}

void SoftwareRasterizer::Flush() {
    if (!queue_) return;
    // From here queue_ is null and batching() is false, so later draws go straight to the frame
    // until BeginBatch is called again.
    std::unique_ptr<Queue> q = std::move(queue_);
    q->Draw({fb_->data(), fb_->width(), fb_->height(), &stats}, g_threads);
    // Reset before the queue is put aside, otherwise the spare would keep the drawn textures alive
    // until the next batch.
    q->Reset();
    SpareQueue() = std::move(q);
}

void SoftwareRasterizer::DiscardBatch() {
    if (!queue_) return;
    queue_->Reset();
    SpareQueue() = std::move(queue_);
}

// Runs the draw at `index` of the current storage now, or queues it band by band.
void SoftwareRasterizer::Submit(int kind, size_t index) {
    // Must pick the same storage as the caller did, since `index` counts within it.
    Queue& q = queue_ ? *queue_ : Immediate();
    Queue::Command c{static_cast<Queue::Kind>(kind), false, true, static_cast<uint32_t>(index), {}};
    switch (c.kind) {
    case Queue::Fill:
        c.bounds = q.fills[index].rect;
        // Only a full alpha byte hides what is below; 254 still lets some of it through.
        c.occludes = (q.fills[index].colour >> 24) == 255;
        break;
    case Queue::Image: {
        const ImageDraw& d = q.images[index];
        c.bounds = d.rect;
        c.occludes = d.opaque;
        c.clipColumns = true;
        break;
    }
    case Queue::Triangles: {
        const TriGroup& g = q.groups[index];
        float x0 = INFINITY, x1 = -INFINITY;
        int y0 = INT_MAX, y1 = INT_MIN;
        for (size_t i = 0; i < g.count; ++i) {
            const TriDraw& t = q.tris[g.first + i];
            for (float x : t.px) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
            y0 = std::min(y0, t.y0);
            y1 = std::max(y1, t.y1);
        }
        // One spare column on each side: edges at 10 and 50 give bounds from 9 to 51 before
        // clipping. The extra width cannot hide too much, because what a group covers is asked of
        // GroupOpaqueSpan, not read from these columns.
        const int cx0 = PixelEdge(x0) - 1, cx1 = PixelEdge(x1) + 1;
        c.bounds = IntRect{cx0, y0, cx1 - cx0, y1 - y0}.Intersect(g.clip);
        c.occludes = g.opaque;
        // Per-pixel stepping (vertex colours, untextured effects and light) starts where the
        // span starts: such draws are kept whole.
        for (size_t i = 0; i < g.count && c.clipColumns; ++i) {
            // One triangle that cannot be cut is enough to keep the whole group whole.
            const TriDraw& t = q.tris[g.first + i];
            c.clipColumns = !t.vertexColour && (g.tex || (!t.shader.effects && !g.paint.additive));
        }
        break;
    }
    }
    // The caller has already stored the draw. Immediate storage is emptied at once; in a batch the
    // entry stays without a command and goes with the next Reset.
    if (c.bounds.Empty()) {
        if (!queue_) Immediate().Reset();
        return;
    }
    const Target t{fb_->data(), fb_->width(), fb_->height(), &stats};
    if (!queue_) {
        const Span whole{c.bounds.x, c.bounds.x + c.bounds.w};
        q.Run(t, c, c.bounds.y, c.bounds.y + c.bounds.h, &whole, 1);
        q.Reset();
        return;
    }
    const uint32_t ci = static_cast<uint32_t>(q.commands.size());
    q.commands.push_back(c);
    // The last row is y + h - 1. With bands of 16 rows, y 10 and h 20 end at row 29 and touch
    // bands 0 and 1; without the - 1, a draw ending exactly on a band edge would be listed in one
    // band too many.
    const int b0 = c.bounds.y / kBandRows, b1 = (c.bounds.y + c.bounds.h - 1) / kBandRows;
    for (int b = b0; b <= b1; ++b)
        q.bands[static_cast<size_t>(b)].push_back(ci);
}

void SoftwareRasterizer::Clear(Color c) {
    if (clip_.Empty()) return;
    Queue& q = queue_ ? *queue_ : Immediate();
    // Alpha is forced to 1, so in a batch a clear hides the earlier draws in the cells it fully
    // covers. It is not counted in stats.draws.
    q.fills.push_back({clip_, PremulColour(c.WithAlpha(1)), false});
    Submit(Queue::Fill, q.fills.size() - 1);
}

void SoftwareRasterizer::FillRect(const Rect& r, Color c) {
    uint32_t colour = PremulColour(c);
    if ((colour >> 24) == 0) return;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return;
    int x0 = std::max(clip_.x, PixelEdge(r.x));
    // The far edge is rounded from the sum, not from a rounded width, so two rectangles that meet
    // at 10.4 get the same column edge, with no gap or overlap.
    int x1 = std::min(clip_.x + clip_.w, PixelEdge(r.x + r.width));
    int y0 = std::max(clip_.y, PixelEdge(r.y));
    int y1 = std::min(clip_.y + clip_.h, PixelEdge(r.y + r.height));
    if (x1 <= x0 || y1 <= y0) return;
    ++stats.draws;
    Queue& q = queue_ ? *queue_ : Immediate();
    q.fills.push_back({{x0, y0, x1 - x0, y1 - y0}, colour, true});
    Submit(Queue::Fill, q.fills.size() - 1);
}

void SoftwareRasterizer::DrawImage(const Texture& tex, const Rect& src, const Rect& dst, const Paint& paint,
                                   bool flipX, bool flipY) {
    Queue& q = queue_ ? *queue_ : Immediate();
    q.images.emplace_back();
    // A picture that leaves nothing to draw is taken off again and is not counted.
    if (!PrepareImage(q.images.back(), tex, src, dst, paint, flipX, flipY, clip_)) {
        q.images.pop_back();
        return;
    }
    ++stats.draws;
    if (queue_) {
        // The queue shares ownership of the texture until the flush. The lock comes back empty
        // when no shared_ptr owns the texture.
        q.images.back().hold = tex.weak_from_this().lock();
        if (!q.images.back().hold) {
            // A texture nobody shares may be gone by the flush: draw what is queued, then this.
            ImageDraw d = std::move(q.images.back());
            // Taken out before Flush, which empties this storage. Flushing first keeps the order
            // of the draws, and the new batch afterwards lets the caller go on queueing.
            q.images.pop_back();
            Flush();
            const Target t{fb_->data(), fb_->width(), fb_->height(), &stats};
            const Span whole{d.rect.x, d.rect.x + d.rect.w};
            RunImage(t, d, d.rect.y, d.rect.y + d.rect.h, &whole, 1);
            BeginBatch();
            return;
        }
    }
    Submit(Queue::Image, q.images.size() - 1);
}

void SoftwareRasterizer::DrawTriangles(const Texture* tex, const RasterVertex* vertices,
                                       const uint32_t* indices, size_t indexCount, const Paint& paint) {
    // Written as a negated test so that a NaN alpha is refused too.
    if (!(paint.tint.a > 0) || !vertices || !indices) return;
    if (tex && (tex->width() <= 0 || tex->height() <= 0)) return;
    ++stats.draws;
    TexturePtr hold;
    if (tex && queue_) {
        hold = tex->weak_from_this().lock();
        if (!hold) {
            // Not shared: it may be gone by the flush, so this draw goes straight to the frame.
            Flush();
            DrawTriangles(tex, vertices, indices, indexCount, paint);
            --stats.draws;
            BeginBatch();
            return;
        }
    }
    Queue& q = queue_ ? *queue_ : Immediate();
    TriGroup g;
    g.hold = std::move(hold);
    g.tex = tex;
    g.paint = paint;
    g.shader = PixelShader(paint);
    g.clip = clip_;
    // Groups share one triangle array; this one owns the range from first to first + count.
    g.first = q.tris.size();
    g.tw = tex ? static_cast<float>(tex->width()) : 1.0f;
    g.th = tex ? static_cast<float>(tex->height()) : 1.0f;
    g.plain = tex && tex->format() == Texture::Format::Argb && tex->uniform();
    if (g.plain) g.plainTexel = tex->argb()[0];
    bool anyVertexColour = false, allOpaque = true;
    // One or two indices left over at the end are ignored: 8 indices make two triangles.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const RasterVertex& a = vertices[indices[i]];
        const RasterVertex& b = vertices[indices[i + 1]];
        const RasterVertex& c = vertices[indices[i + 2]];
        float wmax = std::max({std::fabs(a.w), std::fabs(b.w), std::fabs(c.w)});
        // The tolerance is relative to the largest w, so a picture facing the view takes the
        // simpler mapping at any distance. Without a texture there is nothing to correct.
        bool perspective =
            tex && (std::fabs(a.w - b.w) > 1e-5f * wmax || std::fabs(a.w - c.w) > 1e-5f * wmax);
        bool vertexColour = !(a.color == b.color && a.color == c.color);
        q.tris.emplace_back();
        if (!PrepareTriangle(q.tris.back(), a, b, c, paint, perspective, vertexColour)) {
            // Dropped triangles leave no hole, so count stays the number of usable ones.
            q.tris.pop_back();
            continue;
        }
        const TriDraw& t = q.tris.back();
        anyVertexColour |= vertexColour;
        // Full opacity is 256 in the multiplier of a textured triangle but 255 in the alpha byte
        // of a plain one.
        allOpaque &= tex ? t.shader.mult.a == 256 : (t.solid >> 24) == 255;
    }
    g.count = q.tris.size() - g.first;
    if (g.count == 0) {
        if (!queue_) q.Reset();
        return;
    }
    // A fan over a convex outline (quads and clipped quads are drawn so) may hide what is under it.
    const bool opaqueTexture = !tex || (tex->format() == Texture::Format::Argb && tex->opaque());
    // A picture with clear parts hides only where its opaque texels land, which needs one
    // mapping for the whole fan: each corner checked against the first triangle's planes.
    bool mapped = false;
    // The count test demands that no triangle was dropped: with 6 indices and one triangle lost, 3
    // is not 6 and the mapping is not trusted.
    if (tex && !opaqueTexture && tex->format() == Texture::Format::Argb &&
        g.count * 3 == indexCount / 3 * 3) {
        mapped = true;
        const TriDraw& t0 = q.tris[g.first];
        for (size_t i = 0; i < indexCount && mapped; ++i) {
            const RasterVertex& v = vertices[indices[i]];
            float u, w;
            MapPoint(t0, g.tw, g.th, v.x, v.y, u, w);
            // Here w is the texel row, not the clip-space w. Each corner may be off by less than
            // 0.05 texel, and a NaN fails the test.
            mapped = std::fabs(u - v.u * g.tw) < 0.05f && std::fabs(w - v.v * g.th) < 0.05f;
        }
    }
    // At most 8 corners are collected: six triangles give 6 + 2 = 8, a seventh would give 9 and
    // the group is then not treated as covering.
    if (allOpaque && !anyVertexColour && (opaqueTexture || mapped) && !g.shader.effects && !paint.additive &&
        indexCount >= 3 && indexCount / 3 + 2 <= 8 && indexCount % 3 == 0) {
        bool fan = true;
        // Each triangle must start at the first corner and go on from the last corner of the one
        // before: 0 1 2, 0 2 3 is a fan with corners 0, 1, 2, 3.
        for (size_t k = 3; k < indexCount && fan; k += 3)
            fan = indices[k] == indices[0] && indices[k + 1] == indices[k - 1];
        if (fan) {
            g.corners = 0;
            auto add = [&](uint32_t i) {
                g.cx[g.corners] = vertices[i].x;
                g.cy[g.corners] = vertices[i].y;
                ++g.corners;
            };
            add(indices[0]);
            add(indices[1]);
            for (size_t k = 2; k < indexCount; k += 3)
                add(indices[k]);
            // Convex: every turn the same way.
            float sign = 0;
            bool convex = true;
            for (int i = 0; i < g.corners && convex; ++i) {
                const int j = (i + 1) % g.corners, k = (i + 2) % g.corners;
                // Cross product of two edges in a row. The square (0,0), (4,0), (4,4), (0,4) gives
                // 16 at every corner; a zero means a straight or repeated corner, and the outline
                // is refused.
                float cross =
                    (g.cx[j] - g.cx[i]) * (g.cy[k] - g.cy[j]) - (g.cy[j] - g.cy[i]) * (g.cx[k] - g.cx[j]);
                if (!std::isfinite(cross) || cross == 0) {
                    convex = false;
                    break;
                }
                if (sign == 0) sign = cross;
                convex = (cross > 0) == (sign > 0);
            }
            g.opaque = convex && g.corners >= 3;
            g.partial = !opaqueTexture;
        }
    }
    q.groups.push_back(std::move(g));
    Submit(Queue::Triangles, q.groups.size() - 1);
}

} // namespace Engine
