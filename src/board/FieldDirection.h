#pragma once
// The eight neighbour directions of a board cell, counter-clockwise from the right.
// X grows to the right, Y upward; row 0 is the bottom row.
#include <array>

namespace Belmaro {

enum class FieldDirection {
    Right = 0,
    RightUp = 1,
    Up = 2,
    LeftUp = 3,
    Left = 4,
    LeftDown = 5,
    Down = 6,
    RightDown = 7
};

inline constexpr int FieldDirectionCount = 8;
// Grid offsets indexed by the direction value.
inline constexpr std::array<int, FieldDirectionCount> FieldDirectionDX{1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr std::array<int, FieldDirectionCount> FieldDirectionDY{0, 1, 1, 1, 0, -1, -1, -1};

} // namespace Belmaro
