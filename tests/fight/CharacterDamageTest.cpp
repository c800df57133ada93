// The damage of every hit: the enemy's weak and strong food, blocks, criticals, the finisher and
// the debug switches.
#include "devtools/IngameDebug.h"
#include "fight/FightFixture.h"

#include <climits>

namespace FightTesting {
namespace {

// Chance is switched off for every test at the start, so the damage follows from the step, the
// food and the switches alone. A test about blocks or criticals turns its own chance back on.
class CharacterDamageTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        BareFight();
        NoCriticals();
        NoBlocks();
    }
    static void NoCriticals() {
        // The count must not be 0 here: the chance is multiplied by it, and a product of 0 would
        // leave the threshold at 5, so draws of 0 to 4 would still be critical.
        Game::AdaptiveFailureCount = 1;
        Balance::Config.AdaptiveCriticalChance = -5.0f; // trunc(-5 * 1) + 5 = 0: no draw is below
    }
    // The threshold becomes trunc(100 * 1) + 5 = 105, above every draw of 0 .. 99.
    static void AlwaysCriticals() {
        Game::AdaptiveFailureCount = 1;
        Balance::Config.AdaptiveCriticalChance = 100.0f;
    }
    static void NoBlocks() {
        // Both the base and the adaptive part go to 0, so no draw of 0 .. 100 falls below the
        // threshold.
        Balance::Config.BasePlayerBlockChance = 0;
        Balance::Config.AdaptiveBlockChance = 0.0f;
    }
    // Plays a whole combo of the player and returns the hits that reached the enemy. The list is
    // returned as a copy, so a later combo can't change the result a test is still checking. Tests
    // that call this in a loop count on each call recording from an empty list.
    std::vector<Hit> PlayerCombo(std::vector<int> attacks, int damage, int food) {
        std::vector<Hit>& hits = RecordHits(enemy.character);
        player.character->AnimateCombo(attacks, damage, food);
        // AnimateCombo only starts the combo; the hits land as the steps are played, one step for
        // each attack.
        PlaySteps(player, static_cast<int>(attacks.size()));
        return hits;
    }
    std::vector<Hit> EnemyCombo(std::vector<int> attacks, int damage) {
        std::vector<Hit>& hits = RecordHits(player.character);
        // The enemy strikes without a food, which is what -1 means here.
        enemy.character->AnimateCombo(attacks, damage, -1);
        PlaySteps(enemy, static_cast<int>(attacks.size()));
        return hits;
    }
};

TEST_F(CharacterDamageTest, TheBossesFoodsHalveOrDoubleTheDamageAndANormalEnemyFeelsNeither) {
    struct Case {
        int enemy, food, damage;
        bool bonus, immune;
    };
    // Enemy 0 is normal, 1 a boss and 2 a world boss (weak to food 1, strong against food 2).
    const Case cases[] = {{1, 2, 7, false, true},   {1, 1, 30, true, false},  {1, 0, 15, false, false},
                          {2, 2, 7, false, true},   {2, 1, 30, true, false},  {0, 1, 15, false, false},
                          {0, 2, 15, false, false}, {1, -1, 15, false, false}};
    // With 15 damage, the strong food gives 15 / 2 = 7 in whole numbers and the weak one 15 * 2 =
    // 30. Food 0 and no food (-1) leave the 15 as it is, and so does any food against enemy 0.
    for (const Case& c : cases) {
        UseMainManager(c.enemy);
        // Two steps, so the rule is seen to hold for each hit of a combo and not just for the
        // first.
        const std::vector<Hit> hits = PlayerCombo({0, 1}, 15, c.food);
        ASSERT_EQ(hits.size(), 2u);
        for (const Hit& h : hits) {
            EXPECT_EQ(h.damage, c.damage) << "enemy " << c.enemy << " food " << c.food;
            EXPECT_EQ(h.bonus, c.bonus);
            EXPECT_EQ(h.immune, c.immune);
        }
        // Removes this case's manager at once, so that the next case fights its own enemy.
        Engine::Object::DestroyImmediate(MainManager::Inst->gameObject());
    }
}

TEST_F(CharacterDamageTest, ABlockedEnemyHitDealsWhatIsLeftAfterTheBlockShowsTheBlockAndCountsAsImmune) {
    Balance::Config.BasePlayerBlockChance = 101; // every draw of 0 .. 100 is below
    const std::vector<Hit> hits = EnemyCombo({1}, 15);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].damage, 8); // 15 - trunc(0.5 * 15)
    // A block shares the immune mark with the food rule, so the damage number of a blocked hit
    // gets the immune colour too.
    EXPECT_TRUE(hits[0].immune);
    EXPECT_FALSE(hits[0].critical) << "the enemy never lands criticals";
    // The player's fighter shows the block of the step (BlockID 1), and no hit effect plays.
    EXPECT_FLOAT_EQ(player.animator->GetFloat("BlockType"), 1.0f);
    // Block and hit reactions exclude each other: a blocked step sets the one trigger and must
    // leave the other alone.
    EXPECT_TRUE(player.animator->IsTriggerSet("Block"));
    EXPECT_FALSE(player.animator->IsTriggerSet("Hit"));
    for (Engine::ParticleSystem* e : enemy.effects)
        EXPECT_FALSE(e->isPlaying());
}

TEST_F(CharacterDamageTest, AnUnblockedHitShowsItsReactionAndItsEffectAtTheStrikingLimb) {
    const std::vector<Hit> hits = PlayerCombo({3}, 12, -1); // effect Kick_00 (4), hit type 3
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].damage, 12);
    EXPECT_TRUE(enemy.animator->IsTriggerSet("Hit"));
    EXPECT_FLOAT_EQ(enemy.animator->GetFloat("HitType"), 3.0f);
    // Effect ids count from 1 while the list counts from 0, so effect 4 is found at index 3.
    EXPECT_TRUE(player.effects[3]->isPlaying());
    // Step 3 strikes with limb 4 (RightFist), which on the player's mirrored fighter is its left fist.
    const Engine::Vector3 holder = player.effects[3]->transform()->parent()->position();
    // The effect's holder is moved to the striking fist and one unit along negative z from it.
    EXPECT_EQ(holder, player.character->LeftFist->position() + Engine::Vector3(0, 0, -1));
}

TEST_F(CharacterDamageTest, CriticalsComeBelowTheAdaptiveThresholdAndDoubleTheDamage) {
    // The player's one draw per step is 0 .. 99; criticals come below trunc(8 * count) + 5.
    struct Case {
        int count, draw;
        bool critical;
    };
    // Each pair sits on the two sides of a threshold. With count 0 it is 5, so 4 is critical and 5
    // is not; with count 2 it is 16 + 5 = 21, so 20 is critical and 21 is not.
    const Case cases[] = {{0, 4, true}, {0, 5, false}, {2, 20, true}, {2, 21, false}};
    Balance::Config.AdaptiveCriticalChance = 8.0f;
    for (const Case& c : cases) {
        Game::AdaptiveFailureCount = c.count;
        // A seed whose first draw is the one wanted.
        uint64_t seed = 1;
        for (;; ++seed) {
            Engine::Random::InitState(seed);
            if (Engine::Random::Range(0, 100) == c.draw) break;
        }
        // Seeded again because the search has already used up the wanted draw. This works only as
        // long as the critical is the first thing a step draws; another draw before it would shift
        // these cases.
        Engine::Random::InitState(seed);
        const std::vector<Hit> hits = PlayerCombo({0}, 15, -1);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].critical, c.critical) << "count " << c.count << " draw " << c.draw;
        EXPECT_EQ(hits[0].damage, c.critical ? 30 : 15);
    }
}

TEST_F(CharacterDamageTest, AFinisherReplacesTheLastHitWithDamageTimesStrengthEvenWhenCritical) {
    AlwaysCriticals();
    Character::FinisherStrength = 4;
    Listen(FightSounds::textCritical, "Critical");
    Listen(FightSounds::textMajorDamage, "MegaDamage");
    // The first hit is 20 * 2 = 40. The last one is 20 * 4 = 80 and not 160: the finisher takes
    // the place of the critical's doubling instead of adding to it.
    const std::vector<Hit> hits = PlayerCombo({0, 2}, 20, -1); // 2 is a finisher step
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].damage, 40);
    EXPECT_TRUE(hits[0].critical);
    EXPECT_EQ(hits[1].damage, 80);
    EXPECT_TRUE(hits[1].critical) << "the critical mark stays";
    EXPECT_TRUE(hits[1].superShake);
    // The last hit sounds twice, as a critical and then as a finisher, and the order of these two
    // decides which shout stays on the label.
    EXPECT_EQ(order, (std::vector<std::string>{"Critical", "Critical", "MegaDamage"}));
    EXPECT_TRUE(capture->Contains("[COMBAT] Applying x4 finisher!"));
    // The shout shows one of the exclamations (the later shout wins).
    bool exclamation = false;
    // The exclamation is picked at random, so the test accepts any entry of the table.
    for (auto text : ShoutText::MegaDamageTexts)
        exclamation |= shoutText->text == text;
    EXPECT_TRUE(exclamation) << shoutText->text;
}

TEST_F(CharacterDamageTest, TheFinisherDamageUsesTheDamageAfterTheFoodRule) {
    UseMainManager(1);
    Character::FinisherStrength = 3;
    // Here the finisher comes from the widget's flag, set before the combo starts.
    WidgetCombo::SetIsFinisher(true);
    const std::vector<Hit> hits = PlayerCombo({0, 6}, 15, 2);
    ASSERT_EQ(hits.size(), 2u);
    // The order of the two rules shows in the rounding: halving first gives 7 * 3 = 21, while
    // multiplying first would give 45 / 2 = 22.
    EXPECT_EQ(hits[1].damage, 21); // 15 / 2 * 3
    EXPECT_FALSE(WidgetCombo::IsFinisher()) << "the combo uses up the widget's finisher";
}

TEST_F(CharacterDamageTest, GodModeTakesTheEnemysDamageAwayAndOneHitKillsTheEnemy) {
    Character::Godmode = true;
    // The hits still land and are recorded, but with no damage, so the health checked below stays
    // at 100.
    for (const Hit& h : EnemyCombo({0, 1}, 25))
        EXPECT_EQ(h.damage, 0);
    EXPECT_EQ(human->Health, 100);
    Character::InstaKill = true;
    const std::vector<Hit> hits = PlayerCombo({0}, 5, -1);
    ASSERT_EQ(hits.size(), 1u);
    // The kill value replaces the 5 of the step, whatever the combo would have dealt.
    EXPECT_EQ(hits[0].damage, 999999999);
    EXPECT_FALSE(ai->Alive);
}

TEST_F(CharacterDamageTest, AOneHitKillThatIsAlsoCriticalStaysWithinTheIntegers) {
    Character::InstaKill = true;
    AlwaysCriticals();
    Balance::Config.CriticalDamageMultiplier = 3; // 999999999 * 3 is past the largest int
    const std::vector<Hit> hits = PlayerCombo({0}, 5, -1);
    ASSERT_EQ(hits.size(), 1u);
    // The product, 2999999997, is held at the largest int, 2147483647. The usual doubling gives
    // 1999999998, which still fits, hence the multiplier of 3 in this test.
    EXPECT_EQ(hits[0].damage, INT_MAX);
    // The health stops at 0 and doesn't go below, however large the hit.
    EXPECT_EQ(ai->Health, 0);
}

TEST_F(CharacterDamageTest, ThePanelsTogglesChangeTheCombat) {
    auto* panel = Engine::GameObject::Create("IngameDebug")->AddComponent<IngameDebug>();
    Engine::Loop::StepFrames(1); // the panel starts with both off
    // Goes through the panel's own methods instead of setting the flags directly, so the link from
    // the panel to the combat is tested as well.
    panel->GodMode();
    for (const Hit& h : EnemyCombo({0, 1}, 25))
        EXPECT_EQ(h.damage, 0);
    EXPECT_EQ(human->Health, 100);
    panel->InstantKill();
    const std::vector<Hit> hits = PlayerCombo({0}, 5, -1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].damage, 999999999);
    EXPECT_FALSE(ai->Alive);
    // The same call switches off what it switched on. Both flags are static, so this also leaves
    // them as they were found.
    panel->GodMode();
    panel->InstantKill();
    EXPECT_FALSE(Character::Godmode || Character::InstaKill);
}

} // namespace
} // namespace FightTesting
