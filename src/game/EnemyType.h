/*
 * Pairs the enemy kinds with their names; a name's index is its enumerator's value.
 */
#pragma once
#include <array>
#include <string_view>

namespace Belmaro {

enum class EnemyType { Normal = 0, Boss = 1, WorldBoss = 2 };

inline constexpr std::array<std::string_view, 3> EnemyTypeNames{"Normal", "Boss", "WorldBoss"};

} // namespace Belmaro
