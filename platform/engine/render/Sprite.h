#pragma once
// A picture asset: an SVG (or PNG) of content/art/, or a texture made at run time, with its
// pivot, pixels-per-unit and nine-slice borders. Pictures are rasterised at the size they are
// drawn (see SvgCache); a sprite is shared by every renderer that shows it.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
public:
    // content/art/<path>, cached by path; null (with an error) when the path is refused or the
    // file is missing.
    static SpritePtr Load(std::string_view artPath);
    // A separate sprite of the same file with its own pivot, scale and borders.
    static SpritePtr Create(std::string_view artPath, Vector2 pivot, float pixelsPerUnit = 100.0f,
                            Vector4 border = {});
    // A picture made at run time (never rasterised again).
    static SpritePtr FromTexture(TexturePtr texture, std::string name, Vector2 pivot = {0.5f, 0.5f},
                                 float pixelsPerUnit = 100.0f, Vector4 border = {});
    // A white square sprite of 4x4 pixels, for plain coloured quads.
    static SpritePtr White();
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    // Own size in pixels.
    Vector2 size() const { return size_; }
    Rect rect() const { return {0, 0, size_.x, size_.y}; }
    Vector2 pivot = {0.5f, 0.5f}; // normalised, from the bottom left
    float pixelsPerUnit = 100.0f;
    Vector4 border; // nine-slice borders in own pixels: left, bottom, right, top
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // Local bounds in units: size / pixelsPerUnit around the pivot.
    Rect bounds() const;

    // The picture for a draw of about width x height pixels, from its size class (SvgCache::
    // Level): `exact` makes a class's first raster that very size (a settled draw, copied 1:1),
    // otherwise the class's largest. Capped at the frame's pixel count.
    TexturePtr TextureFor(float width, float height, bool exact = true) const;

private:
    std::string name_;
    std::filesystem::path file_;
    TexturePtr fixed_;
    Vector2 size_;
};

} // namespace Engine
