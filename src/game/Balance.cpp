/*
 * Computes the game's numbers, such as damage, health, enemy levels, coin rewards and upgrade
 * prices, from one shared Config. RetrieveConfigVariables fills Config from the remote document or
 * falls back to defaults; the formulas read it on each call, so results change as soon as it is
 * replaced. Levels below 1 count as 1. Stat and reward totals go through 64-bit helpers that stick
 * at a bound instead of wrapping, and float results are rounded or floored into int range.
 */
#include "game/Balance.h"

#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "framework/Log.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "sdk/RemoteConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace Belmaro {

OrvexGameConfig Balance::Config;

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

int AtLeastOne(int level) {
    return std::max(level, 1);
}

// Remote values can be anything, so integer results saturate instead of overflowing.
int Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, kIntMin, kIntMax));
}

int64_t Add(int64_t a, int64_t b) {
    int64_t result;
    if (__builtin_add_overflow(a, b, &result)) return b > 0 ? INT64_MAX : INT64_MIN;
    return result;
}

int64_t Multiply(int64_t a, int64_t b) {
    int64_t result;
    if (__builtin_mul_overflow(a, b, &result)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return result;
}

int FloatToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable as a float and the largest int is not, so the test is against
    // the former; converting an out-of-range float to int is undefined.
    if (value >= 2147483648.0f) return kIntMax;
    if (value < -2147483648.0f) return kIntMin;
    return static_cast<int>(value);
}

// To nearest, exact halves to the even neighbour, independent of the FPU rounding mode.
int RoundToInt(float value) {
    float rounded = std::round(value);
    // std::round takes halves away from zero, so they are redone at half scale: 2.5 becomes 2 *
    // round(1.25) = 2, and 3.5 becomes 2 * round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5f) rounded = 2.0f * std::round(value * 0.5f);
    return FloatToInt(rounded);
}

int FloorToInt(float value) {
    return FloatToInt(std::floor(value));
}

// X(1) = base, X(L) = X(L-1) + step * (L-1), that is base + step * L(L-1)/2.
int Arithmetic(int base, int step, int level) {
    const int64_t l = AtLeastOne(level);
    // Base 10, step 5, level 4 gives 10 + 5 * 6 = 40. Even for the largest int level, l * (l - 1)
    // stays below 2^62 and fits.
    return Saturate(Add(base, Multiply(step, l * (l - 1) / 2)));
}

bool IsBoss(EnemyType type) {
    return type == EnemyType::Boss || type == EnemyType::WorldBoss;
}

// L^1.9 in single precision, as a float power of the float exponent.
float Power19(int level) {
    return static_cast<float>(std::pow(static_cast<double>(AtLeastOne(level)), static_cast<double>(1.9f)));
}

} // namespace

void Balance::RetrieveConfigVariables() {
    RetrieveConfigVariables(OrvexSdk::RemoteConfig::Document());
}

void Balance::RetrieveConfigVariables(const nlohmann::json& document) {
    const nlohmann::json* settings = nullptr;
    if (document.is_object()) {
        if (const auto it = document.find("game_settings"); it != document.end()) settings = &*it;
    } else if (!document.is_null() && !document.is_discarded()) {
        Engine::Debug::LogWarning(std::string("Remote config document expects object, got ") +
                                  document.type_name() + ". Reverting to default value");
    }
    // The whole Config is replaced, not merged: a missing game_settings entry or an unusable
    // document restores the defaults.
    Config = settings ? OrvexGameConfig::FromJson(*settings) : OrvexGameConfig{};
    // Must come after the assignment, as it reads the new OldSystemEnabled.
    GameDatabase::Global().SelectActiveLevelsSet(Config.OldSystemEnabled == 1);

    if (!Config.LevelOverrides.empty()) {
        std::string overrides;
        for (const LevelOverride& entry : Config.LevelOverrides) {
            if (!overrides.empty()) overrides += ", ";
            overrides += entry.ToString();
        }
        SystemLog::Log::Message("Overriden levels set: <color=#00FF00>" + overrides + "</color>");
    }

    const Engine::DateTime now = Engine::DateTime::Now();
    const double secondsPassed = (now - Game::LastTimeActive).TotalSeconds();
    char passed[32];
    const auto written = std::to_chars(passed, passed + sizeof passed, secondsPassed);
    SystemLog::Log::Message("Current Orvex Time is: " + now.ToString() +
                            " Time passed : " + std::string(passed, written.ptr) + " s");
}

// Adds round(step * k) to the base for each k from 1 to level - 1. Base 10, step 0.5, level 6
// gives growths 0, 1, 2, 2, 2 and so 17; the last three form one run, added as 2 * 3. A boss
// multiplies the finished total: 1.5 * 17 = 25.5 rounds to 26.
int Balance::EnemyDamagePower(int enemyLevel, EnemyType enemyType) {
    const int l = AtLeastOne(enemyLevel);
    const float step = Config.EnemyDamageIncrimentMultiplier;
    const auto increment = [step](int k) { return RoundToInt(step * static_cast<float>(k)); };
    // Each level's growth is rounded on its own, so there is no closed form. The rounded growth
    // is monotonic in the level, so equal growths come in runs that are summed at once; any
    // level, however large, then costs at most some hundred thousand steps.
    int damage = Config.BaseEnemyDamage;
    int k = 1;
    while (k < l) {
        // Pinned at the bound the growth pushes towards: later levels cannot leave it.
        if ((damage == kIntMax && step > 0.0f) || (damage == kIntMin && step < 0.0f)) break;
        const int growth = increment(k);
        // Gallop to the end of the run: double the stride while it holds, then halve it.
        int64_t last = k;
        bool widening = true;
        for (int64_t stride = 1; stride > 0;) {
            const int64_t probe = last + stride;
            // The bound is tested first, so the cast to int stays in range; one probe vouches for
            // everything between because growth is monotonic.
            if (probe < l && increment(static_cast<int>(probe)) == growth) {
                last = probe;
                if (widening) stride *= 2;
            } else {
                widening = false;
                stride /= 2;
            }
        }
        damage = Saturate(Add(damage, Multiply(growth, last - k + 1)));
        k = static_cast<int>(last + 1);
    }
    if (!IsBoss(enemyType)) return damage;
    return RoundToInt(Config.BossDamageMultiplier * static_cast<float>(damage));
}

int Balance::EnemyHealth(int enemyLevel, EnemyType enemyType) {
    const int health = Arithmetic(Config.BaseEnemyHealth, Config.EnemyHealthMultiplier, enemyLevel);
    if (!IsBoss(enemyType)) return health;
    return RoundToInt(Config.BossHealthMultiplier * static_cast<float>(health));
}

int Balance::EnemyComboCount(int, EnemyType) {
    return EnemyComboCountAt(Game::AdaptiveFailureCount);
}

int Balance::EnemyComboCountAt(int adaptiveFailureCount) {
    const int minimum = Config.MinimumEnemyCombo;
    const int maximum = Config.MaximumEnemyCombo;
    // The upper bound is passed as one past the maximum, except at the int limit, where adding 1
    // would overflow.
    int count = Engine::Random::Range(minimum, maximum == kIntMax ? maximum : maximum + 1);
    // From three failures on, the drawn count drops by one but not below 1: with a range of 1 to
    // 3, a draw of 3 gives 2 and a draw of 1 stays 1.
    if (adaptiveFailureCount >= 3) {
        count = count == kIntMin ? count : count - 1;
        if (count < 1) {
            count = 1;
        } else if (count > maximum) {
            count = maximum;
        }
    }
    return count;
}

int Balance::EnemyLevel(int currentLevel, int currentEnemy) {
    const int l = AtLeastOne(currentLevel);
    int level;
    // Level 10 puts the first four enemies at 7, 8, 9 and 10 under this formula and at 8, 8, 9 and
    // 10 under the other. Each division truncates by itself: at level 7 the first enemy gets 3 + 1
    // = 4.
    if (Config.UseOldEnemyGrowthFormula == 1) {
        switch (currentEnemy) {
        case 0:
            level = l / 2 + l / 4;
            break;
        case 1:
            level = l / 2 + l / 3;
            break;
        case 2:
            level = l / 2 + l / 2 - l / 8;
            break;
        default:
            level = l;
            break;
        }
    } else {
        const float lf = static_cast<float>(l);
        switch (currentEnemy) {
        case 0:
            level = FloorToInt(lf * 0.8f);
            break;
        case 1:
            level = FloorToInt(lf * 0.85f);
            break;
        case 2:
            level = FloorToInt(lf * 0.95f);
            break;
        default:
            level = l;
            break;
        }
    }
    // Low levels need this: at level 1 both formulas give 0 for the first enemy.
    return AtLeastOne(level);
}

int Balance::EnemyCoinReward(int enemyLevel, EnemyType enemyType) {
    int factor = 1;
    if (enemyType == EnemyType::Boss) factor = Config.EnemyCoinBossMultiplier;
    if (enemyType == EnemyType::WorldBoss) factor = Config.EnemyCoinWorldBossMultiplier;
    return Saturate(Multiply(Multiply(factor, AtLeastOne(enemyLevel)), Config.EnemyDefeatRewardCoins));
}

int Balance::EnemyCoinRewardMajorDamage(int enemyLevel, EnemyType enemyType) {
    const float reward = static_cast<float>(EnemyCoinReward(enemyLevel, enemyType));
    return RoundToInt(Config.EnemyMajorDamageCoinMultiplier * reward);
}

int Balance::EnemyCoinRewardOverkill(int enemyLevel, EnemyType enemyType) {
    const float reward = static_cast<float>(EnemyCoinReward(enemyLevel, enemyType));
    return std::max(RoundToInt(reward * Config.EnemyOverKillRewardMultiplier), 1);
}

int Balance::LevelCompleteBonus(int currentLevel, int enemyCount) {
    // Enemies from index 3 on all have the level's own level, so they are counted at once.
    int64_t sum = 0;
    for (int e = 0; e < std::min(enemyCount, 3); ++e) {
        sum = Add(sum, EnemyCoinReward(EnemyLevel(currentLevel, e), EnemyType::Normal));
    }
    if (enemyCount > 3) {
        // With EnemyLevel giving 8, 8, 9, 10, 10 for five enemies and 5 coins per level, the sum
        // is 40 + 40 + 45 + 2 * 50 = 225; a multiplier of 0.5 then floors 112.5 to 112.
        const int last = EnemyCoinReward(EnemyLevel(currentLevel, 3), EnemyType::Normal);
        sum = Add(sum, Multiply(last, enemyCount - 3));
    }
    return FloorToInt(Config.LevelCompleteBonusMultiplier * static_cast<float>(Saturate(sum)));
}

int Balance::PlayerDamagePower(int damageLevel) {
    return Arithmetic(Config.BasePlayerDamage, 1, damageLevel);
}

int Balance::PlayerHealth(int healthLevel) {
    return Arithmetic(Config.BasePlayerHealth, Config.PlayerHealthMultiplier, healthLevel);
}

int Balance::CalculateCombatPower(int damage, int health) {
    // Both arguments are upgrade levels, which are turned into health and damage points here.
    return Saturate(Add(Multiply(PlayerHealth(health), Config.CPHealthMultiplier),
                        Multiply(PlayerDamagePower(damage), Config.CPDamageMultiplier)));
}

int Balance::IdleCoinsPerHour(int coinGeneratorLevel) {
    return Arithmetic(Config.BaseCoinGeneratorValue, Config.CoinGeneratorMultiplier, coinGeneratorLevel);
}

int Balance::NextPlayerHealthUpgradeCost(int healthLevel) {
    // Level 1 costs the base price; level 2 costs about 3.73 times that, so 100 becomes 373.
    return RoundToInt(Power19(healthLevel) * static_cast<float>(Config.BasePlayerHealthCost));
}

int Balance::NextPlayerDamageUpgradeCost(int damageLevel) {
    return RoundToInt(Power19(damageLevel) * static_cast<float>(Config.BasePlayerDamageCost));
}

int Balance::NextPlayerCoinUpgradeCost(int coinGeneratorLevel) {
    // Priced at eight hours of idle income at the given level.
    return Saturate(Multiply(8, IdleCoinsPerHour(coinGeneratorLevel)));
}

} // namespace Belmaro
