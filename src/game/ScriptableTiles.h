#pragma once
// A board layout: rows x cols tiles stored row by row, the top row first.
#include "game/ComboItems.h"
#include "game/ECell.h"

#include <string>
#include <vector>

namespace Belmaro {

struct ScriptableTiles {
    std::string Name; // the asset's name; levels of a set may share a layout by it
    int rows = 0;
    int cols = 0;
    std::vector<ECell> variables;
    std::vector<Belmaro::ComboItems> ComboItems;

    // The tiles row by row from the last stored row to the first, each row from column 0 up,
    // so the bottom row comes first. Tiles missing from `variables` are skipped.
    std::vector<ECell> GetReversedRows() const;

    // A layout of plain tiles (indices in storage order).
    static ScriptableTiles Plain(int rows, int cols, std::string name = {});

    bool operator==(const ScriptableTiles&) const = default;
};

} // namespace Belmaro
