#pragma once
// The balance record in force and every statistic, cost and reward formula.
// Levels start at 1: a level argument below 1 counts as 1. Float steps are single
// precision; "rounded" is to nearest with halves to even; results saturate at the int range.
#include "game/EnemyType.h"
#include "game/OrvexGameConfig.h"

#include <nlohmann/json_fwd.hpp>

namespace Belmaro {

class Balance {
public:
    // The defaults until RetrieveConfigVariables runs at start; not refreshed later in the run.
    static OrvexGameConfig Config;

    // Takes the publisher SDK's configuration document.
    static void RetrieveConfigVariables();
    // Takes the given configuration document ({"game_settings": {...}, "timestamp": N}).
    // Anything that is not such a document leaves the defaults in force.
    static void RetrieveConfigVariables(const nlohmann::json& document);

    static int EnemyDamagePower(int enemyLevel, EnemyType enemyType);
    static int EnemyHealth(int enemyLevel, EnemyType enemyType);
    // Hits in an enemy combo, one fewer once Game::AdaptiveFailureCount reaches 3.
    static int EnemyComboCount(int currentEnemy, EnemyType enemyType);
    // The same roll for an explicit adaptive level.
    static int EnemyComboCountAt(int adaptiveFailureCount);
    static int EnemyLevel(int currentLevel, int currentEnemy);

    static int EnemyCoinReward(int enemyLevel, EnemyType enemyType);
    static int EnemyCoinRewardMajorDamage(int enemyLevel, EnemyType enemyType);
    static int EnemyCoinRewardOverkill(int enemyLevel, EnemyType enemyType);
    static int LevelCompleteBonus(int currentLevel, int enemyCount);

    static int PlayerDamagePower(int damageLevel);
    static int PlayerHealth(int healthLevel);
    // The arguments are upgrade levels.
    static int CalculateCombatPower(int damage, int health);
    static int IdleCoinsPerHour(int coinGeneratorLevel);

    static int NextPlayerHealthUpgradeCost(int healthLevel);
    static int NextPlayerDamageUpgradeCost(int damageLevel);
    static int NextPlayerCoinUpgradeCost(int coinGeneratorLevel);
};

} // namespace Belmaro
