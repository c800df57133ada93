#pragma once
// One fighter of the roster with its outfits, finishers and screen placement.
#include "game/FighterInfo.h"
#include "game/FighterSkin.h"

#include <string>
#include <vector>

namespace Belmaro {

struct Fighter {
    int FighterId = 0; // equal to its index in GameDatabase::Fighters
    std::string FighterName = "Untitled Fighter";
    bool IsUnlocked = false;
    std::vector<FighterSkin> FighterVisuals; // index 0 is the default outfit
    std::vector<int> FighterFinishers;       // indices into GameDatabase::CharacterAnimations
    float XPositionOffset = 0.0f;
    float ScaleOffset = 0.0f;
    float VaultXPositionOffset = 0.0f;
    float VaultScaleOffset = 0.0f;

    // Unlocked = IsUnlocked, Id = FighterId, no skins.
    explicit operator FighterInfo() const { return FighterInfo{IsUnlocked, FighterId, {}}; }

    bool operator==(const Fighter&) const = default;
};

} // namespace Belmaro
