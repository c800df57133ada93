/*
 * For a fighter that is not the player's, swaps drawing order and tint within each complete pair;
 * IsPlayerCharacter must be set before Start.
 */
#include "fighters/FighterDepth.h"

#include "fight/Character.h"

namespace Belmaro::FighterContent {

void FighterDepth::Start() {
    if (!Owner || Owner->IsPlayerCharacter) return;
    for (auto& [front, back] : Pairs) {
        if (!front || !back) continue;
        std::swap(front->sortingOrder, back->sortingOrder);
        std::swap(front->color, back->color);
    }
}

} // namespace Belmaro::FighterContent
