#pragma once
// One tile of a board layout. type 0 is a cell without a designed card, whose variation says
// what it is (0 plain, 1 blocking, 2 breakable, 3 hole); any other type holds a designed card
// of kind `variation`.
namespace Belmaro {

struct ECell {
    int index = 0;
    int type = 0;
    int variation = 0;
    int Health = 1;

    ECell() = default;
    ECell(int index_, int type_, int variation_, int health)
        : index(index_), type(type_), variation(variation_), Health(health) {}

    bool operator==(const ECell&) const = default;
};

// The variations of a tile of type 0.
inline constexpr int TileVariationPlain = 0;
inline constexpr int TileVariationBlocking = 1;
inline constexpr int TileVariationBreakable = 2;
inline constexpr int TileVariationHole = 3;

} // namespace Belmaro
