/*
 * Builds plain board layouts and lists a layout's tiles with the rows in reverse order.
 */
#include "game/ScriptableTiles.h"

namespace Belmaro {

std::vector<ECell> ScriptableTiles::GetReversedRows() const {
    std::vector<ECell> result;
    if (rows <= 0 || cols <= 0) return result;
    result.reserve(variables.size());
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            // With 2 rows and 3 columns the indices come out as 3, 4, 5, 0, 1, 2. If just four
            // tiles are stored, 4 and 5 are skipped and the result is shorter, so a position in it
            // no longer gives the row.
            const size_t i = static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
            if (i < variables.size()) result.push_back(variables[i]);
        }
    }
    return result;
}

ScriptableTiles ScriptableTiles::Plain(int rows, int cols, std::string name) {
    ScriptableTiles tiles;
    tiles.Name = std::move(name);
    // Negative sizes become 0, which gives an empty layout.
    tiles.rows = rows > 0 ? rows : 0;
    tiles.cols = cols > 0 ? cols : 0;
    tiles.variables.reserve(static_cast<size_t>(tiles.rows) * static_cast<size_t>(tiles.cols));
    for (int i = 0; i < tiles.rows * tiles.cols; ++i)
        tiles.variables.emplace_back(i, 0, TileVariationPlain, 1);
    return tiles;
}

} // namespace Belmaro
