#pragma once
#include <array>
#include <string_view>

namespace Belmaro {

// Normal outfits are owned when unlocked; special ones are always available.
enum class OutfitType { Normal = 0, Special = 1 };

inline constexpr std::array<std::string_view, 2> OutfitTypeNames{"Normal", "Special"};

} // namespace Belmaro
