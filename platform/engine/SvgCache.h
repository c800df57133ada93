#pragma once
// Pictures from files, rasterised at the size they are drawn and kept in a cache with a memory
// budget (least recently used go first). SVG files are rasterised at any size; other image
// files (PNG) are loaded once at their own size and scaled when drawn.
#include "engine/Math.h"
#include "engine/Texture.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

class SvgCache {
public:
    // The picture rasterised to fit width x height pixels (SVGs keep their aspect, so one side
    // may come out smaller); null with an error logged once when the file is missing or unreadable.
    static TexturePtr Get(const std::filesystem::path& file, int width, int height);
    // The picture's own size in pixels (an SVG's width and height).
    static std::optional<Vector2> NativeSize(const std::filesystem::path& file);
    static bool IsVector(const std::filesystem::path& file);
    // The size an SVG's root element declares (whole pixels), read without rasterising; nothing
    // when it is not declared that plainly.
    static std::optional<Vector2> SvgHeaderSize(std::string_view text);

    static void SetBudget(size_t bytes);
    static size_t budget();
    static size_t bytesUsed();
    static size_t rasterCount(); // rasterisations so far (tests, benchmarks)
    static void Clear();

    static constexpr int MaxSide = 4096;
    // Sprites ask for at most this many texels (a full 1080 x 1920 screen fits).
    static constexpr double MaxTexels = 2304.0 * 2304.0;
};

} // namespace Engine
