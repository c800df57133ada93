#pragma once
// What the fight reads from the main scene: the enemy being fought. Without a main scene manager
// (a development scene) there is no current enemy and fighters fight as against a normal one.
#include "game/EnemyStats.h"
#include "game/EnemyType.h"

namespace Belmaro {

struct FightContext {
    // The main scene manager's current enemy; none without a main scene manager.
    static const EnemyStats* CurrentEnemyStats();
    // The current enemy's type; Normal when there is none.
    static EnemyType CurrentEnemyType();
    static bool ImmuneTo(int itemType);
    static bool VulnerableTo(int itemType);
    // The main scene manager's switch of the board's interactivity (nothing without one).
    static void EnableInteraction(bool doEnable);
};

} // namespace Belmaro
