#pragma once
// An ordered set of levels. Every level lookup of the game goes through the sequential access:
// play cycles through the levels marked AccessedSequentially.
#include "game/Level.h"
#include "game/ScriptableTiles.h"

#include <string>
#include <vector>

namespace Belmaro {

struct LevelsSet {
    std::string Name = "Untitled";
    std::vector<Level> Levels;
    std::vector<ScriptableTiles> Tiles; // shared board layouts, by name; not read by the game

    // Index into Levels of the levelIndex-th sequential level (cycling), or -1 with a warning
    // when levelIndex is negative or no level is sequential.
    int GetSequentialAccessLevelDataIndex(int levelIndex) const;
    // That level; the first level (with a warning) when the index is -1; nullptr (with an
    // error) when the set has no levels. The pointer lives as long as the set is unchanged.
    const Level* GetSequentialAccessLevelData(int levelIndex) const;

    // The layout in Tiles with this name, or nullptr.
    const ScriptableTiles* FindTiles(const std::string& name) const;

    bool operator==(const LevelsSet&) const = default;
};

} // namespace Belmaro
