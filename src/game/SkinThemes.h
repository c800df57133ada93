#pragma once
// An outfit: the meshes a fighter wears (mesh names, resolved against content/) and which of the
// fighter's face objects show its eyes and face.
#include <string>

namespace Belmaro {

struct SkinThemes {
    std::string skinName; // also the enemy's shown name, and how outfits and environments refer to it
    std::string torso;
    std::string head;
    std::string hands;
    std::string legs;
    int eyes = 0;
    int face = 0;

    bool operator==(const SkinThemes&) const = default;
};

} // namespace Belmaro
