/*
 * Checks the balance formulas against numbers worked out by hand, against a slow reference loop,
 * and at the ends of the int range. The formulas take their tuning from the process-wide
 * Balance::Config, so the fixture puts the defaults in place before a test and the previous
 * configuration back after it, which leaves a test free to overwrite fields. One table of examples
 * serves two tests, first level by level and then with levels below one. Enemy combo counts are
 * random, so those tests seed the engine's generator and compare the set of values seen over many
 * draws.
 */
#include "game/Balance.h"

#include "engine/core/Random.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

using Belmaro::Balance;
using Belmaro::EnemyType;
using Belmaro::Game;
using Belmaro::OrvexGameConfig;

// The limits serve twice: as the harshest arguments and as the values a result is expected to stop
// at.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

class BalanceTest : public ::testing::Test {
protected:
    // The copy has to be taken before the defaults go in; the other way round, TearDown would put
    // back the defaults instead of what was configured before the test.
    void SetUp() override {
        saved_ = Balance::Config;
        Balance::Config = OrvexGameConfig{};
    }
    // GoogleTest runs this after a failed assertion too, so a configuration edited halfway through
    // a test does not reach the next one.
    void TearDown() override { Balance::Config = saved_; }

private:
    OrvexGameConfig saved_;
};

// One formula of the level alone, with its expected results. FromLevel1[i] belongs to level i + 1,
// and the lists may differ in length, since the loops go by each list's own size.
struct LevelCase {
    const char* Name;
    std::function<int(int)> Formula;
    std::vector<int> FromLevel1;
};

// Every worked example with the defaults, level 1 first.
const std::vector<LevelCase>& DefaultExamples() {
    // Built once, on the first call. The entries hold callables, not results, so the formulas run
    // against whatever Balance::Config holds when a test calls them; the expected numbers fit only
    // while the defaults are in place.
    static const std::vector<LevelCase> cases = {
        {"EnemyDamagePower Normal",
         [](int l) { return Balance::EnemyDamagePower(l, EnemyType::Normal); },
         {5, 5, 6, 8, 10, 12, 15, 19}},
        {"EnemyHealth Normal",
         [](int l) { return Balance::EnemyHealth(l, EnemyType::Normal); },
         {45, 50, 60, 75, 95}},
        {"PlayerDamagePower", Balance::PlayerDamagePower, {10, 11, 13, 16, 20}},
        {"PlayerHealth", Balance::PlayerHealth, {100, 105, 115, 130, 150}},
        {"IdleCoinsPerHour", Balance::IdleCoinsPerHour, {25, 30, 40, 55, 75}},
        {"NextPlayerCoinUpgradeCost", Balance::NextPlayerCoinUpgradeCost, {200, 240, 320, 440, 600}},
        {"NextPlayerHealthUpgradeCost", Balance::NextPlayerHealthUpgradeCost, {10, 37, 81, 139, 213}},
        {"NextPlayerDamageUpgradeCost", Balance::NextPlayerDamageUpgradeCost, {15, 56, 121, 209, 319}},
        {"EnemyCoinReward Normal",
         [](int l) { return Balance::EnemyCoinReward(l, EnemyType::Normal); },
         {10, 20, 30}},
        {"EnemyCoinReward Boss",
         [](int l) { return Balance::EnemyCoinReward(l, EnemyType::Boss); },
         {20, 40, 60}},
        {"EnemyCoinReward WorldBoss",
         [](int l) { return Balance::EnemyCoinReward(l, EnemyType::WorldBoss); },
         {40, 80, 120}},
        // 10 x 0.05 = 0.5 rounds to 0 and is raised to 1; 30 x 0.05 = 1.5 rounds to 2.
        {"EnemyCoinRewardOverkill Normal",
         [](int l) { return Balance::EnemyCoinRewardOverkill(l, EnemyType::Normal); },
         {1, 1, 2}},
        {"EnemyCoinRewardMajorDamage Normal",
         [](int l) { return Balance::EnemyCoinRewardMajorDamage(l, EnemyType::Normal); },
         {5, 10, 15}},
        {"CalculateCombatPower same levels",
         [](int l) { return Balance::CalculateCombatPower(l, l); },
         {150, 160, 180}},
    };
    return cases;
}

TEST_F(BalanceTest, WorkedExamplesWithTheDefaults) {
    for (const LevelCase& c : DefaultExamples()) {
        // The index counts from zero and levels from one: the entry at index 7 of the normal
        // damage list, 19, is compared with level 8.
        for (size_t i = 0; i < c.FromLevel1.size(); ++i) {
            EXPECT_EQ(c.Formula(static_cast<int>(i) + 1), c.FromLevel1[i]) << c.Name << " at level " << i + 1;
        }
    }
}

TEST_F(BalanceTest, LevelsBelowOneCountAsOne) {
    for (const LevelCase& c : DefaultExamples()) {
        // The first entry of each list is the level 1 result, which is what a level below one must
        // give. With kIntMin, a formula that computed level - 1 before raising the level to one
        // would overflow.
        for (int level : {0, -1, -100, kIntMin}) {
            EXPECT_EQ(c.Formula(level), c.FromLevel1[0]) << c.Name << " at level " << level;
        }
    }
    for (int level : {0, -3, kIntMin}) {
        // Indices 0 to 3 go through the growth formula and 4 takes the level itself, so both paths
        // have to raise the level to one.
        for (int enemy = 0; enemy < 5; ++enemy)
            EXPECT_EQ(Balance::EnemyLevel(level, enemy), 1);
        EXPECT_EQ(Balance::LevelCompleteBonus(level, 4), 60);
        EXPECT_EQ(Balance::CalculateCombatPower(level, level), 150);
    }
}

TEST_F(BalanceTest, BossesScaleDamageAndHealth) {
    struct Case {
        EnemyType Type;
        int Level, Damage, Health;
    };
    // Boss health is three times the normal value: 45 becomes 135 and 185 becomes 555. The boss's
    // damage bonus is small enough that rounding hides it at level 1, where 5 stays 5, while at
    // level 8 it turns 19 into 20. The last row is the normal enemy for comparison.
    for (const Case& c : std::vector<Case>{{EnemyType::Boss, 8, 20, 3 * 185},
                                           {EnemyType::Boss, 1, 5, 135},
                                           {EnemyType::WorldBoss, 8, 20, 3 * 185},
                                           {EnemyType::WorldBoss, 1, 5, 135},
                                           {EnemyType::Normal, 8, 19, 185}}) {
        EXPECT_EQ(Balance::EnemyDamagePower(c.Level, c.Type), c.Damage)
            << static_cast<int>(c.Type) << " " << c.Level;
        EXPECT_EQ(Balance::EnemyHealth(c.Level, c.Type), c.Health)
            << static_cast<int>(c.Type) << " " << c.Level;
    }
}

TEST_F(BalanceTest, EnemyLevelFormulas) {
    struct Case {
        int UseOld, Level;
        std::vector<int> ForEnemies0To3;
    };
    // Each row lists the levels of the first four enemies, the weakest first. At level 10 the two
    // formulas differ only for enemy 0, which gets 7 from the old one and 8 from the new. At level
    // 1 nothing drops below one. The last row sets the switch to 2, which gives the same levels as
    // 0.
    for (const Case& c : std::vector<Case>{{1, 10, {7, 8, 9, 10}},
                                           {0, 10, {8, 8, 9, 10}},
                                           {1, 1, {1, 1, 1, 1}},
                                           {0, 1, {1, 1, 1, 1}},
                                           {1, 16, {12, 13, 14, 16}},
                                           {0, 20, {16, 17, 19, 20}},
                                           {2, 10, {8, 8, 9, 10}}}) {
        Balance::Config.UseOldEnemyGrowthFormula = c.UseOld;
        for (int e = 0; e < 4; ++e) {
            EXPECT_EQ(Balance::EnemyLevel(c.Level, e), c.ForEnemies0To3[e])
                << "formula " << c.UseOld << " level " << c.Level << " enemy " << e;
        }
        // Enemies past the fourth, and nonsense indices, fight at the level itself.
        EXPECT_EQ(Balance::EnemyLevel(c.Level, 4), c.Level);
        EXPECT_EQ(Balance::EnemyLevel(c.Level, -1), c.Level);
    }
}

TEST_F(BalanceTest, LevelCompleteBonus) {
    struct Case {
        int UseOld;
        float Multiplier;
        int Level, Enemies, Bonus;
    };
    // The bonus adds up the normal coin rewards of the enemies at their own levels and then
    // multiplies. For level 10 with the old formula that is 70 + 80 + 90 + 100 = 340 coins, times
    // 1.5 = 510. With no enemies, or a negative number of them, the sum is zero.
    for (const Case& c : std::vector<Case>{
             {1, 1.5f, 1, 4, 60},   // four level-1 enemies: 40 coins x 1.5
             {1, 1.5f, 10, 4, 510}, // levels 7, 8, 9, 10
             {1, 1.5f, 10, 6, 810}, // two more enemies at level 10
             {0, 1.5f, 10, 4, 525}, // levels 8, 8, 9, 10
             {1, 1.5f, 5, 0, 0},
             {1, 1.5f, 5, -2, 0},
             {1, 1.25f, 1, 3, 37}, // 37.5 is floored, not rounded
         }) {
        Balance::Config.UseOldEnemyGrowthFormula = c.UseOld;
        Balance::Config.LevelCompleteBonusMultiplier = c.Multiplier;
        EXPECT_EQ(Balance::LevelCompleteBonus(c.Level, c.Enemies), c.Bonus)
            << c.Level << " " << c.Enemies << " x" << c.Multiplier;
    }
}

TEST_F(BalanceTest, CombatPowerWeighsHealthAndDamageLevels) {
    EXPECT_EQ(Balance::CalculateCombatPower(1, 1), 150);
    Balance::Config.CPDamageMultiplier = 2;
    Balance::Config.CPHealthMultiplier = 3;
    // The first argument is the damage level and the second the health level. Damage level 4 gives
    // 16 and health level 1 gives 100, so this is 332; swapped, as in the next call, it is 130 x 3
    // + 10 x 2 = 410. Unequal levels and weights are needed to notice a mix-up.
    EXPECT_EQ(Balance::CalculateCombatPower(4, 1), 100 * 3 + 16 * 2);
    EXPECT_EQ(Balance::CalculateCombatPower(1, 4), 130 * 3 + 10 * 2);
}

TEST_F(BalanceTest, ExactHalvesRoundToEven) {
    // Rewards of 10, 30 and 50 coins give 2.5, 7.5 and 12.5.
    Balance::Config.EnemyMajorDamageCoinMultiplier = 0.25f;
    // A multiplier of 0.25 is exact in binary, so these products are true halves. 2.5 goes down to
    // 2 and 7.5 up to 8; rounding halves up would give 3 for the first, and truncating would give
    // 7 for the second.
    EXPECT_EQ(Balance::EnemyCoinRewardMajorDamage(1, EnemyType::Normal), 2);
    EXPECT_EQ(Balance::EnemyCoinRewardMajorDamage(3, EnemyType::Normal), 8);
    EXPECT_EQ(Balance::EnemyCoinRewardMajorDamage(5, EnemyType::Normal), 12);
    // Boss health 45 x 1.5 = 67.5 and 50 x 1.5 = 75; damage 5 x 0.5 = 2.5.
    Balance::Config.BossHealthMultiplier = 1.5f;
    EXPECT_EQ(Balance::EnemyHealth(1, EnemyType::Boss), 68);
    Balance::Config.BossDamageMultiplier = 0.5f;
    EXPECT_EQ(Balance::EnemyDamagePower(1, EnemyType::Boss), 2);
    // 2.5 went down to 2 just above, while 3.5 has its even neighbour on the upper side. The pair
    // tells rounding to even apart from a rule that moves halves in one direction.
    Balance::Config.BaseEnemyDamage = 7;
    EXPECT_EQ(Balance::EnemyDamagePower(1, EnemyType::Boss), 4); // 3.5
}

// The damage recursion written out level by level, with its own rounding.
int64_t ReferenceEnemyDamage(int base, float step, int level) {
    // Sixty-four bits leave room for one step past the int range before the clamp pulls the sum
    // back.
    int64_t damage = base;
    for (int k = 1; k < level; ++k) {
        // nearbyint follows the current rounding mode, by default halves to even. With base 5 and
        // step 0.5 the increments are 0, 1, 2, 2, 2, 3, 4, which gives 5, 5, 6, 8, 10, 12, 15, 19
        // for levels 1 to 8.
        damage += static_cast<int64_t>(std::nearbyint(step * static_cast<float>(k)));
        damage = std::clamp<int64_t>(damage, kIntMin, kIntMax);
    }
    return damage;
}

TEST_F(BalanceTest, EnemyDamageMatchesTheRecursionLevelByLevel) {
    struct Case {
        int Base;
        float Step;
        int Level;
    };
    // The steps cover different shapes of growth: 0.001 rounds to no increase for roughly the
    // first 500 levels, -0.7 takes the damage below zero, 0 keeps it at the base, and 2.5 over
    // 100000 levels would pass twelve billion, so it ends at kIntMax.
    for (const Case& c : std::vector<Case>{{5, 0.5f, 1000},
                                           {5, 0.37f, 5000},
                                           {5, 0.001f, 200000},
                                           {5, 3.3f, 20000},
                                           {100, -0.7f, 3000},
                                           {5, 0.0f, 100000},
                                           {5, 2.5f, 100000}}) {
        Balance::Config.BaseEnemyDamage = c.Base;
        Balance::Config.EnemyDamageIncrimentMultiplier = c.Step;
        EXPECT_EQ(Balance::EnemyDamagePower(c.Level, EnemyType::Normal),
                  ReferenceEnemyDamage(c.Base, c.Step, c.Level))
            << c.Base << " " << c.Step << " " << c.Level;
    }
}

TEST_F(BalanceTest, ExtremeValuesSaturateInsteadOfOverflowing) {
    // Settings pile up through this test: each block keeps the extreme values set before it.
    OrvexGameConfig& config = Balance::Config;
    config.BaseEnemyHealth = kIntMax;
    config.EnemyHealthMultiplier = kIntMax;
    EXPECT_EQ(Balance::EnemyHealth(kIntMax, EnemyType::Normal), kIntMax);
    EXPECT_EQ(Balance::EnemyHealth(kIntMax, EnemyType::Boss), kIntMax);
    config.EnemyHealthMultiplier = kIntMin;
    EXPECT_EQ(Balance::EnemyHealth(kIntMax, EnemyType::Normal), kIntMin);

    config.EnemyDamageIncrimentMultiplier = 0.5f;
    EXPECT_EQ(Balance::EnemyDamagePower(kIntMax, EnemyType::Normal), kIntMax);
    // The increment rounds to zero until 1e-6 x k passes one half, around k = 500000, so a
    // shortcut that stops at the first zero increment would return the base of 5.
    config.EnemyDamageIncrimentMultiplier = 1e-6f; // many levels of no growth, then slow growth
    EXPECT_GT(Balance::EnemyDamagePower(kIntMax, EnemyType::Normal), 5);
    config.EnemyDamageIncrimentMultiplier = -3e38f;
    EXPECT_EQ(Balance::EnemyDamagePower(kIntMax, EnemyType::Normal), kIntMin);
    // The damage is already at kIntMin here, and a huge positive multiplier must keep its sign.
    config.BossDamageMultiplier = 3e38f;
    EXPECT_EQ(Balance::EnemyDamagePower(kIntMax, EnemyType::Boss), kIntMin);

    config.EnemyDefeatRewardCoins = kIntMax;
    config.EnemyCoinWorldBossMultiplier = kIntMax;
    config.EnemyOverKillRewardMultiplier = 3e38f;
    EXPECT_EQ(Balance::EnemyCoinReward(kIntMax, EnemyType::WorldBoss), kIntMax);
    EXPECT_EQ(Balance::EnemyCoinRewardOverkill(kIntMax, EnemyType::WorldBoss), kIntMax);
    config.LevelCompleteBonusMultiplier = 3e38f;
    EXPECT_EQ(Balance::LevelCompleteBonus(kIntMax, kIntMax), kIntMax);

    config.BasePlayerHealth = kIntMax;
    config.CPHealthMultiplier = kIntMax;
    EXPECT_EQ(Balance::CalculateCombatPower(kIntMax, kIntMax), kIntMax);
    // With the defaults this cost is eight times the hourly coins of the same level, 25 x 8 = 200
    // at level 1, so it follows the generator's base value down to the lower limit.
    config.BaseCoinGeneratorValue = kIntMin;
    EXPECT_EQ(Balance::NextPlayerCoinUpgradeCost(1), kIntMin);
    config.BasePlayerHealthCost = kIntMax;
    EXPECT_EQ(Balance::NextPlayerHealthUpgradeCost(kIntMax), kIntMax);
}

// Collects the distinct counts from 400 draws. With three possible values that is plenty to meet
// each of them, and the seed set by the caller makes the outcome repeatable.
std::set<int> ComboCounts(int adaptiveFailureCount) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i)
        seen.insert(Balance::EnemyComboCountAt(adaptiveFailureCount));
    return seen;
}

TEST_F(BalanceTest, EnemyComboCountFollowsTheAdaptiveLevel) {
    Engine::Random::InitState(99);
    // The fixture looks after Balance::Config only, so this static of Game is saved and put back
    // by hand.
    const int saved = Game::AdaptiveFailureCount;
    for (const auto& [adaptive, counts] : std::vector<std::pair<int, std::set<int>>>{
             {0, {2, 3, 4}}, {2, {2, 3, 4}}, {3, {1, 2, 3}}, {5, {1, 2, 3}}}) {
        Game::AdaptiveFailureCount = adaptive;
        std::set<int> seen;
        // The arguments do not matter.
        for (int i = 0; i < 400; ++i)
            seen.insert(Balance::EnemyComboCount(i % 4, static_cast<EnemyType>(i % 3)));
        EXPECT_EQ(seen, counts) << "adaptive level " << adaptive;
    }
    Game::AdaptiveFailureCount = saved;
}

TEST_F(BalanceTest, EnemyComboCountSpansTheConfiguredRange) {
    Engine::Random::InitState(1234);
    EXPECT_EQ(ComboCounts(0), (std::set<int>{2, 3, 4}));
    EXPECT_EQ(ComboCounts(2), (std::set<int>{2, 3, 4}));
    EXPECT_EQ(ComboCounts(3), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(ComboCounts(5), (std::set<int>{1, 2, 3}));
    // One fewer never drops below a single hit.
    Balance::Config.MinimumEnemyCombo = 1;
    Balance::Config.MaximumEnemyCombo = 2;
    EXPECT_EQ(ComboCounts(3), (std::set<int>{1}));
    EXPECT_EQ(ComboCounts(0), (std::set<int>{1, 2}));
}

} // namespace
