#pragma once
// A cell's column and row on the board; column 0 is the leftmost, row 0 the bottom row.
namespace Belmaro {

struct CellPlacement {
    int X = 0;
    int Y = 0;
    bool operator==(const CellPlacement&) const = default;
};

} // namespace Belmaro
