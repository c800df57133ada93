#pragma once
// Text in the world (counts and captions on the board and in the arena), drawn by the camera
// like a sprite. Its em size in local units is characterSize * fontSize / 10 (fontSize 0
// counts as 13), so fontSize 10 at characterSize 1 makes letters one unit tall.
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

#include <string>

namespace Engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    std::string text;
    FontPtr font; // null: Font::Default()
    int fontSize = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    Color color = Color::white();

    // Size of the laid-out text in local units.
    Vector2 LocalSize() const;
    void Draw(RenderContext& context) override;

private:
    float EmUnits() const;
    TextLayoutResult Layout(int pixelSize) const;
    const TextLayoutResult& CachedLayout(int pixelSize);
    TextureSizeTracker sizes_;
    // The last layout and what it was made from; text rarely changes between frames.
    struct LayoutKey {
        std::string text;
        int px = -1;
        const Font* font = nullptr;
        FontStyle style = FontStyle::Normal;
        bool richText = true;
        float lineSpacing = 1;
        TextAlignment alignment = TextAlignment::Left;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey layoutKey_;
    TextLayoutResult layout_;
};

} // namespace Engine
