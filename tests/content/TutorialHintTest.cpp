// The hint paths of the first levels draw real chains on those levels' designed boards: designed
// cards of one kind, each next to the one before (diagonals count), none twice, at least a chain.
#include "main/TutorialHint.h"
#include "engine/core/Resources.h"
#include "game/Balance.h"
#include "game/GameDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace Belmaro;

namespace {

// Uses each hint's position in the list as the index of its level and looks its coordinates up in
// that level's tile list. ASSERT checks guard what later lines depend on, such as a non-null level
// or an index inside the list, and end the test. EXPECT checks report a bad card and let the walk
// go on. The resource roots and the database are shared static state, set up before the walk and
// released after it.
TEST(TutorialHintTest, EveryPathIsAChainOfItsLevelsDesignedCards) {
    Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
    Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
    GameDatabase db = GameDatabase::Load();
    db.SelectActiveLevelsSet(false);
    const auto& hints = MainContent::FirstLevelsHints();
    int paths = 0;
    for (size_t level = 0; level < hints.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const Level* data = db.ActiveLevelsSet.GetSequentialAccessLevelData(static_cast<int>(level));
        ASSERT_NE(data, nullptr);
        const ScriptableTiles& tiles = data->CellFieldData;
        for (const Steps& step : hints[level].Steps) {
            ++paths;
            const auto& path = step.Coordinates;
            ASSERT_GE(static_cast<int>(path.size()), 3) << "too short to light a chain";
            std::set<std::pair<int, int>> seen;
            int kind = -1;
            for (size_t i = 0; i < path.size(); ++i) {
                const Coordinates c = path[i];
                ASSERT_TRUE(c.x >= 0 && c.x < tiles.cols && c.y >= 0 && c.y < tiles.rows)
                    << c.x << "," << c.y;
                // Stored top row first; the board counts rows from the bottom.
                const size_t index = static_cast<size_t>((tiles.rows - 1 - c.y) * tiles.cols + c.x);
                // With 6 columns and 5 rows, x 2 and y 0 give (5 - 1 - 0) * 6 + 2 = 26, so the
                // list must hold at least 27 tiles.
                ASSERT_LT(index, tiles.variables.size());
                const ECell& tile = tiles.variables[index];
                EXPECT_NE(tile.type, 0) << "no designed card at " << c.x << "," << c.y;
                if (kind < 0) kind = tile.variation;
                EXPECT_EQ(tile.variation, kind) << "at " << c.x << "," << c.y;
                // insert reports false for a coordinate already in the set. The neighbour check
                // below would let a repeated card pass, since its distance is 0.
                EXPECT_TRUE(seen.insert({c.x, c.y}).second) << "twice " << c.x << "," << c.y;
                if (i > 0) {
                    const int dx = std::abs(c.x - path[i - 1].x), dy = std::abs(c.y - path[i - 1].y);
                    EXPECT_TRUE(dx <= 1 && dy <= 1) << "not next to the card before: " << c.x << "," << c.y;
                }
            }
        }
    }
    // With no hints at all the loops would check nothing and pass, so a minimum number of paths is
    // required.
    EXPECT_GE(paths, 3);
    GameDatabase::Release();
    Engine::Resources::SetDataRoot({});
    Engine::Resources::SetContentRoot({});
}

} // namespace
