#pragma once
// Every tunable number of the game. The built-in defaults below hold until the
// remote configuration's "game_settings" object replaces them at start.
#include "game/LevelOverride.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Belmaro {

struct OrvexGameConfig {
    using LevelOverride = Belmaro::LevelOverride;

    int BaseEnemyDamage = 5;
    float EnemyDamageIncrimentMultiplier = 0.5f;
    float EnemyOverKillRewardMultiplier = 0.05f;
    int EnemyDefeatRewardCoins = 10;
    int BaseEnemyHealth = 45;
    int EnemyHealthMultiplier = 5;
    float EnemyMajorDamageCoinMultiplier = 0.5f;
    int MinimumEnemyCombo = 2;
    int MaximumEnemyCombo = 4;
    int EnemyLevelAddition = 0;
    int EnemyCoinBossMultiplier = 2;
    int EnemyCoinWorldBossMultiplier = 4;
    float BossDamageMultiplier = 1.05f;
    float BossHealthMultiplier = 3.0f;
    int BossMaximumCombo = 3;
    int BasePlayerDamage = 10;
    int BasePlayerHealth = 100;
    int PlayerHealthMultiplier = 5;
    int BasePlayerDamageCost = 15;
    int BasePlayerHealthCost = 10;
    int BasePlayerGeneratorCost = 5;
    int BasePlayerBlockChance = 5;
    float BasePlayerBlockPercent = 0.5f;
    float AdaptiveCriticalChance = 8.0f;
    float AdaptiveBlockChance = 8.0f;
    int MaximumAdaptiveLevel = 5;
    int RewardMultiplyLevelComplete = 3;
    int RewardMultiplyCoinGenerator = 5;
    float LevelCompleteBonusMultiplier = 1.5f;
    int CriticalDamageMultiplier = 2;
    int CPHealthMultiplier = 1;
    int CPDamageMultiplier = 5;
    int BaseCoinGeneratorValue = 25;
    int CoinGeneratorMultiplier = 5;
    int MajorDamageMultiplier = 3;
    float HealthUpOnEnemyWon = 0.25f;
    int UseOldEnemyGrowthFormula = 1;
    int StopUsingPremadeFieldValues = 20;
    int InterstitialShowLevel = 2;
    int UseOrvexTimestamp = 1;
    int WaitBeforeGeneratingCoins = 1800;
    int EnableDebug = 0;
    int CharacterEyes = 0;
    int InterstitialsMiddleLevel = 0;
    float BaseLevelSkinProgress = 0.25f;
    int ObjectiveCardsInField = 0;
    int TracingFinisherPowerups = 1;
    float BaseLevelOutfitProgress = 0.25f;
    float ShowRateAfterLevel = 5.0f;
    std::string BeginngingJsonLevels;
    int OldSystemEnabled = 0;
    std::vector<LevelOverride> LevelOverrides;
    int LowFinisherChainCount = 4;
    int MedFinisherChainCount = 6;
    int HighFinisherChainCount = 8;
    int LowFinisherMultiplier = 2;
    int MedFinisherMultiplier = 4;
    int HighFinisherMultiplier = 6;
    int ChanceToReceiveShardInChest = 20;
    int GrantedVaultKeys = 3;
    int VaultKeyEnemyInterval = 2;
    int FoodLimiter = 8;
    int UsePresetChestRooms = 1;

    // OverrideLevelId of the first override for levelId; -1 when there is none.
    int GetLevelOverrideIndex(int levelId) const;

    // Reads a "game_settings" object. A missing key keeps its default; a key of the
    // wrong type, a non-finite number or an invalid level override is skipped with a
    // warning that names it. Any value at all is accepted without throwing.
    static OrvexGameConfig FromJson(const nlohmann::json& gameSettings);

    // The record as a "game_settings" object, keys in declaration order.
    nlohmann::ordered_json ToJson() const;

    // The keys of the record in declaration order.
    static const std::vector<std::string>& Keys();
    // Unknown keys warned about one by one; the rest are counted in one line.
    static constexpr std::size_t UnknownKeysNamed = 5;

    bool operator==(const OrvexGameConfig&) const = default;
};

} // namespace Belmaro
