#pragma once
// One playable level: its board, environment, enemies and card objectives.
#include "game/ComboItems.h"
#include "game/EnemyStats.h"
#include "game/EnvironmentType.h"
#include "game/LevelType.h"
#include "game/ScriptableTiles.h"

#include <string>
#include <vector>

namespace Belmaro {

struct Level {
    std::string Name; // the asset's name, for designers and messages
    bool AccessedSequentially = true;
    ScriptableTiles CellFieldData;
    int EnvironmentId = 0;
    Belmaro::LevelType LevelType = Belmaro::LevelType::Simple;
    std::vector<EnemyStats> Enemies;
    std::vector<Belmaro::ComboItems> ComboItems;
    Belmaro::EnvironmentType EnvironmentType = Belmaro::EnvironmentType::Endless;

    // Authoring: gives the last enemy a random ExtraDamageItemID among the level's objective
    // kinds and a random ResistanceDamageItemID among the kinds 0 to 3 that are not objectives
    // (Engine::Random). A field without a candidate is left as it is, with a warning; returns
    // false then (and for a level without enemies).
    bool MakeBossVulnerable();

    bool operator==(const Level&) const = default;
};

} // namespace Belmaro
