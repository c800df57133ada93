#pragma once
// One outfit of a fighter. The unlock flags are the defaults for a new save.
#include "game/OutfitType.h"

#include <string>

namespace Belmaro {

struct FighterSkin {
    int OutfitId = 0; // lasting identity in saves, unique within the fighter
    std::string SkinName = "Untitled Skin";
    bool IsUnlocked = false;
    bool IsViewed = false;
    bool IsHidden = false;
    int Price = 1500;
    Belmaro::OutfitType OutfitType = Belmaro::OutfitType::Normal;
    std::string SpriteUnlocked; // sprite names
    std::string SpriteLocked;
    std::string TheSkin; // skinName of an entry of GameDatabase::Skins

    bool operator==(const FighterSkin&) const = default;
};

} // namespace Belmaro
