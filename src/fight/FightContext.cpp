/*
 * Answers the fight's questions about the current enemy by looking up the main manager on each
 * call, so nothing is cached and a missing manager is tolerated.
 */
#include "fight/FightContext.h"

#include "flow/MainManager.h"

namespace Belmaro {

const EnemyStats* FightContext::CurrentEnemyStats() {
    const MainManager* main = MainManager::Inst.get();
    return main ? main->CurrentEnemyStats() : nullptr;
}

EnemyType FightContext::CurrentEnemyType() {
    const EnemyStats* stats = CurrentEnemyStats();
    return stats ? stats->EnemyType : EnemyType::Normal;
}

// With no enemy both this and VulnerableTo are false, so an item has neutral effect.
bool FightContext::ImmuneTo(int itemType) {
    const EnemyStats* stats = CurrentEnemyStats();
    return stats && stats->ImmuneTo(itemType);
}

bool FightContext::VulnerableTo(int itemType) {
    const EnemyStats* stats = CurrentEnemyStats();
    return stats && stats->VulnerableTo(itemType);
}

void FightContext::EnableInteraction(bool doEnable) {
    if (MainManager* main = MainManager::Inst.get()) main->EnableInteraction(doEnable);
}

} // namespace Belmaro
