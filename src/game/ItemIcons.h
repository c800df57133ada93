#pragma once
// Icon and shadow of an item (sprite names); not read by the game.
#include <string>

namespace Belmaro {

struct ItemIcons {
    std::string Icon;
    std::string IconShadow;

    bool operator==(const ItemIcons&) const = default;
};

} // namespace Belmaro
