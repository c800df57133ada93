// The frame around the screens: the navigation bar's selection and badge, the fighters button,
// the play button, the settings switches and home-button rule, consent, the rate-us offer and
// the ad buttons' readiness.
#include "ScreensFixture.h"

#include "audio/AudioManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "game/GameSaveData.h"
#include "game/ProductIdentity.h"

#include <algorithm>

namespace {

using namespace ScreensTesting;
using Engine::Vector2;

// A plain dialog standing in for one the screens only open or look at.
Keel::UI::Dialog* StandIn(Engine::Transform* parent, const std::string& name) {
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>(name, parent);
    go->SetActive(false);
    return go->AddComponent<Keel::UI::Dialog>();
}

class NavigationTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        BuildScreens();
        bar = screen.Navigation;
        bar->gameObject()->SetActive(true);
        // The half second after this lets the opening finish, so the tests start from a bar at
        // rest.
        bar->Open("Show", nullptr, nullptr);
        Seconds(0.5f);
    }
    // Goes by the bar's own list, whose order stays the same when a selection moves a button among
    // its siblings.
    Engine::RectTransform* Button(int i) const {
        return static_cast<Engine::RectTransform*>(
            bar->NavigationButtons[static_cast<size_t>(i)]->transform());
    }
    DialogNavigation* bar = nullptr;
};

TEST_F(NavigationTest, TheSelectedButtonIsWiderLargerOnTopAndLit) {
    ASSERT_EQ(bar->NavigationButtons.size(), 5u);
    Engine::Transform* row = Button(0)->parent();
    bar->SetButtonsSelection(1);
    EXPECT_EQ(bar->SelectedIndex, 1);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool selected = i == 1;
        EXPECT_EQ(Button(i)->sizeDelta(), (selected ? Vector2{198, 236.8f} : Vector2{178, 236.8f}));
        EXPECT_FLOAT_EQ(Button(i)->localScale().x, selected ? 1.08f : 1.0f);
        EXPECT_EQ(Button(i)->gameObject()->GetComponent<Engine::Image>()->sprite,
                  selected ? bar->SelectedImage : bar->IdleImage);
    }
    // Later siblings are drawn over earlier ones, and index 4 is the last of five. Button(1) is
    // still found by its old index because the list is not reordered.
    EXPECT_EQ(row->GetChild(4), Button(1)) << "drawn over its neighbours";
    // An index of -1 selects nothing, so all five buttons must return to the idle size, scale and
    // picture.
    bar->SetButtonsSelection(-1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Button(i)->sizeDelta(), (Vector2{178, 236.8f}));
        EXPECT_FLOAT_EQ(Button(i)->localScale().x, 1.0f);
        EXPECT_EQ(Button(i)->gameObject()->GetComponent<Engine::Image>()->sprite, bar->IdleImage);
    }
}

TEST_F(NavigationTest, TheBadgeShowsOnlyForUnlockedOutfitsNotYetSeenOfUnlockedFighters) {
    using Skin = FighterInfo::Skin;
    struct Case {
        bool fighterUnlocked, skinUnlocked, viewed, badge;
    };
    // The badge needs all three conditions together: fighter unlocked, outfit unlocked, outfit not
    // viewed. Each of the last three cases breaks at least one of them.
    for (const Case& c : {Case{true, true, false, true}, Case{true, true, true, false},
                          Case{true, false, false, false}, Case{false, true, false, false}}) {
        // The first fighter's outfit is already viewed, so the badge can depend on the second
        // fighter alone.
        Game::Fighters = {FighterInfo{true, 0, {Skin{true, 0, true}}},
                          FighterInfo{c.fighterUnlocked, 1, {Skin{c.skinUnlocked, 0, c.viewed}}}};
        bar->SetNewOutfitsIndicator();
        EXPECT_EQ(bar->NewOutfitIndicator->activeSelf(), c.badge)
            << c.fighterUnlocked << c.skinUnlocked << c.viewed;
    }
    // Opening the bar checks again.
    Game::Fighters[1].Skins[0] = Skin{true, 0, false};
    // The last case left this fighter locked and the badge off, so a badge seen after reopening
    // must come from a new check.
    Game::Fighters[1].Unlocked = true;
    bar->Close(0);
    Seconds(0.5f);
    bar->gameObject()->SetActive(true);
    bar->Open("Show", nullptr, nullptr);
    // No frame passes after Open, so the check has to be part of opening the bar and not of a
    // later update.
    EXPECT_TRUE(bar->NewOutfitIndicator->activeSelf());
}

TEST_F(NavigationTest, TheFightersButtonOpensTheFightersOnceAndHidesTheStartScreen) {
    Keel::UI::Dialog* fighters = StandIn(ui, "DialogFighters");
    main->DialogFighters.Reset(fighters);
    Game::Fighters = {FighterInfo{true, 0, {FighterInfo::Skin{true, 0, false}}}};
    OpenIntro();
    int refreshed = 0;
    bar->RefreshEquippedFighterPage = [&] { ++refreshed; };
    bar->FightersButtonPressed(2);
    EXPECT_TRUE(IsOpen(fighters));
    EXPECT_TRUE(fighters->gameObject()->activeSelf());
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(bar->SelectedIndex, 2);
    bar->FightersButtonPressed(2); // ignored while the fighters dialog is up
    EXPECT_EQ(refreshed, 1);
    // A second press that opened the dialog again would show up here as a fourth entry, or as a
    // second refresh above.
    EXPECT_EQ(Keel::UI::Dialog::ActiveDialogs().size(), 3u); // bar, intro, fighters
    Seconds(0.5f);
    EXPECT_TRUE(IsOpen(screen.Intro)) << "hidden behind, not closed";
    EXPECT_TRUE(introResults.empty());
    // The start screen stays open and reports no result. It is hidden through its canvas group's
    // alpha, which has reached zero by now.
    EXPECT_FLOAT_EQ(Engine::CanvasGroup::EffectiveAlpha(screen.Intro->gameObject()), 0.0f);
}

TEST_F(NavigationTest, PlayClosesTheBarThenTheStartScreenWithZero) {
    std::vector<std::string> order;
    // Both callbacks write to one list, so the list shows the order of closing as well as the
    // number of calls.
    bar->OnDialogClose = [&](int) { order.push_back("navigation"); };
    OpenIntro();
    screen.Intro->OnDialogClose = [&](int r) { order.push_back("intro " + std::to_string(r)); };
    screen.Intro->Close();
    // Compared without letting time pass, so both callbacks have to run inside Close, ahead of any
    // closing animation. Close without an argument reports 0.
    EXPECT_EQ(order, (std::vector<std::string>{"navigation", "intro 0"}));
    // With the bar already closed, play closes only the start screen: the bar's old callback
    // is not run a second time.
    Seconds(0.5f);
    OpenIntro();
    screen.Intro->OnDialogClose = [&](int r) { order.push_back("intro " + std::to_string(r)); };
    screen.Intro->Close();
    EXPECT_EQ(order, (std::vector<std::string>{"navigation", "intro 0", "intro 0"}));
}

TEST_F(NavigationTest, ThePlayButtonPulsesOnceHoweverOftenTheScreenOpens) {
    OpenIntro();
    screen.Intro->Close(0);
    Seconds(0.5f);
    OpenIntro();
    Engine::RectTransform* play = screen.Intro->ButtonPlay.get();
    // Pause returns how many tweens it stopped on the button. A pulse added at each opening would
    // give 2 here. It has to be played again before the measuring below.
    EXPECT_EQ(Tweening::Tweens::Pause(play), 1) << "one pulse on the button";
    Tweening::Tweens::Play(play);
    float top = 0;
    // Samples the scale once a frame and keeps the largest, because the peak of the pulse falls on
    // no fixed frame.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        top = std::max(top, play->localScale().x);
    }
    EXPECT_NEAR(top, 1.05f, 0.02f);
    EXPECT_GE(play->localScale().x, 0.99f);
}

// ---- Settings ------------------------------------------------------------------------------------

class SettingsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        BuildScreens();
        dialog = settings.Settings;
        settings.Controller->gameObject()->SetActive(true);
    }
    // Opens the panel through the controller's button handler, as a player would, so the button's
    // own hiding is covered too.
    void OpenSettings() {
        settings.Controller->OnButtonSettingsPressed();
        Seconds(0.5f);
    }
    DialogSettings* dialog = nullptr;
};

TEST_F(SettingsTest, TheSettingsButtonHidesWhileThePanelIsOpen) {
    OpenSettings();
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_FALSE(settings.Controller->ButtonSettings->activeSelf());
    settings.Controller->OnButtonInSettingsPressed();
    // The button comes back at once, while the panel needs the half second below to close and
    // switch off.
    EXPECT_TRUE(settings.Controller->ButtonSettings->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
}

TEST_F(SettingsTest, SwitchesFollowTheStateAndAreKeptForTheNextRun) {
    // Set before opening, since the switches take their position from the state when the panel
    // opens. One switch that is off shows that they are not simply all on.
    Haptics::Enabled = false;
    OpenSettings();
    EXPECT_TRUE(dialog->ToggleMusic->On);
    EXPECT_TRUE(dialog->ToggleSounds->On);
    EXPECT_FALSE(dialog->ToggleHaptics->On);
    // Cleared so that the check below can be met by the haptics switch alone.
    Game::DataSaveRequested = Game::TimeSaveRequested = false;
    dialog->HapticsToggled(true);
    EXPECT_TRUE(Haptics::Enabled);
    EXPECT_TRUE(Game::DataSaveRequested && Game::TimeSaveRequested);
    dialog->MusicToggled(false);
    dialog->SoundsToggled(false);
    // What the next save writes, and the next run restores.
    const GameSaveData saved = GameSaveData::Collect();
    EXPECT_TRUE(saved.HapticsEnabled);
    // Without an audio manager the music and sound switches have nothing to act on, so their saved
    // values are checked only when one exists.
    if (Belmaro::AudioManager::Instance) {
        EXPECT_FALSE(saved.MusicEnabled);
        EXPECT_FALSE(saved.SoundsEnabled);
    }
    // Saved once as on and once as off, so a value that ignored the switch would fail one of the
    // two.
    dialog->HapticsToggled(false);
    EXPECT_FALSE(GameSaveData::Collect().HapticsEnabled);
}

TEST_F(SettingsTest, AClickOnASwitchFlipsItAndTellsTheDialog) {
    OpenSettings();
    Keel::UI::Toggle* toggle = dialog->ToggleHaptics.get();
    // The click flips the present state, so the expected result of off holds only from a start of
    // on.
    ASSERT_TRUE(toggle->On);
    Engine::PointerEventData data;
    toggle->OnPointerClick(data);
    Seconds(0.3f);
    EXPECT_FALSE(toggle->On);
    EXPECT_FALSE(Haptics::Enabled);
}

TEST_F(SettingsTest, TheHomeButtonShowsDuringAFightOnly) {
    OpenIntro();
    OpenSettings();
    Frames(1);
    EXPECT_FALSE(dialog->ButtonHome->activeSelf()) << "on the start screen";
    screen.Intro->Close(0);
    Seconds(0.5f);
    // Home needs both the start screen closed and the lost dialog not showing. Closing the start
    // screen satisfies the first, and no lost dialog is up yet.
    EXPECT_TRUE(dialog->ButtonHome->activeSelf()) << "in a fight";
    Keel::UI::Dialog* lost = StandIn(ui, "DialogGameLost");
    main->DialogGameLost.Reset(lost);
    // Switching the object on is enough, without Open: the rule looks at whether the lost dialog
    // is active. The frame after it lets the settings panel notice.
    lost->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(dialog->ButtonHome->activeSelf()) << "over the lost dialog";
}

// Counts the calls to ExitLevel instead of leaving a level, so the test sees the request without
// its effects.
class ExitRecorder : public MainManager {
public:
    int exits = 0;
    void ExitLevel() override { ++exits; }
};

TEST_F(SettingsTest, HomeClosesThePanelAndLeavesTheLevel) {
    Engine::GameObject* go = Engine::GameObject::Create("Recorder");
    go->SetActive(false);
    auto* recorder = go->AddComponent<ExitRecorder>();
    // The dialog reaches the manager through this shared reference, so replacing it sends the call
    // to the recorder.
    MainManager::Inst.Reset(recorder);
    OpenSettings();
    dialog->HomeButton();
    EXPECT_EQ(recorder->exits, 1);
    EXPECT_FALSE(IsOpen(dialog));
}

TEST_F(SettingsTest, WithdrawingConsentStopsAnalytics) {
    // Checked first, so the change below can be put down to the button.
    EXPECT_FALSE(OrvexSdk::Sdk::IsConsentWithdrawn());
    dialog->WithdrawConsentButton();
    EXPECT_TRUE(OrvexSdk::Sdk::IsConsentWithdrawn());
}

// ---- Rate us -------------------------------------------------------------------------------------

TEST_F(SettingsTest, TheRateOfferComesOnceFromTheConfiguredLevel) {
    // With 5 configured, level 4 offers nothing, level 5 offers once, and level 6 offers nothing
    // because the offer is already marked as made.
    Balance::Config.ShowRateAfterLevel = 5;
    Game::CurrentLevel = 4;
    OpenIntro();
    EXPECT_FALSE(settings.RateUs->gameObject()->activeSelf());
    EXPECT_FALSE(Game::RateUsClicked);
    screen.Intro->Close(0);
    Seconds(0.5f);

    Game::CurrentLevel = 5;
    OpenIntro();
    EXPECT_TRUE(settings.RateUs->gameObject()->activeSelf());
    // Set by showing the offer, not by pressing the rate button, so a player who closes it is not
    // asked again.
    EXPECT_TRUE(Game::RateUsClicked);
    EXPECT_TRUE(Game::DataSaveRequested) << "the answer survives a restart";
    // Both have to be closed before the next opening; otherwise the check at level 6 could see the
    // panel left over from this one.
    settings.RateUs->Close(0);
    screen.Intro->Close(0);
    Seconds(0.5f);

    Game::CurrentLevel = 6;
    OpenIntro();
    EXPECT_FALSE(settings.RateUs->gameObject()->activeSelf());
}

TEST_F(SettingsTest, RatingOpensTheStorePageWithoutAShell) {
    // The platform override is global and outlasts the test, so it is cleared at the end.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    settings.RateUs->OpenRateUsDialog();
    Seconds(0.5f);
    // The counter belongs to the whole process, so the test compares a difference and not a fixed
    // number.
    const int before = Engine::Application::openedURLCount();
    settings.RateUs->RateButtonPressed();
    EXPECT_EQ(Engine::Application::openedURLCount(), before + 1);
    EXPECT_EQ(Engine::Application::lastOpenedURL(),
              std::string("market://details?id=") + Belmaro::ProductIdentifier);
    EXPECT_FALSE(IsOpen(settings.RateUs));
    Engine::Application::SetPlatform(std::nullopt);
}

TEST_F(SettingsTest, OnIPhoneTheStoresOwnPromptIsAsked) {
    Engine::Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    const int before = OrvexSdk::Sdk::RateAppPopupCount();
    // On this platform the game's own panel stays hidden and the system prompt is requested
    // instead. The offer still counts as made.
    settings.RateUs->OpenRateUsDialog();
    EXPECT_EQ(OrvexSdk::Sdk::RateAppPopupCount(), before + 1);
    EXPECT_FALSE(settings.RateUs->gameObject()->activeSelf());
    EXPECT_TRUE(Game::RateUsClicked);
    Engine::Application::SetPlatform(std::nullopt);
}

// ---- Ad buttons ----------------------------------------------------------------------------------

TEST(AdPlacements, EveryAdButtonOffersItsPlacement) {
    // The ids are fixed text matched by the ad service, so a renamed one would break its
    // placement. The buttons are made without a scene, since GetAdId needs none, and the base
    // class answers with an empty id.
    EXPECT_EQ(ButtonAdClaimOutfit().GetAdId(), "ad_rewarded_claim_outfit");
    EXPECT_EQ(ButtonAdCoinGenerator().GetAdId(), "ad_rewarded_coin_generator");
    EXPECT_EQ(ButtonAdLevelComplete().GetAdId(), "ad_rewarded_level_complete");
    EXPECT_EQ(ButtonAdMoreChests().GetAdId(), "ad_rewarded_chestroom_get_keys_1");
    EXPECT_EQ(ButtonAdRetry().GetAdId(), "ad_rewarded_revive");
    EXPECT_EQ(ButtonAdUpgrade().GetAdId(), "ad_rewarded_free_upgrade");
    EXPECT_EQ(ButtonAd().GetAdId(), "");
}

class AdButtonTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        BuildScreens();
        Game::AdUpgradeReady = true;
        // Has to be set before the screen opens. With 3 coins the card shows its watch button in
        // place of a purchase.
        Game::SetCoins(3); // too few for any upgrade, and the cards are shown
        OpenIntro();
        slot = Card(0)->ButtonWatch.get();
        button = slot->GetComponent<ButtonAdUpgrade>();
        look = slot->GetComponent<WidgetAd>();
        // Counts the presses the button lets through, not every pointer click sent to it.
        button->ClickEvent.Subscribe([this](bool) { ++clicks; });
    }
    // Calls the handler directly, so it works whatever lies over the button on the screen.
    void Click() {
        Engine::PointerEventData data;
        button->OnPointerClick(data);
    }
    // Both groups are checked here and in Waiting, so a button showing both or neither counts as
    // neither ready nor waiting.
    bool Ready() const { return look->GroupReady->activeSelf() && !look->GroupWaiting->activeSelf(); }
    bool Waiting() const { return !look->GroupReady->activeSelf() && look->GroupWaiting->activeSelf(); }
    Engine::GameObject* slot = nullptr;
    ButtonAdUpgrade* button = nullptr;
    WidgetAd* look = nullptr;
    int clicks = 0;
};

TEST_F(AdButtonTest, APressWithoutAnAdDoesNothingAndTheLookTurnsWaitingWithinASecond) {
    ASSERT_TRUE(Shown(Card(0)->ButtonWatch));
    EXPECT_TRUE(Ready());
    Ads::SetMode(AdMode::Unavailable);
    // Pressed before the look has had time to change. The button has to ask for an ad at the
    // moment of the press and not trust its picture.
    Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Game::LevelHealth, 1);
    // Slow motion does not slow the check.
    Engine::Time::timeScale = 0.1f;
    // At a scale of 0.1 this second is 0.1 seconds of game time, so a check timed by the game
    // clock would come too late.
    Seconds(1.0f);
    EXPECT_TRUE(Waiting());
    Ads::SetMode(AdMode::Reward);
    Seconds(1.0f);
    EXPECT_TRUE(Ready());
    Click();
    EXPECT_EQ(clicks, 1);
    // The time scale is global and would slow the tests that follow.
    Engine::Time::timeScale = 1.0f;
}

TEST_F(AdButtonTest, WithoutTheNetworkNoAdIsReady) {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    // The answer changes at once, while the picture follows at its next regular check.
    EXPECT_FALSE(button->AdReady());
    Seconds(1.0f);
    EXPECT_TRUE(Waiting());
    Engine::Application::SetInternetReachability(std::nullopt);
}

TEST_F(AdButtonTest, TheMoreKeysButtonShowsHowManyKeysTheAdGives) {
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("MoreKeys", ui);
    auto* keys = go->AddComponent<ButtonAdMoreChests>();
    Engine::GameObject* label =
        Engine::GameObject::CreateWith<Engine::RectTransform>("Text", go->transform());
    // This button is made by hand and not by the screen builder, so its label has to be connected
    // here before UpdateView writes to it.
    keys->ButtonText.Reset(label->AddComponent<Engine::Text>());
    Balance::Config.GrantedVaultKeys = 4;
    keys->UpdateView();
    EXPECT_EQ(keys->ButtonText->text, "+4");
}

TEST(ProductTags, TagsWriteTheApplicationsNameAndVersion) {
    FreshGame(1);
    Engine::Scenes::CreateScene("Tags");
    Engine::GameObject* a = Engine::GameObject::CreateWith<Engine::RectTransform>("Name");
    // Kept off until the text and the tag are both in place, so the tag finds its text when it is
    // switched on and writes to it.
    a->SetActive(false);
    auto* name = a->AddComponent<Engine::Text>();
    a->AddComponent<ProductNameTag>();
    Engine::GameObject* b = Engine::GameObject::CreateWith<Engine::RectTransform>("Version");
    b->SetActive(false);
    auto* version = b->AddComponent<Engine::Text>();
    b->AddComponent<VersionTag>();
    a->SetActive(true);
    b->SetActive(true);
    EXPECT_EQ(name->text, Belmaro::ProductName);
    EXPECT_EQ(version->text, Engine::Application::version());
    // Two empty strings would satisfy the comparison above.
    EXPECT_FALSE(version->text.empty());
    // This test has no fixture to clean up after it, so it clears the scene itself.
    Engine::World::Reset();
}

} // namespace

namespace {

using namespace ScreensTesting;

// Presses through the UI event system, as the mouse in a window does.
class ScreenClicksTest : public ScreensTest {
protected:
    void Click(Engine::Component* target) {
        // Corners 0 and 2 are opposite, so their average is the centre: (100, 40) and (300, 100)
        // give (200, 70).
        const auto corners = static_cast<Engine::RectTransform*>(target->transform())->GetWorldCorners();
        const float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
        // Moving, pressing and releasing get a frame each, because input is read once a frame and
        // a press released within the same frame could go unnoticed.
        Engine::Input::FeedPointer(x, y);
        Frames(1);
        Engine::Input::FeedButton(0, true);
        Frames(1);
        Engine::Input::FeedButton(0, false);
        Frames(1);
    }
};

TEST_F(ScreenClicksTest, TheCardsPlayAndSettingsTakeRealClicks) {
    BuildScreens();
    settings.Controller->gameObject()->SetActive(true);
    // Exactly the price of the first upgrade: one click takes all 10 coins and raises the health
    // from 1 to 2.
    Game::SetCoins(10);
    OpenIntro();
    Click(Card(0)->ButtonBuy.get()->transform());
    EXPECT_EQ(Game::LevelHealth, 2);
    EXPECT_EQ(Game::Coins, 0);

    Click(settings.Controller->ButtonSettings->transform());
    Seconds(0.5f);
    EXPECT_TRUE(IsOpen(settings.Settings));
    // The panel's dimmer keeps the play button under it from being pressed.
    Click(screen.Intro->ButtonPlay.get());
    EXPECT_TRUE(introResults.empty());
    Click(settings.Controller->ButtonInSettings->transform());
    Seconds(0.5f);
    EXPECT_FALSE(IsOpen(settings.Settings));

    Click(screen.Intro->ButtonPlay.get());
    // A single entry shows that the earlier click, stopped by the dimmer, was not kept and
    // delivered later.
    EXPECT_EQ(introResults, (std::vector<int>{0}));
}

} // namespace
