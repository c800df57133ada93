#pragma once
// The saved state of one fighter and its outfits (written to the save file in this field order).
#include "game/OutfitType.h"

#include <vector>

namespace Belmaro {

struct Fighter;

struct FighterInfo {
    struct Skin {
        bool Unlocked = false;
        int Id = 0; // the OutfitId
        bool Viewed = false;
        bool Hidden = false;
        Belmaro::OutfitType OutfitType = Belmaro::OutfitType::Normal;

        bool operator==(const Skin&) const = default;
    };

    bool Unlocked = false;
    int Id = 0; // the FighterId
    std::vector<Skin> Skins;

    // GameDatabase::Global().Fighters[Id], or nullptr when the database has no such fighter.
    const Fighter* Data() const;

    bool operator==(const FighterInfo&) const = default;
};

} // namespace Belmaro
