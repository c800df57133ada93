#pragma once
// Pictures from files, rasterised at the size they are drawn and kept in a cache with a memory
// budget (least recently used go first). SVG files are rasterised at any size; other image
// files (PNG) are loaded once at their own size and scaled when drawn.
//
// Drawn pictures come in size classes (Level): each side on a ladder of steps of 2^(1/4), so a
// picture growing through a close-up is rasterised at most once per class and drawn filtered
// in between. With a level delay, a class not made yet is rasterised on worker threads and
// drawn from the nearest class already made until it is due, a fixed number of frames later
// (it is waited for then), so what each frame shows depends on the frames alone, never on
// the threads: the window and a headless screenshot show the same pixels. Files with the same
// content share their rasters.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

class SvgCache {
public:
    // The picture rasterised to fit width x height pixels (SVGs keep their aspect, so one side
    // may come out smaller), now; null with an error logged once when the file is missing or
    // unreadable.
    static TexturePtr Get(const std::filesystem::path& file, int width, int height);
    // The picture for a draw of width x height pixels, from its size class. The first raster of
    // a class is made at exactly that size when `exact`, else at the class's largest size.
    static TexturePtr Level(const std::filesystem::path& file, int width, int height, bool exact);
    // The picture's own size in pixels (an SVG's width and height).
    static std::optional<Vector2> NativeSize(const std::filesystem::path& file);
    static bool IsVector(const std::filesystem::path& file);
    // The size an SVG's root element declares (whole pixels), read without rasterising; nothing
    // when it is not declared that plainly.
    static std::optional<Vector2> SvgHeaderSize(std::string_view text);

    // The class (a step of the ladder) a side of `pixels` falls in, and the class's largest side.
    static int SizeClass(int pixels);
    static int ClassSize(int sizeClass);

    // Frames between asking for a class not made yet and drawing it; 0 (the default, tests and
    // tools) rasterises it at once. Rasters run on worker threads where the build has them.
    static void SetLevelDelay(int frames);
    static int levelDelay();
    // Called once per drawn frame before drawing: takes in the rasters due now and lets go of
    // what the last frame held.
    static void BeginFrame();
    // With a level delay: from BeginGathering (true when gathering applies) to EndGathering,
    // pictures asked for that have no class made at all are not made but queued on the
    // workers, and come back null; EndGathering waits for them all (this thread helps).
    // `lookOnly`: the draws meanwhile only look (a pass before the frame proper); otherwise
    // they are the frame's own, drawn again once gathered() says something was missing.
    static bool BeginGathering(bool lookOnly = true);
    static void EndGathering();
    static bool gathered(); // since BeginGathering, something was queued and came back null
    // True while a look-only gathering or a prefetch is under way: a draw then only looks,
    // and must not count as drawn.
    static bool gathering();
    // From BeginPrefetch to EndPrefetch, pictures asked for that have no class made (nor one
    // on its way) are queued on the workers and come back null; nothing else is made. A frame
    // that draws such a picture first takes it in (waiting if it is not done), whatever class
    // it asks for; else it comes in PrefetchFrames frames later. What comes of it is kept for
    // PrefetchHoldFrames frames, whatever the budget, so a scene about to be shown (a level
    // behind the cover) finds its pictures made when it first draws. Does nothing without a
    // level delay.
    static bool BeginPrefetch();
    static void EndPrefetch();
    static constexpr int PrefetchFrames = 60;
    static constexpr int PrefetchHoldFrames = 240;
    // Keeps a picture a draw was queued with alive until the next frame begins, whatever the
    // budget lets go meanwhile (renderers hold their pictures weakly).
    static void HoldForFrame(TexturePtr texture);

    // The frame the pictures are drawn into: no picture is rasterised with more texels than
    // it has pixels (a backdrop scaled up to cover is magnified instead), and the cache budget
    // follows its size unless set.
    static void SetFrameSize(int width, int height);
    static double maxTexels();

    static void SetBudget(size_t bytes);
    static size_t budget();
    static size_t bytesUsed();
    static size_t frameBytes();      // pictures the last frame drew (rasters and fixed ones)
    static size_t rasterCount();     // rasterisations so far (tests, benchmarks)
    static size_t blockingRasters(); // of those, made while a frame waited (on its thread or a worker's)
    static void Clear();

    static constexpr int MaxSide = 4096;
};

} // namespace Engine
