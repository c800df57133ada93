#pragma once
// The start screen as the content builds it (intro dialog with its cards and map, navigation bar,
// settings, rate-us, level bar) on a test canvas, with the SDK stand-in initialised so rewarded
// ads can be ready, declined or missing, and the screens' sound cues recorded.
#include "fight/HudFixture.h"

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "screens/ButtonAd.h"
#include "screens/DialogIntro.h"
#include "screens/DialogNavigation.h"
#include "screens/DialogRateUs.h"
#include "screens/DialogSettings.h"
#include "screens/DialogUtil.h"
#include "screens/LevelWidget.h"
#include "screens/ScreenSounds.h"
#include "screens/WidgetLevelMap.h"
#include "screens/WidgetUpgrade.h"
#include "sdk/Ads.h"
#include "sdk/Sdk.h"
#include "ui/SettingsDialog.h"
#include "ui/StartScreen.h"

namespace ScreensTesting {

using namespace HudTesting;
using OrvexSdk::AdMode;
using OrvexSdk::Ads;

class ScreensTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        OrvexSdk::Sdk::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
        ASSERT_TRUE(OrvexSdk::Sdk::Initialize({"test-app-key"}));
        Ads::SetMode(AdMode::Reward);
        Ads::SetDelay(0.5f);
        ScreenSounds::uiUpgrade.Play = [this](float) { played.push_back("uiUpgrade"); };
        ScreenSounds::uiUpgradeNotEnough.Play = [this](float) { played.push_back("uiUpgradeNotEnough"); };
    }
    void TearDown() override {
        ScreenSounds::Clear();
        OrvexSdk::Sdk::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
        HudTest::TearDown();
    }

    // The start screen and the settings under the canvas, with a manager holding their dialogs.
    MainManager* BuildScreens() {
        main = UseMainManager(0);
        screen = UIContent::BuildStartScreen(ui, main);
        settings = UIContent::BuildSettingsScreens(ui, main);
        return main;
    }
    void OpenIntro() {
        screen.Intro->gameObject()->SetActive(true);
        screen.Intro->Open("Show", nullptr, [this](int result) { introResults.push_back(result); });
        Seconds(0.5f); // past the clip
    }
    WidgetUpgrade* Card(int i) const { return screen.Intro->Upgrades[static_cast<size_t>(i)].get(); }
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeSelf(); }
    static bool InColour(const WidgetUpgrade* card) {
        return card->BackgroundImage->sprite == card->BackgroundColor &&
               card->InsideImage->sprite == card->InsideColor && card->CoinImage->sprite == card->CoinColor &&
               card->ButtonImage->sprite == card->ButtonColor;
    }
    static bool InGrey(const WidgetUpgrade* card) {
        return card->BackgroundImage->sprite == card->BackgroundGray &&
               card->InsideImage->sprite == card->InsideGray && card->CoinImage->sprite == card->CoinGray &&
               card->ButtonImage->sprite == card->ButtonGray;
    }

    MainManager* main = nullptr;
    UIContent::StartScreen screen;
    UIContent::SettingsScreens settings;
    std::vector<int> introResults;
};

} // namespace ScreensTesting
