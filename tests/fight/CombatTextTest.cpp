// The fight's floating texts: damage numbers (colour, text, flight, sound, lifetime), the
// failure marker and the shared shout label with its sounds and vibration.
#include "fight/HudFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "fight/FloatingText.h"
#include "fight/ScrollingDamage.h"
#include "fight/ScrollingFail.h"
#include "fight/ShoutText.h"
#include "framework/Extensions.h"
#include "screens/CoinWidget.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <set>

namespace {

using namespace HudTesting;
using Belmaro::ScrollingDamage;
using Belmaro::ScrollingFail;
using Belmaro::ShoutText;
using Engine::Color;

class CombatTextTest : public HudTest {
protected:
    // Builds a fresh number for each call, so colour, text and tweens of an earlier one can't leak
    // into the next check. The place is the same each time, because the tests that use this look
    // at the number itself.
    ScrollingDamage* Damage(int amount, bool right, bool critical, bool bonus, bool immune) {
        ScrollingDamage* d = Place(ArenaContent::BuildScrollingDamage());
        d->Display({500, 900, 0}, amount, right, critical, bonus, immune);
        return d;
    }
};

TEST_F(CombatTextTest, DamageColourFirstMatchWins) {
    struct Case {
        bool critical, bonus, immune;
        Color expected;
    };
    // The order of precedence is critical, bonus, immune, normal. A hit with several marks takes
    // the colour of the first that applies, so one with both bonus and immune shows the bonus
    // colour.
    const std::vector<Case> cases{
        {false, false, false, ArenaContent::NormalDamageColor},
        {true, false, false, ArenaContent::CriticalDamageColor},
        {true, true, false, ArenaContent::CriticalDamageColor}, // a critical hit on a weak spot
        {true, false, true, ArenaContent::CriticalDamageColor},
        {false, true, false, ArenaContent::BonusDamageColor},
        {false, true, true, ArenaContent::BonusDamageColor},
        {false, false, true, ArenaContent::ImmuneDamageColor}, // a blocked hit
        {true, true, true, ArenaContent::CriticalDamageColor},
    };
    for (const Case& c : cases) {
        ScrollingDamage* d = Damage(12, true, c.critical, c.bonus, c.immune);
        EXPECT_EQ(d->DamageText->color, c.expected) << c.critical << c.bonus << c.immune;
    }
}

TEST_F(CombatTextTest, DamageSoundFollowsTheAmount) {
    struct Case {
        int damage;
        const char* sound; // null: none
    };
    // The cases sit on both sides of each limit: 0 and less is silent, 1 to 9 is low, 10 to 19 is
    // medium, and 20 or more is high.
    for (const Case& c : std::vector<Case>{{0, nullptr},
                                           {-3, nullptr},
                                           {1, "damageLow"},
                                           {9, "damageLow"},
                                           {10, "damageMedium"},
                                           {19, "damageMedium"},
                                           {20, "damageHigh"},
                                           {250, "damageHigh"}}) {
        // Keeps only this number's sound in the record, so the comparison also catches a second
        // sound.
        played.clear();
        ScrollingDamage* d = Damage(c.damage, false, false, false, false);
        EXPECT_EQ(d->DamageText->text, Extensions::ConvertNumber(c.damage));
        if (c.sound) {
            EXPECT_EQ(played, std::vector<std::string>{c.sound}) << c.damage;
        } else {
            EXPECT_TRUE(played.empty()) << c.damage;
        }
    }
    EXPECT_EQ(Damage(0, false, false, false, false)->DamageText->text, "0");
}

// The number grows to full size by 0.3 s, has finished its flight by 0.45 s, has shrunk to nothing
// by 0.85 s and is destroyed between 1.15 s and 1.25 s. The checks below step through these
// moments in turn.
TEST_F(CombatTextTest, DamageNumberFliesToItsSideAndGoes) {
    for (bool right : {true, false}) {
        ScrollingDamage* d = Damage(40, right, false, false, false);
        Engine::RectTransform* text = d->DamageText->rectTransform();
        // Taken right after Display, before the first frame moves the text, so that the flight can
        // be measured from it.
        const Engine::Vector2 start = text->anchoredPosition();
        EXPECT_EQ(text->localScale(), Engine::Vector3::zero());
        // The object itself stays where Display put it; the flight belongs to the text inside it.
        EXPECT_EQ(d->transform()->position(), (Engine::Vector3{500, 900, 0}));
        Seconds(0.3f);
        EXPECT_NEAR(text->localScale().x, 1.0f, 1e-4f);
        Seconds(0.15f);
        const Engine::Vector2 moved = text->anchoredPosition() - start;
        EXPECT_FLOAT_EQ(moved.x, right ? 140.0f : -140.0f);
        // The rise is random, so only its range can be checked, while the sideways move is a fixed
        // 140.
        EXPECT_GE(moved.y, 50.0f);
        EXPECT_LE(moved.y, 300.0f);
        const float angle = text->localEulerAngles().z;
        // The tilt is at most 15 degrees either way. Angles are read as 0 to 360, so a tilt of -15
        // shows up as 345, which is why two ranges are accepted.
        EXPECT_TRUE(angle <= 15.01f || angle >= 344.99f) << angle;
        Seconds(0.4f);
        EXPECT_NEAR(text->localScale().x, 0.0f, 1e-4f);
        // A Ref turns false once its object is destroyed; the plain pointer d could not tell.
        Engine::Ref<ScrollingDamage> alive(d);
        Seconds(0.3f); // 1.15 s
        EXPECT_TRUE(alive);
        Seconds(0.1f);
        EXPECT_FALSE(alive);
    }
}

TEST_F(CombatTextTest, ADamageNumberStaysBetweenTheFightersAndTheHudBand) {
    // From a head just under the band, a number would rise up to 300 canvas units into the
    // bars; it rises only as far as the band allows, at every window size. From a head that
    // stands higher still (a close-up), it sinks below the band instead.
    for (int width : {1080, 540}) {
        // Both sizes have the same shape, 1080 x 1920 and 540 x 960, so only the scale between
        // canvas units and pixels differs.
        Engine::Screen::SetResolution(width, width * 16 / 9);
        Frames(1);
        const float scale = static_cast<float>(width) / 1080.0f;
        const float height = static_cast<float>(width * 16 / 9);
        for (float fromTop : {420.0f, 200.0f, 900.0f}) {
            // The rise is random, and a single seed might happen to stay low. Twelve seeds try
            // short and long rises for each start.
            for (uint64_t seed = 1; seed <= 12; ++seed) {
                Engine::Random::InitState(seed);
                ScrollingDamage* d = Place(ArenaContent::BuildScrollingDamage());
                // Screen y counts from the bottom, while fromTop is in canvas units from the top.
                // At width 540, 420 units become 210 pixels and the start lies at 960 - 210 = 750.
                d->Display({300 * scale, height - fromTop * scale, 0}, 12, true, false, false, false);
                Engine::RectTransform* text = d->DamageText->rectTransform();
                const float startY = text->position().y;
                Seconds(0.45f); // the move is over
                // Turns the text's position back into canvas units from the top and takes off half
                // its height to get its upper edge. With width 540 and the text at y 660, that is
                // 300 / 0.5 = 600 less half the height. This counts on the position being the
                // text's middle.
                const float top = (height - text->position().y) / scale - text->rect().height / 2;
                EXPECT_GE(top, ArenaContent::PlateBottom) << width << " " << fromTop << " " << seed;
                // From 900 units down, even the longest rise of 300 ends 600 units from the top,
                // so here the band must not turn the rise into a sink.
                if (fromTop >= 900) {
                    EXPECT_GT(text->position().y, startY) << "room enough: it still rises";
                }
                // Removed at once, so the numbers of 72 rounds don't pile up on the canvas.
                Engine::Object::DestroyImmediate(d->gameObject());
            }
        }
    }
    // The window size is shared state, so it goes back to full size for the tests that follow.
    Engine::Screen::SetResolution(1080, 1920);
}

TEST_F(CombatTextTest, NothingFloatsWithoutTheMainSceneManager) {
    // Counting the objects before and after catches a copy that was created under whatever name,
    // or left without a parent.
    const size_t objects = Engine::World::Get().AllGameObjects().size();
    ScrollingDamage::ShowDamage({0, 1.4f, 0}, 25, true, true, false, false);
    ScrollingFail::ShowFail();
    Frames(1);
    EXPECT_EQ(Engine::World::Get().AllGameObjects().size(), objects);
    EXPECT_TRUE(played.empty());
    // A missing manager is a normal state for these calls, so they give up without reporting an
    // error.
    EXPECT_TRUE(capture->Errors().empty());
}

TEST_F(CombatTextTest, DamageNumberAppearsOnTheUpperLayerOverTheFighter) {
    MainManager* main = UseMainManager(0);
    const Engine::Vector3 over{1.5f, 1.4f, 0};
    ScrollingDamage::ShowDamage(over, 25, true, false, true, false);
    // The copy carries the amount in its name, which is how the test finds it among the other
    // objects.
    Engine::GameObject* copy = Engine::GameObject::Find("Scrolling Damage 25");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), main->UIFxGroupUpperLayer.get());
    Engine::Vector3 screen = main->MainCamera->WorldToScreenPoint(over);
    // WorldToScreenPoint gives the depth in z, but the number lies flat on the canvas.
    screen.z = 0;
    EXPECT_LT((copy->transform()->position() - screen).magnitude(), 1e-3f);
    auto* damage = copy->GetComponent<ScrollingDamage>();
    EXPECT_EQ(damage->DamageText->text, "25");
    EXPECT_EQ(damage->DamageText->color, ArenaContent::BonusDamageColor);
    EXPECT_EQ(played, std::vector<std::string>{"damageHigh"});
}

TEST_F(CombatTextTest, FailMarkerAppearsOnTheEffectLayerAndBouncesTheCounter) {
    MainManager* main = UseMainManager(0);
    Belmaro::CoinWidget* counter = Place(ArenaContent::BuildCoinWidget());
    main->CoinWidget.Reset(counter);
    // Set before the failure, so the counter has an amount to show and any change to it would be
    // seen.
    Game::SetCoins(80);
    ScrollingFail::ShowFail();
    Engine::GameObject* copy = Engine::GameObject::Find("Scrolling Fail");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), main->UIFxGroup.get());
    // The failure alone sets the counter going. No coins are added or taken, so it must end on the
    // same 80 it started with.
    EXPECT_TRUE(counter->Counting());
    // The marker is gone by 1.55 s, as FailMarkerRisesFadesAndGoes measures, so 1.6 s is enough
    // for it to disappear.
    Seconds(1.6f);
    EXPECT_EQ(Engine::GameObject::Find("Scrolling Fail"), nullptr);
    EXPECT_EQ(counter->ShownCoins(), 80);
}

TEST_F(CombatTextTest, DamageTemplateIsCopiedByItsDatabaseName) {
    Engine::RectTransform* layer = ArenaContent::BuildLayer(ui, "Layer");
    Engine::GameObject* copy = Belmaro::FloatingText::Instantiate(
        GameDatabase::Global().ScrollingDamageTemplate, layer, "Scrolling Damage 7");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform()->parent(), layer);
    EXPECT_NE(copy->GetComponent<ScrollingDamage>(), nullptr);
    EXPECT_EQ(Belmaro::FloatingText::Instantiate("NoSuchTemplate", layer, "x"), nullptr);
    // Asked a second time on purpose: a missing template gives null each time but is reported as
    // an error only the first time, so a fight can't flood the log with it.
    EXPECT_EQ(Belmaro::FloatingText::Instantiate("NoSuchTemplate", layer, "x"), nullptr);
    EXPECT_EQ(capture->Errors().size(), 1u); // reported once
}

TEST_F(CombatTextTest, FailMarkerRisesFadesAndGoes) {
    ScrollingFail* fail = Place(ArenaContent::BuildScrollingFail());
    Engine::RectTransform* rect = fail->MyRect.get();
    Engine::CanvasGroup* group = fail->MyCanvasGroup.get();
    // Moved away first, to show that Display puts the marker at its own starting point wherever it
    // stood before.
    rect->SetAnchoredPosition({300, 300});
    fail->Display();
    EXPECT_EQ(rect->anchoredPosition(), (Engine::Vector2{0, -93}));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // The marker is fully visible by 0.5 s, has risen from -93 to 415 by 1.0 s, has faded out and
    // begun to shrink by 1.2 s, and is destroyed between 1.45 s and 1.55 s.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    Seconds(0.5f);
    EXPECT_NEAR(rect->anchoredPosition().y, 415.0f, 1e-3f);
    EXPECT_NEAR(rect->localScale().x, 1.0f, 1e-4f);
    Seconds(0.2f);
    EXPECT_NEAR(group->alpha, 0.0f, 1e-4f);
    EXPECT_LT(rect->localScale().x, 1.0f);
    // Already invisible, the marker still exists for a moment; the Ref shows when it is really
    // destroyed.
    Engine::Ref<ScrollingFail> alive(fail);
    Seconds(0.25f);
    EXPECT_TRUE(alive);
    Seconds(0.1f);
    EXPECT_FALSE(alive);
}

// The shout.

class ShoutTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        shout = Place(ArenaContent::BuildShoutText());
        // Gives the label a vibration to play, which appears as "haptic" in the sound lists
        // expected below.
        shout->ShoutHaptic = std::make_shared<Belmaro::HapticEffect>();
    }
    // Counts the label's tweens by killing them, since Kill returns how many it ended. The
    // animation stops with this call, so it has to be the last check of a test.
    int ShoutTweens() { return Tweening::Tweens::Kill(shout->transform()); }
    ShoutText* shout = nullptr;
};

TEST_F(ShoutTest, EachTypeHasItsTextColoursAndSounds) {
    struct Case {
        ShoutText::ShoutTypes type;
        const char* text; // null: an exclamation
        const char* face;
        const char* edge;
        std::vector<std::string> sounds; // "voice" stands for the exclamation's voice line
    };
    // The sounds are compared in order as well as by name, so swapping two of them in Shout breaks
    // a case here.
    const std::vector<Case> cases{
        {ShoutText::ShoutTypes::Critical,
         "CRITICAL",
         "#F58500",
         "#9F5A01",
         {"textCritical", "haptic", "MuffleDipSeq 0.1 0.1"}},
        {ShoutText::ShoutTypes::MegaDamage,
         nullptr,
         "#E30008",
         "#8F0000",
         {"voice", "textMajorDamage", "haptic"}},
        {ShoutText::ShoutTypes::BossFight,
         "BOSS FIGHT!",
         "#F58500",
         "#9F5A01",
         {"haptic", "BossFightShoutSeq 0.35 2", "BossThemeIn", "voiceBossFight"}},
        {ShoutText::ShoutTypes::Overkill,
         "OVERKILL",
         "#F58500",
         "#9F5A01",
         {"textOverkill", "haptic", "MuffleDipSeq 0.1 0.1"}},
    };
    for (const Case& c : cases) {
        played.clear();
        shout->Shout(c.type);
        const std::string& text = shout->MyText->text;
        std::vector<std::string> expected = c.sounds;
        if (c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            const auto& table = ShoutText::MegaDamageTexts;
            // The exclamation is random, so the test looks up which one was shown. Its index names
            // the voice line that belongs to it: the third entry expects "voice 2".
            const auto it = std::find(table.begin(), table.end(), text);
            ASSERT_NE(it, table.end()) << text;
            std::replace(expected.begin(), expected.end(), std::string("voice"),
                         "voice " + std::to_string(it - table.begin()));
        }
        EXPECT_EQ(played, expected) << text;
        EXPECT_EQ(shout->MyText->color, Color::Hex(c.face)) << text;
        EXPECT_EQ(shout->MyShadow->effectColor, Color::Hex(c.edge)) << text;
        EXPECT_EQ(shout->MyOutline->effectColor, Color::Hex(c.edge)) << text;
    }
}

TEST_F(ShoutTest, VoicesOnlyWhenEnabled) {
    // Takes away just the spoken line of each shout. The other sounds, the vibration and the boss
    // theme stay, in the same order as before.
    shout->voiceEnabled = false;
    shout->Shout(ShoutText::ShoutTypes::MegaDamage);
    shout->Shout(ShoutText::ShoutTypes::BossFight);
    EXPECT_EQ(played, (std::vector<std::string>{"textMajorDamage", "haptic", "haptic",
                                                "BossFightShoutSeq 0.35 2", "BossThemeIn"}));
}

TEST_F(ShoutTest, EveryExclamationComesUp) {
    std::set<std::string> seen;
    // The choice is random, and 200 shouts give each entry many chances to come up. The set keeps
    // each text once, so the count also requires that the table has no text twice.
    for (int i = 0; i < 200; ++i) {
        shout->Shout(ShoutText::ShoutTypes::MegaDamage);
        seen.insert(shout->MyText->text);
    }
    EXPECT_EQ(seen.size(), ShoutText::MegaDamageTexts.size());
}

TEST_F(ShoutTest, TheSecondShoutOfAFrameWins) {
    // A critical finisher hit shouts twice in one frame.
    shout->Shout(ShoutText::ShoutTypes::Critical);
    shout->Shout(ShoutText::ShoutTypes::MegaDamage);
    // The second shout replaces the text, the colours and the animation, but the sound of the
    // first has already started and is still heard.
    EXPECT_EQ(PlayedCount("textCritical"), 1);
    EXPECT_EQ(PlayedCount("textMajorDamage"), 1);
    EXPECT_EQ(shout->MyText->color, Color::Hex("#E30008"));
    EXPECT_NE(shout->MyText->text, "CRITICAL");
    // Only the second shout's animation runs: its four tweens, none left from the first.
    Engine::Transform* t = shout->transform();
    // The pop starts again from nothing and doesn't carry on from the first shout's size.
    EXPECT_EQ(t->localScale(), Engine::Vector3::zero());
    EXPECT_EQ(ShoutTweens(), 4);
}

TEST_F(ShoutTest, PopsGrowsSwaysAndShrinks) {
    Engine::Transform* t = shout->transform();
    shout->Shout(ShoutText::ShoutTypes::Overkill);
    // The sway starts at -5 degrees, which reads as 355.
    EXPECT_NEAR(t->localEulerAngles().z, 355.0f, 1e-3f);
    // The label pops to full size by 0.4 s, grows on to 1.2 by 0.7 s and has shrunk away by 1.7 s.
    Seconds(0.4f);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f);
    Seconds(0.3f);
    EXPECT_NEAR(t->localScale().x, 1.2f, 1e-4f);
    Seconds(1.0f);
    EXPECT_NEAR(t->localScale().x, 0.0f, 1e-4f);
    // The sway goes on until the next shout.
    const float a = t->localEulerAngles().z;
    Seconds(0.15f);
    EXPECT_NE(t->localEulerAngles().z, a);
    // Of the four tweens a shout starts, the three others have ended by now and only the sway is
    // left.
    EXPECT_EQ(ShoutTweens(), 1);
}

} // namespace
