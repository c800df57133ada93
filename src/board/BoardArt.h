#pragma once
// Pictures the board names by the game database's sprite names ("cards/pizza",
// "env/desert/board_block"). A name is looked for in content/art/ and then in the board's own
// folder, content/art/board/; a replacement keeps the pivot, scale and borders of the sprite
// it replaces, so environment art drops into the slots the templates laid out.
#include "engine/render/Sprite.h"

#include <string>
#include <string_view>

namespace Belmaro {

class BoardArt {
public:
    // The art path (relative to content/art/) of a sprite name, or empty (reported once).
    static std::string Resolve(std::string_view spriteName);
    // The same look-up without reporting or remembering (the start-up check of the database).
    static std::string Find(std::string_view spriteName);
    // The sprite of a name, shaped like `like` when given; null for an empty or unknown name.
    static Engine::SpritePtr Load(std::string_view spriteName, const Engine::SpritePtr& like = nullptr);
    // The picture of `sprite` shaped like `like` (pivot, scale, borders); `sprite` itself when
    // either is missing or the shapes already agree.
    static Engine::SpritePtr Shaped(const Engine::SpritePtr& sprite, const Engine::SpritePtr& like);
};

} // namespace Belmaro
