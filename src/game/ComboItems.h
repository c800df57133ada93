#pragma once
// One card objective of a level: collect Count cards of kind Item.
#include <array>
#include <string_view>

namespace Belmaro {

struct ComboItems {
    // The card kinds; a card's Id is its value and its template's index in the database.
    enum class CellItems { Pizza = 0, Chips = 1, Donut = 2, HotDog = 3, Energy = 4 };

    CellItems Item = CellItems::Pizza;
    int Count = 0;

    ComboItems() = default;
    ComboItems(CellItems chosenItem, int count) : Item(chosenItem), Count(count) {}

    bool operator==(const ComboItems&) const = default;
};

using CellItems = ComboItems::CellItems;

// Number of card kinds; kinds are 0 .. CardKindCount - 1, -1 marks a power-up.
inline constexpr int CardKindCount = 5;
inline constexpr std::array<std::string_view, CardKindCount> CellItemsNames{"Pizza", "Chips", "Donut",
                                                                            "HotDog", "Energy"};

} // namespace Belmaro
