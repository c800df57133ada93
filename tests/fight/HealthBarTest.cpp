// The health bars: the damage trail that waits for the end of the opponent's combo, heals that
// lift both bars, the heal number, the boss's affix tabs and the controller's slides.
#include "fight/HudFixture.h"

#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "fight/BossHealthBar.h"
#include "fight/HealthBar.h"
#include "fight/HealthBarController.h"
#include "fight/Player.h"
#include "tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace HudTesting;
using Belmaro::HealthBar;
using Belmaro::HealthBarController;
using Belmaro::Player;
using Belmaro::ProgressBar2;
using Engine::Color;

// Each test starts with a placed player-side bar that is already bound to a player at 100 of 100
// health, so a hit of 30 reads as 0.7 on the bar. The tests drive the player and read the bar,
// which learns of changes through its subscription.
class HealthBarTest : public HudTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because Place parents the bar under the canvas that it
        // builds.
        HudTest::SetUp();
        bar = Place(ArenaContent::BuildHealthBar(ArenaContent::BarSide::Player));
        player = MakePlayer("PlayerHuman", 100);
        bar->SubscribeTo(player);
        bar->StartProgressBar("rico", 1);
    }

    // The object is switched off while the component is added, so capacity and health are both in
    // place before activation. Full health at the start means a fraction of 1.
    static Player* MakePlayer(const std::string& name, int capacity) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->SetActive(false);
        auto* p = go->AddComponent<Player>();
        p->HealthCapacity = capacity;
        p->Health = capacity;
        go->SetActive(true);
        return p;
    }

    HealthBar* bar = nullptr;
    Player* player = nullptr;
};

// The steps run on one player in sequence, so each row starts from the state the row before it
// left. Moving or removing a row changes the numbers expected of all rows after it.
TEST_F(HealthBarTest, TrailWaitsForTheEndOfTheCombo_HealingLiftsBoth) {
    struct Step {
        const char* what;
        std::function<void(Player*)> act;
        // Both are fractions of the capacity of 100.
        float health, trail;
    };
    // Traced in points, health goes 100, 70, 50, 50, 40, 70, 30, 40, 0. The trail stays at 100
    // until the combo ends and then drops to 50. The heal to 70 passes it and carries it up to 70,
    // while the later heal to 40 stays below it and leaves it there. The last hit of 500 stops at
    // zero.
    const std::vector<Step> steps{
        {"hit 30", [](Player* p) { p->Damage(30); }, 0.7f, 1.0f},
        {"hit 20 in the same combo", [](Player* p) { p->Damage(20); }, 0.5f, 1.0f},
        {"the opponent's combo ends", [](Player* p) { p->OnDamageDealth(); }, 0.5f, 0.5f},
        {"hit 10", [](Player* p) { p->Damage(10); }, 0.4f, 0.5f},
        {"heal 30 past the trail", [](Player* p) { p->Heal(30); }, 0.7f, 0.7f},
        {"hit 40", [](Player* p) { p->Damage(40); }, 0.3f, 0.7f},
        {"heal 10, still below the trail", [](Player* p) { p->Heal(10); }, 0.4f, 0.7f},
        {"killed", [](Player* p) { p->Damage(500); }, 0.0f, 0.7f},
    };
    for (const Step& s : steps) {
        s.act(player);
        EXPECT_NEAR(bar->Health(), s.health, 1e-5f) << s.what;
        EXPECT_NEAR(bar->DamageTrail(), s.trail, 1e-5f) << s.what;
    }
}

TEST_F(HealthBarTest, BarsSlideAndCountToTheHealthLeft) {
    player->Damage(35);
    // Long enough for the slide and the counting number to finish, so the checks below see resting
    // values.
    Seconds(0.7f);
    ProgressBar2* health = bar->HealthProgressBar.get();
    ProgressBar2* trail = bar->DamageProgressBar.get();
    // This is the x at which the bar shows nothing, and 0 is a full bar. The offset grows with the
    // health lost: with 65 of 100 left the bar rests at 0.35 of this distance.
    const float empty = health->EmptyBarLocation;
    EXPECT_NEAR(health->MovableBar->rectTransform()->anchoredPosition().x, empty * 0.35f, 0.01f);
    // The trail has not moved, because nothing has ended the opponent's combo yet.
    EXPECT_NEAR(trail->MovableBar->rectTransform()->anchoredPosition().x, 0.0f, 0.01f);
    EXPECT_EQ(health->ProgressBarText->text, "65");

    // This call releases the trail, which then slides to the same offset as the health bar.
    player->OnDamageDealth();
    Seconds(0.7f);
    EXPECT_NEAR(trail->MovableBar->rectTransform()->anchoredPosition().x, empty * 0.35f, 0.01f);
}

TEST_F(HealthBarTest, TheFillStartsBesideThePortraitAndShowsToTheLastPoint) {
    for (ArenaContent::BarSide side : {ArenaContent::BarSide::Player, ArenaContent::BarSide::Enemy}) {
        HealthBar* b = Place(ArenaContent::BuildHealthBar(side));
        Player* p = MakePlayer("Side", 100);
        b->SubscribeTo(p);
        b->StartProgressBar("side", 1);
        // In the corner arrays used here, index 0 is bottom left, 1 is top left and 2 is top
        // right. Differences in x between 0 and 2 give a width, and differences in y between 0 and
        // 1 give a height.
        const auto mask =
            b->transform()->Find("Mask")->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        const auto badge =
            b->transform()->Find("Badge")->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        // The badge is treated as a circle, with half its width as the radius.
        const float badgeX = (badge[0].x + badge[2].x) / 2, radius = (badge[2].x - badge[0].x) / 2;
        const float fillHalfHeight = (mask[1].y - mask[0].y) / 2;
        const bool left = side == ArenaContent::BarSide::Player;
        // The mask's end at the portrait lies where the badge's circle crosses the fill's edge.
        const float end = left ? mask[0].x : mask[2].x;
        // Pythagoras gives the horizontal distance from the badge's centre to the point where its
        // circle meets the fill's top or bottom edge. With a radius of 50 and a half height of 30
        // it would be 40. The badge's radius must not be smaller than the half height, or the root
        // has no real value and the check fails.
        const float chord = std::sqrt(radius * radius - fillHalfHeight * fillHalfHeight);
        EXPECT_NEAR(std::fabs(end - badgeX), chord, 1.0f) << (left ? "player" : "enemy");
        // What shows of the health fill, for a few health values, once it has slid.
        ProgressBar2* health = b->HealthProgressBar.get();
        const float width = mask[2].x - mask[0].x;
        // Health is put back to 100 directly, and one hit then leaves exactly hp points: for 22
        // the hit is 78. The bar is updated by the hit, so each value is reached from a fresh
        // start.
        for (int hp : {22, 10, 1}) {
            p->Health = 100;
            p->Damage(100 - hp);
            Seconds(0.5f);
            // The fill slides out from under the mask, so what remains visible is the mask's width
            // less the distance slid. The absolute value makes this hold for both sides, which
            // slide in opposite directions.
            const float shown = width - std::fabs(health->MovableBar->rectTransform()->anchoredPosition().x);
            // At least 20 units must stay visible while any health is left. If the width were 400,
            // 22 points would need 88 units and 10 points 40, but 1 point would need the minimum
            // of 20 rather than 4. The half unit is tolerance.
            EXPECT_GE(shown, std::max(20.0f, width * static_cast<float>(hp) / 100.0f) - 0.5f)
                << hp << (left ? " player" : " enemy");
        }
        // The loop ended with 1 point left, so this hit empties the bar. The 20-unit minimum no
        // longer applies and the fill must be displaced by its whole width.
        p->Damage(1);
        Seconds(0.5f);
        EXPECT_NEAR(std::fabs(health->MovableBar->rectTransform()->anchoredPosition().x), width, 0.5f)
            << "no health, no fill";
    }
}

TEST_F(HealthBarTest, LowHealthPulsesUntilHealedOrEmpty) {
    Engine::Image* fill = bar->HealthProgressBar->MovableBar.get();
    player->Damage(70); // 30 left: not low yet
    Seconds(0.4f);
    EXPECT_FALSE(bar->LowHealthPulsing());
    EXPECT_EQ(fill->color, Color::white());
    // The pulse is on as soon as the hit returns, with no frame stepped in between. Together with
    // the check at 30 points, this places the threshold somewhere from 24 up to, but not
    // including, 30 percent.
    player->Damage(6); // 24 left
    EXPECT_TRUE(bar->LowHealthPulsing());
    // It pulses on unscaled time, so a finisher's slow motion does not stop it.
    Engine::Time::timeScale = 0.05f;
    // The set collects the fill's green channel, rounded to hundredths, so its size is the number
    // of distinct shades seen and its first element is the lowest green reached.
    std::set<float> reds;
    // Forty frames are about 0.67 seconds of real time but only about 0.03 seconds of game time at
    // this scale. A pulse that ran on game time would hardly have changed colour by the end.
    for (int i = 0; i < 40; ++i) {
        Engine::Loop::Step(1.0f / 60.0f);
        reds.insert(std::round(fill->color.g * 100) / 100);
    }
    Engine::Time::timeScale = 1.0f;
    EXPECT_GT(reds.size(), 5u) << "the colour moves";
    EXPECT_LE(*reds.begin(), bar->LowHealthPulseColor.g + 0.05f) << "and reaches the pulse colour";
    // Health goes from 24 to 64, and the fill must be white at once, not after a fade.
    player->Heal(40);
    EXPECT_FALSE(bar->LowHealthPulsing());
    EXPECT_EQ(fill->color, Color::white());
    // Running on for half a second would let a surviving pulse tint the fill again.
    Seconds(0.5f);
    EXPECT_EQ(fill->color, Color::white()) << "the pulse is gone, not just paused";
    player->Damage(63); // 1 left
    EXPECT_TRUE(bar->LowHealthPulsing());
    player->Damage(1);
    EXPECT_FALSE(bar->LowHealthPulsing()) << "an empty bar has nothing to warn about";
}

TEST_F(HealthBarTest, NameIsShownInUpperCaseAndFollowsThePlayer) {
    // The name was given to StartProgressBar in lower case, so the bar does the conversion. A
    // later change arrives through the player, without another call on the bar.
    EXPECT_EQ(bar->BarName(), "RICO");
    player->SetName("Brawler Lv.7");
    EXPECT_EQ(bar->BarName(), "BRAWLER LV.7");
}

TEST_F(HealthBarTest, HealNumberRisesGreenAndFades) {
    player->Damage(50);
    // Whatever the hit recorded is dropped, because the list is compared as a whole below.
    played.clear();
    player->Heal(25);
    Engine::Text* heal = bar->HealText.get();
    EXPECT_EQ(heal->text, "+25");
    EXPECT_EQ(played, std::vector<std::string>{"heal"});
    // No frame has run yet, so these are the starting values: low and fully transparent.
    EXPECT_FLOAT_EQ(heal->rectTransform()->anchoredPosition().y, -20.4f);
    EXPECT_FLOAT_EQ(heal->color.a, 0.0f);

    // After 0.3 seconds the number is fully opaque and green. After another 0.3 it has reached its
    // highest point and is transparent again.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(heal->color.a, 1.0f);
    EXPECT_FLOAT_EQ(heal->color.g, 1.0f);
    EXPECT_FLOAT_EQ(heal->color.r, 0.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(heal->rectTransform()->anchoredPosition().y, 80.0f);
    EXPECT_FLOAT_EQ(heal->color.a, 0.0f);
}

TEST_F(HealthBarTest, NoHealNumberForNothingHealed) {
    // Blanking the text first means that anything written by the calls below would show.
    bar->HealText->text = "";
    // A player raises its heal event even when nothing was healed, with equal old and new health,
    // so it is the bar that has to leave out the number and the sound.
    player->Heal(10); // already full
    bar->InvokeHealVisual(0);
    bar->InvokeHealVisual(-5);
    EXPECT_EQ(bar->HealText->text, "");
    EXPECT_EQ(PlayedCount("heal"), 0);
}

TEST_F(HealthBarTest, EmptyAndFullAreReported) {
    int empty = 0, full = 0;
    bar->OnHealthEmpty.Subscribe([&] { ++empty; });
    bar->OnHealthFull.Subscribe([&] { ++full; });
    player->Damage(40);
    // Health is 60 here, and the heal stops at the capacity of 100, which counts as one report of
    // full.
    player->Heal(100);
    EXPECT_EQ(full, 1);
    player->Damage(100);
    player->Damage(10); // already empty: no change, no second report
    EXPECT_EQ(empty, 1);
}

TEST_F(HealthBarTest, HealSetsTheNumberShownAtFull) {
    // The capacity changes after the bar was bound with 100. The heal brings health to 180, and
    // the bar takes over the new maximum along with it.
    player->HealthCapacity = 180;
    player->Heal(80);
    EXPECT_EQ(bar->MaximumHealth, 180);
    // The multiplier turns the bar's fraction into the number shown, so a full bar reads 180. Both
    // bars need the same one, or their numbers would be on different scales.
    EXPECT_FLOAT_EQ(bar->HealthProgressBar->ProgressBarMultiplier, 180.0f);
    EXPECT_FLOAT_EQ(bar->DamageProgressBar->ProgressBarMultiplier, 180.0f);
}

TEST_F(HealthBarTest, ReceiveDamageTakesAFractionOffTheHealthOnly) {
    // The amount is a fraction of the whole bar, not points, and the call goes to the bar
    // directly, so the player's own health plays no part.
    bar->ReceiveDamage(0.25f);
    EXPECT_FLOAT_EQ(bar->Health(), 0.75f);
    EXPECT_FLOAT_EQ(bar->DamageTrail(), 1.0f);
    // Taking off more than is left stops at zero.
    bar->ReceiveDamage(2.0f);
    EXPECT_FLOAT_EQ(bar->Health(), 0.0f);
}

TEST_F(HealthBarTest, BindingAnotherPlayerDropsTheFirst) {
    Player* other = MakePlayer("PlayerAI", 200);
    bar->SubscribeTo(other);
    EXPECT_EQ(bar->MaximumHealth, 200);
    // The bar is full for the new player and must stay so, since a hit on the old one no longer
    // reaches it.
    player->Damage(50);
    EXPECT_FLOAT_EQ(bar->Health(), 1.0f);
    // The fraction uses the new capacity: 50 of 200 leaves 0.75, where the old capacity would have
    // given 0.5.
    other->Damage(50);
    EXPECT_FLOAT_EQ(bar->Health(), 0.75f);
}

TEST_F(HealthBarTest, ACloneMirrorsItsBar) {
    Engine::GameObject* go = ArenaContent::BuildHealthBar(ArenaContent::BarSide::Enemy)->gameObject();
    HealthBar* mirror = go->GetComponent<HealthBar>();
    // The source bar is set while the template is still inactive, so the link exists by the time
    // Place activates the mirror. The mirror is never bound to a player and gets its name, health
    // and maximum from the source.
    mirror->CloneBar.Reset(bar);
    Place(mirror);
    EXPECT_EQ(mirror->BarName(), "RICO");
    player->Damage(30);
    player->SetName("Tao");
    EXPECT_FLOAT_EQ(mirror->Health(), 0.7f);
    EXPECT_FLOAT_EQ(mirror->DamageTrail(), 1.0f);
    EXPECT_EQ(mirror->BarName(), "TAO");
    EXPECT_EQ(mirror->MaximumHealth, bar->MaximumHealth);
}

// The boss's tabs.

class BossBarTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        boss = Place(ArenaContent::BuildBossHealthBar());
    }
    float DamageY() const { return boss->DamageRect->anchoredPosition().y; }
    float ResistY() const { return boss->ResistRect->anchoredPosition().y; }
    // The food picture sits on the tab's first child, so the templates must keep it there.
    Engine::Image* Food(Engine::RectTransform* tab) const {
        return tab->GetChild(0)->gameObject()->GetComponent<Engine::Image>();
    }
    Belmaro::BossHealthBar* boss = nullptr;
};

TEST_F(BossBarTest, AffixTabsShowTheFoodsAndSlideOutInTurn) {
    // The first argument is the food the boss resists and the second the one that hurts it more.
    // Both are positions in the test database, where 4 is energy and 1 is chips.
    boss->ShowAffixes(4, 1);
    EXPECT_NE(Food(boss->DamageRect.get())->sprite->name().find("chips"), std::string::npos);
    EXPECT_NE(Food(boss->ResistRect.get())->sprite->name().find("energy"), std::string::npos);

    Seconds(0.18f); // both still waiting
    EXPECT_FLOAT_EQ(DamageY(), Belmaro::BossHealthBar::DamageRectHidden.y);
    EXPECT_FLOAT_EQ(ResistY(), Belmaro::BossHealthBar::ResistRectHidden.y);
    Seconds(0.1f); // the extra-damage tab is on its way, the resistance tab still waits
    EXPECT_NE(DamageY(), Belmaro::BossHealthBar::DamageRectHidden.y);
    EXPECT_FLOAT_EQ(ResistY(), Belmaro::BossHealthBar::ResistRectHidden.y);
    // By now 0.58 seconds have passed and both tabs are at rest. The resistance tab must therefore
    // start after 0.28 seconds and be done within the remaining 0.3.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(DamageY(), -52.9f);
    EXPECT_FLOAT_EQ(ResistY(), -92.1f);

    // Both tabs are back inside as soon as the call returns, with no slide.
    boss->ResetAffixes();
    EXPECT_EQ(boss->DamageRect->anchoredPosition(), (Engine::Vector2{-69.12f, -6.3f}));
    EXPECT_EQ(boss->ResistRect->anchoredPosition(), (Engine::Vector2{-68.19f, -7.2f}));
}

TEST_F(BossBarTest, ResetStopsTabsOnTheirWay) {
    boss->ShowAffixes(0, 1);
    // At this moment the extra-damage tab may be moving while the resistance tab is still waiting,
    // so the reset has to cancel a running slide as well as a pending one.
    Seconds(0.25f);
    boss->ResetAffixes();
    // This is longer than the whole sequence takes, so a slide that survived the reset would have
    // moved its tab by now.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(DamageY(), -6.3f);
    EXPECT_FLOAT_EQ(ResistY(), -7.2f);
}

TEST_F(BossBarTest, AFoodOutsideTheDatabaseKeepsTheTabPicture) {
    const Engine::SpritePtr before = Food(boss->DamageRect.get())->sprite;
    // The last food is at position 4, so 7 is out of range, while 0 is valid for the other tab.
    // That is why exactly one warning is expected.
    boss->ShowAffixes(0, 7);
    EXPECT_EQ(Food(boss->DamageRect.get())->sprite, before);
    EXPECT_EQ(capture->Warnings().size(), 1u);
}

// The controller.

class HealthBarControllerTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        controller = Place(ArenaContent::BuildHealthBars());
    }
    float X(const Engine::Ref<Engine::RectTransform>& r) const { return r->anchoredPosition().x; }
    struct Positions {
        float player, enemy, boss;
    };
    Positions Now() const {
        return {X(controller->PlayerHealthBarRect), X(controller->EnemyHealthBarRect),
                X(controller->EnemyBossHealthBarRect)};
    }
    // Only x matters to the slides. Parking all three bars gives each row known starting points.
    void Park(Positions p) {
        controller->PlayerHealthBarRect->SetAnchoredPosition({p.player, 0});
        controller->EnemyHealthBarRect->SetAnchoredPosition({p.enemy, 0});
        controller->EnemyBossHealthBarRect->SetAnchoredPosition({p.boss, 0});
    }
    HealthBarController* controller = nullptr;
};

TEST_F(HealthBarControllerTest, SlidesFollowTheTable) {
    using Tweening::Ease;
    struct Slide {
        float to, duration;
        Ease ease;
    };
    // A target that is not a number marks a bar the call must leave alone. It has to be tested
    // with isnan, as such a value never compares equal, even to itself.
    const Slide stay{std::nanf(""), 0, Ease::Linear};
    struct Row {
        const char* call;
        std::function<void(HealthBarController*)> run;
        Slide player, enemy, boss;
    };
    // Each row gives the target x, duration and easing for the player, enemy and boss bars in that
    // order. Showing a bar takes 0.5 seconds for the ordinary ones and 0.2 for the boss's, and
    // hiding takes 0.2.
    const std::vector<Row> table{
        {"ShowHealthBars(false)",
         [](HealthBarController* c) { c->ShowHealthBars(false); },
         {-230, 0.5f, Ease::OutFlash},
         {230, 0.5f, Ease::OutFlash},
         {1134, 0.2f, Ease::InFlash}},
        {"ShowHealthBars(true)",
         [](HealthBarController* c) { c->ShowHealthBars(true); },
         {-230, 0.5f, Ease::OutFlash},
         {1134, 0.2f, Ease::InFlash},
         {211, 0.2f, Ease::InFlash}},
        {"HideHealthBars(false)",
         [](HealthBarController* c) { c->HideHealthBars(false); },
         {-1134, 0.2f, Ease::InFlash},
         {1134, 0.2f, Ease::InFlash},
         {1134, 0.2f, Ease::InFlash}},
        {"HideHealthBars(true)",
         [](HealthBarController* c) { c->HideHealthBars(true); },
         stay,
         {1134, 0.2f, Ease::InFlash},
         {1134, 0.2f, Ease::InFlash}},
    };
    // These starting points lie between the shown and hidden positions, so each slide has a
    // distance to cover in either direction.
    const Positions start{-600, 600, 600};
    for (const Row& row : table) {
        // The probes fall inside the 0.2 second slides, between their end and that of the 0.5
        // second ones, and after both.
        for (float probe : {0.1f, 0.25f, 0.6f}) {
            // Slides left from the previous round must go before the bars are parked, or they
            // would carry on moving them.
            Tweening::Tweens::Clear();
            Park(start);
            row.run(controller);
            Seconds(probe);
            const Positions now = Now();
            auto expect = [&](const char* bar, const Slide& s, float from, float at) {
                if (std::isnan(s.to)) {
                    EXPECT_FLOAT_EQ(at, from) << row.call << " " << bar;
                    return;
                }
                // Time is capped at the slide's duration, so a probe at 0.25 on a 0.2 second slide
                // is evaluated at its end.
                const float f = Tweening::Easing::Evaluate(s.ease, std::min(probe, s.duration), s.duration);
                // For the player's bar shown from -600 to -230, the expected x is -600 + 370 * f.
                // The tolerance of 1.5 units absorbs the difference between stepped frames and
                // exact time.
                EXPECT_NEAR(at, from + (s.to - from) * f, 1.5f) << row.call << " " << bar << " at " << probe;
            };
            expect("player", row.player, start.player, now.player);
            expect("enemy", row.enemy, start.enemy, now.enemy);
            expect("boss", row.boss, start.boss, now.boss);
        }
    }
}

TEST_F(HealthBarControllerTest, TheLastCallWins) {
    // The show needs 0.5 seconds and the hide, starting 0.1 later, is over at 0.3. If the show
    // were not replaced it would finish last and leave the bars on screen.
    controller->ShowHealthBars(false);
    Seconds(0.1f);
    controller->HideHealthBars(false);
    Seconds(1.0f);
    const Positions now = Now();
    EXPECT_FLOAT_EQ(now.player, -1134);
    EXPECT_FLOAT_EQ(now.enemy, 1134);
}

TEST_F(HealthBarControllerTest, BossAffixesComeOutOnceTheBarHasArrived) {
    // Enemy 1 of the test level is the boss, whose extra-damage and resistance foods are the ones
    // checked at the end.
    UseMainManager(1);
    Belmaro::BossHealthBar* boss = controller->BossBar();
    boss->DamageRect->SetAnchoredPosition({0, -52.9f}); // left out by an earlier fight
    controller->ShowHealthBars(true);
    // The tab is tucked in at once when the bar is shown, before any frame runs.
    EXPECT_FLOAT_EQ(boss->DamageRect->anchoredPosition().y, -6.3f);
    // Just short of the 0.2 seconds the boss's bar needs: it is already on its way, but the tabs
    // must not have started.
    Seconds(0.19f);
    EXPECT_LT(X(controller->EnemyBossHealthBarRect), 1134 - 1);
    EXPECT_FLOAT_EQ(boss->DamageRect->anchoredPosition().y, -6.3f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(controller->EnemyBossHealthBarRect), 211);
    EXPECT_FLOAT_EQ(boss->DamageRect->anchoredPosition().y, -52.9f);
    EXPECT_FLOAT_EQ(boss->ResistRect->anchoredPosition().y, -92.1f);
    // The level's boss takes extra damage from chips and resists energy.
    auto food = [](Engine::RectTransform* tab) {
        return tab->GetChild(0)->gameObject()->GetComponent<Engine::Image>()->sprite->name();
    };
    EXPECT_NE(food(boss->DamageRect.get()).find("chips"), std::string::npos);
    EXPECT_NE(food(boss->ResistRect.get()).find("energy"), std::string::npos);
}

} // namespace
