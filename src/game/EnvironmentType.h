#pragma once
#include <array>
#include <string_view>

namespace Belmaro {

// How a level's environment is laid out: endless street, or with its start or end piece.
// The arena's Environment::EnvironmentType is this enumeration.
enum class EnvironmentType { Endless = 0, Start = 1, End = 2 };

inline constexpr std::array<std::string_view, 3> EnvironmentTypeNames{"Endless", "Start", "End"};

} // namespace Belmaro
