#pragma once
// The fighters' attack clips, one function each, by attack number ("attack_0" to "attack_13").
#include "fighters/ClipMaker.h"

#include <vector>

namespace Belmaro::FighterContent {

std::vector<ClipKit::ClipMaker> AttackClipMakers();

} // namespace Belmaro::FighterContent
