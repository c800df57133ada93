#pragma once
// Draws a sprite as a flat quad in the world, projected by the camera (so perspective cameras
// give real parallax), tinted, flipped, simple or nine-sliced.
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Sliced: the drawn size in local units; zero uses the sprite's own size.
    Vector2 size;

    // The drawn rectangle in local units (flips not applied).
    Rect LocalBounds() const;
    void Draw(RenderContext& context) override;

private:
    HeldPicture picture_;
};

} // namespace Engine
