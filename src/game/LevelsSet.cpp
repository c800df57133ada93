/*
 * Maps a level number that may grow without end onto a fixed set, by wrapping it around the levels
 * marked for sequential access. The index lookup does the work, and the level lookup adds the
 * fallbacks for a bad index.
 */
#include "game/LevelsSet.h"

#include "engine/core/Debug.h"

namespace Belmaro {

int LevelsSet::GetSequentialAccessLevelDataIndex(int levelIndex) const {
    if (levelIndex < 0) {
        Engine::Debug::LogWarning("Invalid level index <b>" + std::to_string(levelIndex) + "</b> requested");
        return -1;
    }
    // Holds positions in Levels, so the result indexes Levels directly. With sequential levels at
    // 0, 2 and 3, levelIndex 4 gives 4 % 3 = 1, which is position 2.
    std::vector<int> sequential;
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (Levels[i].AccessedSequentially) sequential.push_back(static_cast<int>(i));
    }
    // Must come before the modulo below, which would otherwise divide by zero.
    if (sequential.empty()) {
        Engine::Debug::LogWarning("LevelsSet <b>" + Name + "</b> does not have sequentially accessed levels");
        return -1;
    }
    return sequential[static_cast<size_t>(levelIndex) % sequential.size()];
}

const Level* LevelsSet::GetSequentialAccessLevelData(int levelIndex) const {
    // Checked first because the fallback below takes the front of Levels.
    if (Levels.empty()) {
        Engine::Debug::LogError("LevelsSet <b>" + Name + "</b> has 0 levels");
        return nullptr;
    }
    const int index = GetSequentialAccessLevelDataIndex(levelIndex);
    if (index == -1) {
        Engine::Debug::LogWarning("Defaulting level index to 0");
        return &Levels.front();
    }
    return &Levels[static_cast<size_t>(index)];
}

const ScriptableTiles* LevelsSet::FindTiles(const std::string& name) const {
    for (const auto& tiles : Tiles) {
        if (tiles.Name == name) return &tiles;
    }
    return nullptr;
}

} // namespace Belmaro
