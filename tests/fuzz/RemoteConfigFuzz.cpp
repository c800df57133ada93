// Any bytes as the remote configuration document, taken the way the game takes it (the SDK reads
// the text, Balance reads the SDK's document): reading it never crashes or throws, the record read
// writes a document that reads back the same record, and every formula copes with the values.
#include "engine/core/Debug.h"
#include "game/Balance.h"
#include "game/GameDatabase.h"
#include "sdk/RemoteConfig.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

using Belmaro::Balance;
using Belmaro::EnemyType;
using Belmaro::OrvexGameConfig;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Engine::Debug::SetConsoleMode(Engine::Debug::ConsoleMode::Off);
        // An empty database: the fuzzer exercises the document, not the data folder.
        Belmaro::GameDatabase::SetGlobal(Belmaro::GameDatabase{});
        return true;
    }();
    (void)ready;

    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool taken = OrvexSdk::RemoteConfig::LoadText(text, "fuzz input");
    if (taken != OrvexSdk::RemoteConfig::HasDocument()) __builtin_trap();
    OrvexSdk::RemoteConfig::Timestamp();
    Balance::RetrieveConfigVariables();

    const OrvexGameConfig again = OrvexGameConfig::FromJson(nlohmann::json(Balance::Config.ToJson()));
    if (!(again == Balance::Config)) __builtin_trap();

    constexpr int kLevels[] = {std::numeric_limits<int>::min(), 0, 1, 2, 9, 1000,
                               std::numeric_limits<int>::max()};
    constexpr EnemyType kTypes[] = {EnemyType::Normal, EnemyType::Boss, EnemyType::WorldBoss};
    for (int level : kLevels) {
        for (EnemyType type : kTypes) {
            // The damage recursion is the slow one at the largest level; one type covers it there.
            if (level != std::numeric_limits<int>::max() || type == EnemyType::Normal) {
                Balance::EnemyDamagePower(level, type);
            }
            Balance::EnemyHealth(level, type);
            Balance::EnemyCoinReward(level, type);
            Balance::EnemyCoinRewardMajorDamage(level, type);
            if (Balance::EnemyCoinRewardOverkill(level, type) < 1) __builtin_trap();
        }
        for (int enemy = -1; enemy < 5; ++enemy) {
            if (Balance::EnemyLevel(level, enemy) < 1) __builtin_trap();
        }
        Balance::LevelCompleteBonus(level, level);
        Balance::PlayerDamagePower(level);
        Balance::PlayerHealth(level);
        Balance::CalculateCombatPower(level, level);
        Balance::IdleCoinsPerHour(level);
        Balance::NextPlayerHealthUpgradeCost(level);
        Balance::NextPlayerDamageUpgradeCost(level);
        Balance::NextPlayerCoinUpgradeCost(level);
        Balance::Config.GetLevelOverrideIndex(level);
    }
    for (int adaptive : {0, 3})
        Balance::EnemyComboCountAt(adaptive);
    return 0;
}
