#pragma once
// Lays text out in pixels: rich-text markup (<b>, <i>, <color=#RRGGBB[AA]> or a colour name,
// <size=N>), word wrapping, line spacing, alignment in a box, vertical truncation and best fit.
// Used by the UI Text and the world TextMesh.
#include "engine/core/Math.h"
#include "engine/render/Font.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Where text sits in its box (UI) or around its origin (world text).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLayoutSettings {
    FontPtr font;
    int pixelSize = 14;
    FontStyle style = FontStyle::Normal;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;     // break lines at the box width
    bool truncate = true; // lines that do not fit the box height are dropped
    float lineSpacing = 1.0f;
    float sizeScale = 1.0f; // pixels per unit of <size=N>
    Vector2 box;            // pixels; the text's own extent when not wrapping or truncating
};

// One piece of a line in one style and colour.
struct TextRun {
    std::string text;
    FontStyle style = FontStyle::Normal;
    int pixelSize = 14;
    bool hasColor = false; // a <color> tag: this colour instead of the text's
    Color color = Color::white();
    float x = 0, top = 0; // pen position and line top, pixels from the box's top-left
    float width = 0;
};

struct TextLayoutResult {
    std::vector<TextRun> runs;
    float width = 0;  // widest line
    float height = 0; // lines times line height
    int lineCount = 0;
    bool fits = true; // every line and word fitted the box
};

TextLayoutResult LayoutText(std::string_view text, const TextLayoutSettings& settings);
// The largest pixel size in [minSize, maxSize] whose layout fits the box (minSize if none does).
int BestFitSize(std::string_view text, TextLayoutSettings settings, int minSize, int maxSize);
// Text without markup (what the player reads).
std::string StripRichText(std::string_view text);

} // namespace Engine
