// The upgrade cards of the start screen: buying, the free upgrade by ad offered on every card
// while nothing is affordable, the claim of offline coins, the affordability scan, the colour and
// grey looks, and the texts.
#include "ScreensFixture.h"

#include "fight/PlayerHuman.h"
#include "framework/Extensions.h"

namespace {

using namespace ScreensTesting;
using State = WidgetUpgrade::State;

// Runs the three upgrade cards inside the real intro dialog: card 0 raises health, card 1 damage
// and card 2, the generator, LevelCritical. A test writes coins, levels and offer flags straight
// into Game, lets the dialog redraw by opening it or through States(), and then reads what the
// cards offer and how they look. Upgrade() acts on whatever the card offers at that moment: a
// purchase, an ad or a claim. Ads answer after the fixture's half second, so their outcome can be
// checked only once simulated time has passed.
class UpgradeCardsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        BuildScreens();
        Game::AdUpgradeReady = false;
    }
    // The cards' offers after the intro dialog has redrawn them.
    std::vector<State> States() {
        // Tests change Game directly, which redraws nothing by itself; without this call GetState
        // could return the offer from before the change.
        screen.Intro->UpdateView();
        std::vector<State> out;
        for (int i = 0; i < 3; ++i)
            out.push_back(Card(i)->GetState());
        return out;
    }
};

TEST_F(UpgradeCardsTest, ExactPriceBuysLeavesNoCoinsAndTheCardTurnsGrey) {
    Game::SetCoins(Balance::NextPlayerHealthUpgradeCost(1)); // 10
    OpenIntro();
    WidgetUpgrade* health = Card(0);
    ASSERT_TRUE(InColour(health));
    // Cleared after the dialog has opened, so that a request found below can only come from the
    // purchase itself.
    Game::DataSaveRequested = Game::TimeSaveRequested = false;
    health->Upgrade();
    EXPECT_EQ(Game::Coins, 0);
    EXPECT_EQ(Game::LevelHealth, 2);
    EXPECT_EQ(PlayedCount("uiUpgrade"), 1);
    EXPECT_TRUE(Game::DataSaveRequested && Game::TimeSaveRequested);
    // The dialog redrew: the next price (37) is out of reach.
    EXPECT_TRUE(InGrey(health));
    EXPECT_EQ(health->LevelText->text, "2");
    EXPECT_EQ(health->PriceText->text, Extensions::ConvertNumber(Balance::NextPlayerHealthUpgradeCost(2)));
    EXPECT_EQ(health->DescriptionText->text, Extensions::ConvertNumber(Balance::PlayerHealth(2)));
}

TEST_F(UpgradeCardsTest, TooFewCoinsChangesNothingButSoundsAndSaves) {
    Game::SetCoins(14);
    OpenIntro();
    // The refused purchase asks for a save too; clearing the flag first ties the request to the
    // Upgrade call.
    Game::DataSaveRequested = false;
    Card(1)->Upgrade(); // damage costs 15
    EXPECT_EQ(Game::Coins, 14);
    EXPECT_EQ(Game::LevelDamage, 1);
    EXPECT_EQ(PlayedCount("uiUpgradeNotEnough"), 1);
    EXPECT_EQ(PlayedCount("uiUpgrade"), 0);
    EXPECT_TRUE(Game::DataSaveRequested);
}

TEST_F(UpgradeCardsTest, AfterALostFightEveryCardOffersTheAdAndOneFreeUpgradeEndsTheOffer) {
    // Three coins are below the cheapest level 1 price (10 for health), so nothing is affordable.
    // The ad offer needs that as well as AdUpgradeReady.
    Game::SetCoins(3);
    Game::AdUpgradeReady = true;
    OpenIntro();
    EXPECT_EQ(States(), (std::vector<State>{State::WatchAd, State::WatchAd, State::WatchAd}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(Card(i)->ButtonWatch));
        EXPECT_FALSE(Shown(Card(i)->ButtonBuy));
        EXPECT_TRUE(InColour(Card(i))) << "the free offer is drawn in colour even without coins";
    }
    Card(1)->Upgrade();
    EXPECT_EQ(Game::LevelDamage, 1) << "nothing before the ad has ended";
    // Just past the ad's 0.5 s delay. The reward raises the damage level without touching the 3
    // coins and clears AdUpgradeReady, which sends all three cards back to Buy, grey because 3
    // coins pay for none of them.
    Seconds(0.6f);
    EXPECT_EQ(Game::LevelDamage, 2);
    EXPECT_EQ(Game::Coins, 3);
    EXPECT_FALSE(Game::AdUpgradeReady);
    EXPECT_EQ(PlayedCount("uiUpgrade"), 1);
    EXPECT_EQ(States(), (std::vector<State>{State::Buy, State::Buy, State::Buy}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(Card(i)->ButtonBuy));
        EXPECT_FALSE(Shown(Card(i)->ButtonWatch));
        EXPECT_TRUE(InGrey(Card(i)));
    }
}

TEST_F(UpgradeCardsTest, AnAdClosedEarlyWithdrawsTheOfferWithoutAnUpgrade) {
    Game::AdUpgradeReady = true;
    // The ad runs but gives no reward. The offer is used up all the same: the flag is cleared
    // while the level stays at 1.
    Ads::SetMode(AdMode::Decline);
    OpenIntro();
    Card(0)->Upgrade();
    Seconds(0.6f);
    EXPECT_EQ(Game::LevelHealth, 1);
    EXPECT_FALSE(Game::AdUpgradeReady);
    EXPECT_EQ(States(), (std::vector<State>{State::Buy, State::Buy, State::Buy}));
}

TEST_F(UpgradeCardsTest, WithNoAdToShowTheOfferStays) {
    Game::AdUpgradeReady = true;
    // Here no ad runs at all, so unlike a declined one it must not cost the player the offer. The
    // full second waited below is twice the ad delay, enough for a late answer to show.
    Ads::SetMode(AdMode::Unavailable);
    OpenIntro();
    Card(2)->Upgrade();
    Seconds(1.0f);
    EXPECT_EQ(Game::LevelCritical, 1);
    EXPECT_TRUE(Game::AdUpgradeReady);
    EXPECT_EQ(States(), (std::vector<State>{State::WatchAd, State::WatchAd, State::WatchAd}));
}

TEST_F(UpgradeCardsTest, PendingOfflineCoinsMakeTheGeneratorClaimAndLeaveItsPriceOutOfTheScan) {
    // Only the generator would be affordable: health and damage cost more than the coins.
    Game::SetLevelHealth(10);
    Game::SetLevelDamage(10);
    Game::SetCoins(Balance::NextPlayerCoinUpgradeCost(1)); // 200
    // The test rests on these two prices being out of reach; the asserts stop it early if the
    // balance values ever change that.
    ASSERT_GT(Balance::NextPlayerHealthUpgradeCost(10), Game::Coins);
    ASSERT_GT(Balance::NextPlayerDamageUpgradeCost(10), Game::Coins);
    Game::AdUpgradeReady = true;

    // AdUpgradeReady is set, yet no card offers an ad: 200 coins pay exactly for the generator,
    // and one affordable upgrade is enough to hold the offer back.
    EXPECT_EQ(States(), (std::vector<State>{State::Buy, State::Buy, State::Buy}));
    EXPECT_TRUE(Game::UpgradeAffordable);

    Game::SetTimeoutCoins(1234);
    Game::TimeoutCoinsReady = true;
    // The coins are still 200, but the generator's price no longer counts, so nothing is
    // affordable and the other two cards switch to the ad. The claim takes precedence over the ad
    // on the generator.
    EXPECT_EQ(States(), (std::vector<State>{State::WatchAd, State::WatchAd, State::Claim}));
    EXPECT_FALSE(Game::UpgradeAffordable);
    // The cast is unchecked and relies on the third card being the generator; its claim fields are
    // reached through this type.
    auto* generator = static_cast<WidgetUpgradeCritical*>(Card(2));
    EXPECT_EQ(generator->CoinGainText->text, Extensions::ConvertNumber(1234));
    EXPECT_TRUE(Shown(generator->ButtonClaim));
    EXPECT_TRUE(Shown(generator->Shine));
    EXPECT_FALSE(Shown(generator->ButtonBuy));
    EXPECT_FALSE(Shown(generator->ButtonWatch));
    EXPECT_FALSE(Shown(Card(0)->Shine));

    // Claimed: the generator offers its upgrade again.
    Game::SetTimeoutCoins(0);
    Game::TimeoutCoinsReady = false;
    EXPECT_EQ(States()[2], State::Buy);
    EXPECT_FALSE(Shown(generator->ButtonClaim));
}

TEST_F(UpgradeCardsTest, TheScanLeavesTheGeneratorOutWhileOfflineCoinsWait) {
    struct Case {
        int coins;
        int timeoutCoins;
        bool dearUpgrades; // health and damage out of reach (level 20)
        bool affordable;
    };
    // Prices: health 10 and damage 15 at level 1, the generator 200.
    const Case cases[] = {{9, 0, false, false},  {10, 0, false, true},  {200, 0, true, true},
                          {199, 0, true, false}, {200, 5, true, false}, {15, 5, false, true}};
    // With 200 coins and dear upgrades the generator alone decides: affordable with nothing
    // waiting, not with 5 coins waiting. In the last case 15 coins still cover health and damage,
    // so the waiting coins change nothing.
    for (const Case& c : cases) {
        Game::SetLevelHealth(c.dearUpgrades ? 20 : 1);
        Game::SetLevelDamage(c.dearUpgrades ? 20 : 1);
        Game::SetCoins(c.coins);
        Game::SetTimeoutCoins(c.timeoutCoins);
        std::vector<Engine::Ref<WidgetUpgrade>> cards = screen.Intro->Upgrades;
        // Placed first, so a scan that stopped at the gap instead of going on would miss every
        // real card.
        cards.insert(cards.begin(), Engine::Ref<WidgetUpgrade>()); // a missing card is passed over
        EXPECT_EQ(DialogIntro::ComputeUpgradeAffordable(cards), c.affordable)
            << c.coins << " coins, " << c.timeoutCoins << " waiting";
        // The scan both returns its result and stores it in Game, where the two must agree.
        EXPECT_EQ(Game::UpgradeAffordable, c.affordable);
    }
}

TEST_F(UpgradeCardsTest, TheClaimHandsOverToTheOfflineCoinsDialogAndComesBackAfterIt) {
    auto* offline = Engine::GameObject::CreateWith<Engine::RectTransform>("DialogOfflineCoins", ui);
    offline->SetActive(false);
    auto* coins = offline->AddComponent<Keel::UI::Dialog>();
    // The claim opens the dialog held by the manager, so the reference has to be set before the
    // card is used.
    main->DialogOfflineCoins.Reset(coins);
    Game::SetTimeoutCoins(500);
    Game::TimeoutCoinsReady = true;
    OpenIntro();
    Card(2)->Upgrade();
    Seconds(0.5f);
    EXPECT_FALSE(screen.Intro->gameObject()->activeSelf());
    EXPECT_TRUE(offline->activeSelf());
    EXPECT_TRUE(IsOpen(screen.Intro)) << "handed over, still in the list";
    // Closing the second dialog brings the intro back. The intro's own result callback must not
    // have run, since the intro was only hidden.
    coins->Close(0);
    Seconds(0.5f);
    EXPECT_FALSE(offline->activeSelf());
    EXPECT_TRUE(screen.Intro->gameObject()->activeSelf());
    EXPECT_TRUE(introResults.empty()) << "the start screen did not close";
}

TEST_F(UpgradeCardsTest, DescriptionsAreTheShortFormOfTheCurrentLevelsValue) {
    Game::SetLevelCritical(60);
    Game::SetLevelHealth(3);
    Game::SetLevelDamage(4);
    screen.Intro->UpdateView();
    EXPECT_EQ(Card(2)->DescriptionText->text,
              Extensions::ConvertNumber(Balance::IdleCoinsPerHour(60)) + "/h");
    // Written as plain numbers, so a change to the health or damage formula shows up here, which
    // comparing with Balance would hide.
    EXPECT_EQ(Card(0)->DescriptionText->text, "115");
    EXPECT_EQ(Card(1)->DescriptionText->text, "16");
    Game::SetLevelCritical(1);
    screen.Intro->UpdateView();
    EXPECT_EQ(Card(2)->DescriptionText->text, "25/h");
    EXPECT_EQ(Card(2)->PriceText->text, "200");
}

TEST_F(UpgradeCardsTest, TheHealthUpgradeRefillsThePlayerToTheNewCapacity) {
    Engine::GameObject* go = Engine::GameObject::Create("PlayerHuman");
    auto* player = go->AddComponent<PlayerHuman>();
    main->PlayerHuman.Reset(player);
    player->HealthCapacity = Balance::PlayerHealth(1);
    // Started below capacity, so the test can tell a refill from a mere rise of the capacity.
    player->Health = 40;
    Game::SetCoins(10);
    OpenIntro();
    Card(0)->Upgrade();
    EXPECT_EQ(player->HealthCapacity, Balance::PlayerHealth(2));
    EXPECT_EQ(player->Health, Balance::PlayerHealth(2));
}

TEST_F(UpgradeCardsTest, WithNoCoinsTheUpgradeAreaIsHidden) {
    Game::SetCoins(0);
    OpenIntro();
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(screen.Intro->UpgradeGroup.empty());
    for (auto& area : screen.Intro->UpgradeGroup)
        EXPECT_FALSE(area->gameObject()->activeSelf());
    Engine::Transform* hint = screen.Intro->transform()->Find("TrayHint/Content");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->gameObject()->activeSelf()) << "the empty tray says what the cards will be for";
    screen.Intro->Close(0);
    Seconds(0.5f);
    // One coin buys nothing, as the cheapest price is 10, but it is enough to bring the area back:
    // visibility depends on having coins, not on affordability.
    Game::SetCoins(1);
    OpenIntro();
    for (auto& area : screen.Intro->UpgradeGroup)
        EXPECT_TRUE(area->gameObject()->activeSelf());
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    EXPECT_EQ(screen.Intro->CombatPowerText->text, Extensions::ConvertNumber(Game::CombatPower()));
}

} // namespace
