#pragma once
// One enemy of a level. Bosses and world bosses take double damage from one card kind and
// half from another; normal enemies neither.
#include "game/EnemyType.h"

#include <string>

namespace Belmaro {

struct EnemyStats {
    std::string Name = "New Enemy";
    Belmaro::EnemyType EnemyType = Belmaro::EnemyType::Normal;
    int ExtraDamageItemID = 0;
    int ResistanceDamageItemID = 0;

    bool VulnerableTo(int itemType) const {
        return EnemyType != Belmaro::EnemyType::Normal && itemType == ExtraDamageItemID;
    }
    bool ImmuneTo(int itemType) const {
        return EnemyType != Belmaro::EnemyType::Normal && itemType == ResistanceDamageItemID;
    }

    bool operator==(const EnemyStats&) const = default;
};

} // namespace Belmaro
