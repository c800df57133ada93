#pragma once
// A UI label: TrueType text laid out in the rect (alignment, wrapping, truncation, best fit,
// rich text), tinted by its colour, with Shadow and Outline effects from its object.
#include "engine/render/RenderContext.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UIGraphic.h"

#include <string>

namespace Engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public UIGraphic {
public:
    std::string text;
    FontPtr font; // null: Font::Default()
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The size the text needs on one line per paragraph, and its height at the rect's width (canvas units).
    float preferredWidth() const;
    float preferredHeight() const;
    // The font size actually used in the last draw (best fit changes it).
    int fontSizeUsed() const { return usedSize_; }

    void Draw(UIDrawContext& context) override;

private:
    TextLayoutSettings Settings(float pixelsPerUnit, int pixelSize) const;
    const TextLayoutResult& CachedLayout(float pixelsPerUnit, bool settled);
    void DrawCopy(UIDrawContext& ctx, const TextLayoutResult& lay, float k, Vector2 offset,
                  const Color* replace, float alpha);

    TextureSizeTracker sizes_;
    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        int px = -1;
        int minPx = 0, maxPx = 0;
        Vector2 box;
        FontStyle style = FontStyle::Normal;
        float lineSpacing = 1;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool rich = true, wrap = true, truncate = true, bestFit = false;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey key_;
    TextLayoutResult layout_;
    float layoutScale_ = 1; // layout pixels per local unit
    int usedSize_ = 0;
};

} // namespace Engine
