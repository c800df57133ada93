#pragma once
#include <array>
#include <string_view>

namespace Belmaro {

// Boss marks a boss level for the level widget; Vault a level after which the vault opens when
// preset chest rooms are in use; Upgrade a level the map marks as an upgrade stop.
enum class LevelType { Simple = 0, Upgrade = 1, Vault = 2, Boss = 3 };

inline constexpr std::array<std::string_view, 4> LevelTypeNames{"Simple", "Upgrade", "Vault", "Boss"};

} // namespace Belmaro
