// The coin effects: the counter's bounce and count, the plain readout, the pool of flying
// icons and the rising coin that pays when it lands.
#include "fight/HudFixture.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Screen.h"
#include "framework/Extensions.h"
#include "screens/CoinGenerator.h"
#include "screens/CoinWidget.h"
#include "screens/CurrencyVFX.h"
#include "screens/ScrollingCoin.h"
#include "screens/WidgetCoins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

using namespace HudTesting;
using Belmaro::CoinWidget;
using Belmaro::CurrencyVFX;
using Belmaro::ScrollingCoin;
using Engine::Vector3;

// Every test starts with zero coins held and one counter already on the canvas, resting at scale
// 2. The fixtures further down derive from this one and add the icon pool and the rising coin, so
// a change to this SetUp reaches all of them. The coins live in static Game state, which is why
// they are reset before the counter is built.
class CoinWidgetTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Game::SetCoins(0);
        counter = ArenaContent::BuildCoinWidget();
        RectOf(counter)->SetLocalScale({2, 2, 2}); // its resting size, taken when it starts
        Place(counter);
    }
    std::string Shown() const { return counter->TextCoin->text; }
    CoinWidget* counter = nullptr;
};

TEST_F(CoinWidgetTest, ShowsTheCoinsHeldWhenItStarts) {
    Game::SetCoins(12500);
    // The coins are set before this second counter is built, so its first text is already 12500
    // although no count has run.
    CoinWidget* second = Place(ArenaContent::BuildCoinWidget());
    EXPECT_EQ(second->TextCoin->text, Extensions::ConvertNumber(12500));
    EXPECT_EQ(second->ShownCoins(), 0); // the first count runs up from 0
}

TEST_F(CoinWidgetTest, BouncePopsAndCountsUp) {
    Game::SetCoins(300);
    counter->Bounce();
    // The pop is applied inside the call, before any frame passes: 2 * 1.3 = 2.6.
    EXPECT_EQ(counter->transform()->localScale(), (Vector3{2.6f, 2.6f, 2.6f}));
    Seconds(0.25f);
    EXPECT_GT(counter->ShownCoins(), 0);
    EXPECT_LT(counter->ShownCoins(), 300);
    EXPECT_EQ(Shown(), Extensions::ConvertNumber(counter->ShownCoins()));
    // 0.55 s have now passed since the bounce, enough for both the count and the shrink back to
    // scale 2 to end.
    Seconds(0.3f);
    EXPECT_EQ(counter->ShownCoins(), 300);
    EXPECT_EQ(Shown(), "300");
    EXPECT_NEAR(counter->transform()->localScale().x, 2.0f, 1e-4f);
}

TEST_F(CoinWidgetTest, SpendingBouncesTheMainCounterAndAFailedSpendDoesNot) {
    // SpendCoins is given no widget, so the manager's reference is what ties a spend to this
    // counter.
    UseMainManager(0)->CoinWidget.Reset(counter);
    Game::SetCoins(50);
    // 80 is more than the 50 held: the spend is refused, and the scale shows that nothing bounced.
    // The next one succeeds and leaves 50 - 20 = 30.
    EXPECT_FALSE(Game::SpendCoins(80));
    EXPECT_EQ(counter->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_TRUE(Game::SpendCoins(20));
    EXPECT_EQ(counter->transform()->localScale(), (Vector3{2.6f, 2.6f, 2.6f}));
    Seconds(0.6f);
    EXPECT_EQ(Shown(), "30");
}

TEST_F(CoinWidgetTest, ABounceDuringACountStartsOverFromTheLastValueShown) {
    Game::SetCoins(1000);
    counter->Bounce();
    Seconds(0.2f);
    // This must be above 400 for the checks after the second bounce to hold, so the 0.2 s before
    // it has to carry the first count past that value.
    const int midway = counter->ShownCoins();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 1000);
    Game::SetCoins(400); // coins were spent meanwhile
    counter->Bounce();
    Frames(1);
    // The new count starts where the old one was, not at 0 nor at the old target.
    EXPECT_LE(counter->ShownCoins(), midway);
    // One frame into the second count the value is on its way down from midway and has not reached
    // 400 yet.
    EXPECT_GT(counter->ShownCoins(), 400);
    Seconds(0.6f);
    EXPECT_EQ(counter->ShownCoins(), 400);
    EXPECT_EQ(Shown(), "400");
    EXPECT_FALSE(counter->Counting());
    // The first count is gone for good: it does not come back to 1000.
    Seconds(1.0f);
    EXPECT_EQ(counter->ShownCoins(), 400);
}

TEST_F(CoinWidgetTest, OneCountAtATime) {
    Game::SetCoins(1000);
    // Each bounce comes two frames after the last, well inside the previous count. If a bounce
    // left the old count running, Kill would find two or three tweens instead of one.
    for (int i = 0; i < 3; ++i) {
        counter->Bounce();
        Frames(2);
    }
    EXPECT_EQ(Tweening::Tweens::Kill(counter), 1); // the count tweens are the widget's own
}

TEST_F(CoinWidgetTest, RecalculateCountsBetweenTheGivenValues) {
    // The target comes first and the starting value second, so this counts down from 250 to 50.
    counter->RecalculateCoins(50, 250);
    Frames(1);
    EXPECT_LE(counter->ShownCoins(), 250);
    EXPECT_GT(counter->ShownCoins(), 50);
    Seconds(0.5f);
    EXPECT_EQ(counter->ShownCoins(), 50);
}

TEST_F(CoinWidgetTest, PlainReadoutFollowsTheCoinsEveryFrame) {
    Engine::RectTransform* r = ArenaContent::BuildLayer(ui, "Readout");
    // The object stays inactive until CoinsText is set, so the component wakes with its text
    // already wired.
    r->gameObject()->SetActive(false);
    auto* readout = r->gameObject()->AddComponent<Belmaro::WidgetCoins>();
    readout->CoinsText.Reset(r->gameObject()->AddComponent<Engine::Text>());
    r->gameObject()->SetActive(true);
    Game::SetCoins(12500);
    Frames(1);
    // The plain readout writes the number as it is and jumps to it within one frame, with no count
    // in between.
    EXPECT_EQ(readout->CoinsText->text, "12500");
    Game::SetCoins(7);
    Frames(1);
    EXPECT_EQ(readout->CoinsText->text, "7");
}

// Flying icons.

class CurrencyVFXTest : public CoinWidgetTest {
protected:
    // The base SetUp has to run first, because the target is the icon inside the counter it
    // builds.
    void SetUp() override {
        CoinWidgetTest::SetUp();
        vfx = Place(ArenaContent::BuildCurrencyVFX(20));
        target = ArenaContent::CoinWidgetIcon(counter);
        // The target is set before the pool's first frame. A pool that has none by then takes the
        // main manager's counter, as the test with the second pool shows.
        vfx->Target.Reset(target);
        origin = vfx->DialogOfflineCoins_Origin.get();
        Frames(1);
    }
    // Lists the pool indexes marked as occupied, lowest first, so a test can compare them with the
    // launch order directly.
    std::vector<size_t> InFlight() const {
        std::vector<size_t> out;
        for (size_t i = 0; i < vfx->CoinRectsOccupied.size(); ++i)
            if (vfx->CoinRectsOccupied[i]) out.push_back(i);
        return out;
    }
    CurrencyVFX* vfx = nullptr;
    Engine::RectTransform* target = nullptr;
    Engine::RectTransform* origin = nullptr;
};

TEST_F(CurrencyVFXTest, ABurstLaunchesAtMostTwelveIcons) {
    // FlyTo returns how many icons it launched: 12 here, although 20 are free.
    EXPECT_EQ(vfx->FlyTo(origin, target, 0), 12);
    const std::vector<size_t> first = InFlight();
    ASSERT_EQ(first.size(), 12u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], i); // in pool order
        Engine::RectTransform* coin = vfx->CoinRects[i].get();
        EXPECT_TRUE(coin->gameObject()->activeSelf());
        EXPECT_EQ(coin->position(), origin->position());
        EXPECT_GE(coin->localScale().x, 0.7f);
        EXPECT_LE(coin->localScale().x, 1.3f);
        // Each icon gets one size factor between 0.7 and 1.3, used for both axes so that the
        // picture is not stretched.
        EXPECT_EQ(coin->localScale().x, coin->localScale().y);
    }
    // Index 12 is the first icon past the limit and has to stay hidden.
    EXPECT_FALSE(vfx->CoinRects[12]->gameObject()->activeSelf());
}

TEST_F(CurrencyVFXTest, TwoBurstsNeverShareAnIconInFlight) {
    const Vector3 counterAtLaunch = target->position(); // the counter's bounces move it
    vfx->FlyTo(origin, target, 0);
    Seconds(0.1f);
    // Icons of the first burst are mid-air: remember where they are headed from.
    std::vector<Vector3> before;
    for (size_t i = 0; i < 12; ++i)
        before.push_back(vfx->CoinRects[i]->position());
    // The pool holds 20 and the first burst still has 12 in the air, so 8 are left for this one.
    EXPECT_EQ(vfx->FlyTo(target, origin, 0), 8); // only the free ones
    EXPECT_EQ(InFlight().size(), 20u);
    // An icon taken over by the second burst would have jumped to that burst's start, so unchanged
    // positions prove none was reused.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(vfx->CoinRects[i]->position(), before[i]) << i;
    EXPECT_EQ(vfx->FlyTo(origin, target, 0), 0); // nothing left
    // The coins change while the icons are flying. The landings make the counter count to the
    // amount held, which is why it ends on 90.
    Game::SetCoins(90);
    Seconds(1.5f);
    // Everyone landed: the first burst on the counter, the second on the origin.
    EXPECT_TRUE(InFlight().empty());
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_FALSE(vfx->CoinRects[i]->gameObject()->activeSelf());
        // Indexes 0 to 11 belong to the first burst and 12 to 19 to the second, which flew the
        // opposite way.
        const Vector3 end = i < 12 ? counterAtLaunch : origin->position();
        EXPECT_LT((vfx->CoinRects[i]->position() - end).magnitude(), 1e-3f) << i;
    }
    // The sound plays once per landed icon, whichever way it flew: 12 + 8 = 20.
    EXPECT_EQ(PlayedCount("coinCollect"), 20);
    EXPECT_EQ(counter->ShownCoins(), 90);
}

TEST_F(CurrencyVFXTest, IconsWaitTheirTurn) {
    vfx->FlyTo(origin, target, 0.5f);
    // The delay is 0.5 s, so at 0.45 s the icons still sit on the origin, and 0.2 s later the
    // first one has left it.
    Seconds(0.45f);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(vfx->CoinRects[i]->position(), origin->position()) << i;
    Seconds(0.2f);
    EXPECT_NE(vfx->CoinRects[0]->position(), origin->position());
}

TEST_F(CurrencyVFXTest, AnEmptyPoolLaunchesNothing) {
    // Only the rects are cleared and the occupied flags are left alone, so this also covers the
    // two lists differing in length.
    vfx->CoinRects.clear();
    EXPECT_EQ(vfx->FlyTo(origin, target, 0), 0);
    vfx->FlyToTarget_FromClaimReward();
    Seconds(1.0f);
    EXPECT_EQ(PlayedCount("coinCollect"), 0);
}

TEST_F(CurrencyVFXTest, FromTheArenaTheIconsStartWhereTheCameraSeesTheObject) {
    MainManager* main = UseMainManager(0);
    Engine::GameObject* fighter = Engine::GameObject::Create("Fighter");
    fighter->transform()->SetPosition({1.5f, 0, 0});
    // The 0.2 s delay keeps the icons on their starting point while it is compared below.
    EXPECT_EQ(vfx->FlyTo(fighter->transform(), 0.2f), 12);
    // The icons start one unit above the object's own position, hence y = 1 for a fighter standing
    // at 0. The projected z is a depth and is dropped, as the canvas lies at z 0.
    Vector3 expected = main->MainCamera->WorldToScreenPoint({1.5f, 1, 0});
    expected.z = 0;
    EXPECT_LT((vfx->CoinRects[0]->position() - expected).magnitude(), 1e-2f);
}

// The rising coin.

class ScrollingCoinTest : public CurrencyVFXTest {
protected:
    // Each call builds a new coin, because a coin destroys itself when it lands or its time runs
    // out.
    ScrollingCoin* Coin() { return Place(ArenaContent::BuildScrollingCoin()); }
};

TEST_F(ScrollingCoinTest, CoinsArePaidWhenTheCoinLands) {
    Game::SetCoins(100);
    ScrollingCoin* coin = Coin();
    // The Ref turns false once the coin is destroyed, where the raw pointer could no longer be
    // used to ask.
    Engine::Ref<ScrollingCoin> alive(coin);
    coin->Rise(25, 0.2f, target);
    EXPECT_EQ(coin->MyText->text, "25");
    EXPECT_EQ(played, std::vector<std::string>{"coinScrollingAppear"});
    EXPECT_EQ(coin->transform()->localScale(), (Vector3{1.2f, 1.2f, 1.2f}));
    Seconds(0.95f); // delay + 0.3 s pop + most of the 0.5 s flight
    EXPECT_EQ(Game::Coins, 100);
    EXPECT_TRUE(alive);
    // The whole course takes 0.2 + 0.3 + 0.5 = 1.0 s, so the two waits check just before it, at
    // 0.95 s, and just after, at 1.05 s.
    Seconds(0.1f);
    EXPECT_EQ(Game::Coins, 125);
    EXPECT_FALSE(alive);
    Seconds(0.6f);
    EXPECT_EQ(counter->ShownCoins(), 125); // the counter bounced and counted
    EXPECT_EQ(Game::Coins, 125);           // paid once
}

TEST_F(ScrollingCoinTest, TheCoinsOffsetsAreCanvasUnitsAtEveryWindowSize) {
    // The rising coin lands half a step (20 canvas units) under the counter, and the icons'
    // sideways swing scales with the canvas: the same picture at any window size.
    std::vector<float> swings;
    for (int width : {1080, 540}) {
        Engine::Screen::SetResolution(width, width * 16 / 9);
        Frames(1); // the canvas takes the new scale
        // The canvas is laid out for a width of 1080, so the scale is 1 in the first pass and 0.5
        // in the second.
        const float scale = static_cast<float>(width) / 1080.0f;
        ASSERT_NEAR(Belmaro::FloatingText::CanvasScale(target), scale, 1e-4f);
        ScrollingCoin* coin = Coin();
        Engine::Transform* rect = coin->MyRect.get();
        rect->SetPosition(target->position() + Vector3{0, -600 * scale, 0});
        coin->Rise(1, 0, target);
        // Read before the landing, because the bounce that follows moves the icon.
        const Vector3 counterAt = target->position();
        Engine::Ref<ScrollingCoin> alive(coin);
        Seconds(0.75f);
        Vector3 last;
        // With no delay the coin lands after 0.8 s. From 0.75 s on, steps of half a millisecond
        // keep the last position seen very close to the landing point, and the rect is read only
        // while the coin exists.
        while (alive) {
            last = rect->position();
            Engine::Loop::Step(0.0005f);
        }
        EXPECT_NEAR(last.x, counterAt.x, 1.0f) << width;
        EXPECT_NEAR(counterAt.y - last.y, 20 * scale, 1.0f) << width;
        // The counter has to settle back before its position serves as the end of the icons' path.
        Seconds(1.0f);

        // The same seed in both passes gives the icons the same random swings, so only the scale
        // differs between the two results.
        Engine::Random::InitState(7);
        float widest = 0;
        // How far aside from the straight path an icon swings, measured across at its height.
        Engine::RectTransform* from = vfx->MovableRect.get();
        ASSERT_NE(from, nullptr);
        from->SetPosition(target->position() + Vector3{-200 * scale, -900 * scale, 0});
        const Vector3 start = from->position(), end = target->position();
        // Gives the x of the straight line from start to end at height y. At scale 1 the line runs
        // 200 across and 900 up, so 450 above the start it lies 100 to the right.
        auto pathX = [&](float y) { return start.x + (y - start.y) * (end.x - start.x) / (end.y - start.y); };
        vfx->FlyTo(from, target, 0);
        for (int f = 0; f < 70; ++f) {
            Frames(1);
            for (const auto& icon : vfx->CoinRects)
                if (icon->gameObject()->activeSelf())
                    widest = std::max(widest, std::fabs(icon->position().x - pathX(icon->position().y)));
        }
        swings.push_back(widest);
        Seconds(1.0f);
    }
    // The resolution is global state, so it is put back for the tests that follow.
    Engine::Screen::SetResolution(1080, 1920);
    ASSERT_EQ(swings.size(), 2u);
    // The lower bound matters to the last check: two swings of zero would also pass as one being
    // half the other.
    EXPECT_GT(swings[0], 10.0f);
    EXPECT_LE(swings[0], 2 * 40.0f + 1);
    EXPECT_NEAR(swings[1], swings[0] * 0.5f, 1.0f);
}

TEST_F(ScrollingCoinTest, WithoutATargetCoinsArePaidAtOnce) {
    Game::SetCoins(10);
    // Asks for the time save alone. Finding both flags set later shows that the payout added its
    // own request and did not replace this one.
    Game::SaveData(false, true);
    ScrollingCoin* coin = Coin();
    Engine::Ref<ScrollingCoin> alive(coin);
    coin->Rise(5, 0, nullptr);
    EXPECT_EQ(Game::Coins, 15);
    // Credited coins are saved; the time save already asked for is kept.
    EXPECT_TRUE(Game::DataSaveRequested);
    EXPECT_TRUE(Game::TimeSaveRequested);
    // A coin with nowhere to fly still shows its number for about a second before it goes.
    Seconds(0.9f);
    EXPECT_TRUE(alive);
    Seconds(0.2f);
    EXPECT_FALSE(alive);
    // A coin destroyed before landing pays on its way out, so this one must remember that it has
    // already paid.
    EXPECT_EQ(Game::Coins, 15);
}

TEST_F(ScrollingCoinTest, ACoinGoneBeforeLandingStillPays) {
    Game::SetCoins(0);
    ScrollingCoin* coin = Coin();
    coin->Rise(40, 0, target);
    // The coin is removed while it is still popping, long before its landing would have paid.
    Engine::Object::Destroy(coin->gameObject());
    Frames(1);
    EXPECT_EQ(Game::Coins, 40);
}

TEST_F(ScrollingCoinTest, NothingRisesWithoutTheMainSceneManager) {
    Game::SetCoins(10);
    // No manager is set up here, and the call drops the coin altogether, amount included. With a
    // manager but no usable template the amount is paid, as a later test shows.
    ScrollingCoin::DisplayCoin({0, 1, 0}, 30, 0);
    Frames(1);
    EXPECT_EQ(Game::Coins, 10);
    EXPECT_EQ(Count("Scrolling Coin"), 0);
    EXPECT_TRUE(played.empty());
}

TEST_F(ScrollingCoinTest, ARisingCoinFromTheArenaFliesToTheCounter) {
    MainManager* main = UseMainManager(0);
    main->CoinWidget.Reset(counter);
    main->CurrencyVFX.Reset(vfx);
    Game::SetCoins(0);
    const Vector3 from{1.5f, 0.5f, 0};
    ScrollingCoin::DisplayCoin(from, 30, 0.1f);
    // The amount is added to the copy's name, and that name is how the tests find it.
    Engine::GameObject* copy = Engine::GameObject::Find("Scrolling Coin 30");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), main->UIFxGroup.get());
    Vector3 screen = main->MainCamera->WorldToScreenPoint(from);
    screen.z = 0;
    EXPECT_LT((copy->transform()->position() - screen).magnitude(), 1e-3f);
    auto* coin = copy->GetComponent<ScrollingCoin>();
    EXPECT_EQ(coin->TargetRect.get(), vfx->Target.get());
    EXPECT_EQ(coin->MyText->text, "30");
    // The landing is due at 0.1 + 0.3 + 0.5 = 0.9 s, between this check at 0.8 s and the next at
    // 1.0 s.
    Seconds(0.8f);
    EXPECT_EQ(Game::Coins, 0);
    Seconds(0.2f);
    EXPECT_EQ(Game::Coins, 30);
    EXPECT_EQ(Engine::GameObject::Find("Scrolling Coin 30"), nullptr);
    EXPECT_TRUE(counter->Counting());
}

TEST_F(ScrollingCoinTest, ABurstOfRisingCoinsLeavesEveryNumberReadable) {
    // A finisher pays six coins at nearly one point, 0.15 s apart; each shows its number while it
    // pops, and none may cover another.
    MainManager* main = UseMainManager(0);
    main->CoinWidget.Reset(counter);
    main->CurrencyVFX.Reset(vfx);
    // All six coins are requested before a single frame runs, so every one exists when the boxes
    // are read.
    for (int i = 0; i < 6; ++i)
        ScrollingCoin::DisplayCoin({1.5f + 0.05f * static_cast<float>(i % 2), 0.5f, 0}, 3,
                                   0.15f * static_cast<float>(i));
    std::vector<std::array<Engine::Vector3, 4>> boxes;
    for (Engine::GameObject* go : Engine::World::Get().AllGameObjects())
        if (auto* coin = go->GetComponent<ScrollingCoin>()) boxes.push_back(coin->MyRect->GetWorldCorners());
    ASSERT_EQ(boxes.size(), 6u);
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b) {
            // Corner 0 is the lower left and corner 2 the upper right. The overlap comes out
            // negative when the boxes are apart on that axis.
            const float w = std::min(boxes[a][2].x, boxes[b][2].x) - std::max(boxes[a][0].x, boxes[b][0].x);
            const float h = std::min(boxes[a][2].y, boxes[b][2].y) - std::max(boxes[a][0].y, boxes[b][0].y);
            const float area = (boxes[a][2].x - boxes[a][0].x) * (boxes[a][2].y - boxes[a][0].y);
            // Both sides must be positive, since two negative ones would multiply to a false
            // overlap: -3 * -2 = 6.
            const float shared = w > 0 && h > 0 ? w * h : 0;
            EXPECT_LT(shared, 0.1f * area)
                << a << " and " << b << ": " << boxes[a][0].y << ".." << boxes[a][2].y << " / "
                << boxes[b][0].y << ".." << boxes[b][2].y;
        }
    // The last coin waits 0.75 s and needs 0.8 s more, so all have landed by 1.55 s and paid 6 * 3
    // = 18.
    Seconds(2.0f);
    EXPECT_EQ(Game::Coins, 18); // every coin still pays
}

TEST_F(ScrollingCoinTest, WithoutFlyingCoinsTheCoinPaysAtOnce) {
    MainManager* main = UseMainManager(0);
    // The manager gets a counter but no CurrencyVFX. The rising coin takes its target from there,
    // so it has none and pays within the call: 5 + 30 = 35.
    main->CoinWidget.Reset(counter);
    Game::SetCoins(5);
    ScrollingCoin::DisplayCoin({0, 1, 0}, 30, 0);
    EXPECT_EQ(Game::Coins, 35);
    EXPECT_NE(Engine::GameObject::Find("Scrolling Coin 30"), nullptr); // shown, gone in 1 s
    Seconds(1.1f);
    EXPECT_EQ(Engine::GameObject::Find("Scrolling Coin 30"), nullptr);
}

TEST_F(CurrencyVFXTest, WithoutATargetTheIconsFlyToTheMainCounter) {
    MainManager* main = UseMainManager(0);
    main->CoinWidget.Reset(counter);
    // The fixture's own pool already has a target, so a second one is built without any and given
    // a frame to find it.
    CurrencyVFX* other = Place(ArenaContent::BuildCurrencyVFX(4));
    Frames(1);
    EXPECT_EQ(other->Target.get(), counter->transform());
    EXPECT_EQ(other->Counter(), counter);
}

TEST_F(ScrollingCoinTest, CoinsThatCannotBeShownArePaidAtOnce) {
    // The game database names a coin template nobody registered.
    UseMainManager(0);
    GameDatabase db = TestDatabase();
    db.ScrollingCoinTemplate = "NoSuchTemplate";
    GameDatabase::SetGlobal(db);
    Game::SetCoins(10);
    ScrollingCoin::DisplayCoin({0, 1, 0}, 30, 0);
    EXPECT_EQ(Game::Coins, 40);
}

// The coin generator's fountain.

TEST_F(CoinWidgetTest, CoinGeneratorPlaysItsParticlesOnDemand) {
    Engine::GameObject* go = Engine::GameObject::Create("Generator");
    // Kept inactive until playOnAwake is off, otherwise the fountain could start by itself on
    // activation.
    go->SetActive(false);
    auto* particles = go->AddComponent<Engine::ParticleSystem>();
    particles->playOnAwake = false;
    go->AddComponent<Belmaro::CoinGenerator>();
    go->SetActive(true);
    EXPECT_FALSE(particles->isPlaying());
    // The method is looked up by this string, so renaming it means changing the text here as well.
    go->SendMessage("GenerateCoin");
    EXPECT_TRUE(particles->isPlaying());
}

} // namespace
