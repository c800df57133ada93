// The attack list of a combo: the pools by hit number, no repeats back to back, the finisher.
#include "fight/FightFixture.h"

#include <algorithm>
#include <set>

namespace FightTesting {
namespace {

class CharacterComboTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        BareFight();
    }
};

TEST_F(CharacterComboTest, AttacksComeFromThePoolOfTheirHitNumberAndNeverRepeatBackToBack) {
    // Hits 1 to 4 draw from the opening pool, 5 and 6 from the middle one, and the rest from the
    // late one, which is the middle pool without attack 5.
    const std::set<int> opening{0, 1, 5}, middle{0, 1, 3, 4, 5}, late{4, 3, 0, 1};
    std::vector<std::set<int>> seen(9);
    // No pool has more than five attacks, so 400 combos make it all but certain that each possible
    // attack turns up at each hit.
    for (int run = 0; run < 400; ++run) {
        const std::vector<int> combo = enemy.character->GenerateCombo(9);
        ASSERT_EQ(combo.size(), 9u);
        for (size_t i = 0; i < combo.size(); ++i) {
            const std::set<int>& pool = i < 4 ? opening : i < 6 ? middle : late;
            EXPECT_TRUE(pool.count(combo[i])) << "hit " << i + 1 << " drew " << combo[i];
            if (i > 0) {
                EXPECT_NE(combo[i], combo[i - 1]) << "hit " << i + 1;
            }
            seen[i].insert(combo[i]);
        }
    }
    // Every attack of each pool does come up (the draw is uniform over what is left).
    EXPECT_EQ(seen[0], opening);
    EXPECT_EQ(seen[3], opening);
    // Index 4 is the fifth hit, the first to use the middle pool; the check before it covers the
    // last hit of the opening pool.
    EXPECT_EQ(seen[4], middle);
    EXPECT_EQ(seen[8], late);
}

TEST_F(CharacterComboTest, ACollectedFinisherAppendsOneFinisherForThePlayerOnly) {
    Game::CurrentFighterId = 0; // finishers 0, 2, 6, 7
    // The strength is static and shared by both fighters, so the enemy's combo is generated with
    // it set as well.
    Character::FinisherStrength = 2;
    const std::vector<int> enemyCombo = enemy.character->GenerateCombo(3);
    EXPECT_EQ(enemyCombo.size(), 3u) << "the enemy never gets a finisher";
    // The finisher comes on top of the three attacks asked for and does not replace one of them.
    const std::vector<int> playerCombo = player.character->GenerateCombo(3);
    ASSERT_EQ(playerCombo.size(), 4u);
    EXPECT_EQ(playerCombo.back(), player.character->LastUsedFinisher);
    EXPECT_TRUE(playerCombo.back() == 2 || playerCombo.back() == 6 || playerCombo.back() == 7)
        << "the first finisher is drawn without attack 0 (LastUsedFinisher starts at 0)";

    Character::FinisherStrength = 0;
    EXPECT_EQ(player.character->GenerateCombo(3).size(), 3u) << "no power-up, no finisher";
    // The switch works while the strength is 0, but it does not give the enemy a finisher either.
    Character::Finisher = true;
    EXPECT_EQ(player.character->GenerateCombo(3).size(), 4u) << "the debug switch forces one";
    EXPECT_EQ(enemy.character->GenerateCombo(3).size(), 3u);
}

TEST_F(CharacterComboTest, WithoutPowerUpTracingTheComboWidgetDecides) {
    Balance::Config.TracingFinisherPowerups = 0;
    // With tracing at 0 this strength is ignored, and only the widget's flag adds the finisher.
    Character::FinisherStrength = 3;
    EXPECT_EQ(player.character->GenerateCombo(2).size(), 2u);
    WidgetCombo::SetIsFinisher(true);
    EXPECT_EQ(player.character->GenerateCombo(2).size(), 3u);
}

// The finisher used last is left out of each draw, so three of the four remain. Over 201 draws all
// four must appear, including 0, which the very first draw cannot give.
TEST_F(CharacterComboTest, TwoFinishersInARowAreNeverTheSame) {
    Character::FinisherStrength = 1;
    int last = player.character->GenerateCombo(1).back();
    std::set<int> used{last};
    for (int i = 0; i < 200; ++i) {
        const int next = player.character->GenerateCombo(1).back();
        EXPECT_NE(next, last);
        last = next;
        used.insert(next);
    }
    EXPECT_EQ(used, (std::set<int>{0, 2, 6, 7}));
}

// The first combo may use 8, since the last finisher is still 0. The second must leave 8 out,
// finds nothing else and stays at two attacks, with the last finisher unchanged.
TEST_F(CharacterComboTest, AFighterWithNothingLeftToDrawEndsItsComboWithoutAFinisher) {
    Game::CurrentFighterId = 1; // the only finisher is 8
    Character::FinisherStrength = 1;
    EXPECT_EQ(player.character->GenerateCombo(2).back(), 8);
    const std::vector<int> second = player.character->GenerateCombo(2);
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(player.character->LastUsedFinisher, 8);
    EXPECT_TRUE(capture->Contains("has no finisher other than 8"));
}

TEST_F(CharacterComboTest, ThePlayersMoveBuildsItsComboFromTheCellCountAndTheDamageLevel) {
    // Recording starts before the combo, and the list behind this reference fills up while the
    // steps are played.
    auto& hits = RecordHits(enemy.character);
    Balance::Config.AdaptiveCriticalChance = -10; // no criticals: count 1 puts the chance at 0
    Game::AdaptiveFailureCount = 1;
    // The number of cells gives the number of attacks, here three.
    std::vector<int> cells(3);
    player.character->InitiateCombo(cells, 4, -1);
    PlaySteps(player, 3);
    // Without this check an empty list would pass the loop below unnoticed.
    ASSERT_EQ(hits.size(), 3u);
    for (const Hit& h : hits)
        EXPECT_EQ(h.damage, Balance::PlayerDamagePower(4));
}

} // namespace
} // namespace FightTesting
