// The simulated ad's full-screen panel: it appears when an ad is shown, counts down, takes the
// touches meant for the game, and is gone by the time the result the provider was told to give
// is reported.
#include "sdk/AdPanel.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGraphic.h"
#include "platform/FreshEngine.h"
#include "sdk/Ads.h"
#include "sdk/Sdk.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace OrvexSdk;
using namespace Engine;

namespace {

// Each test starts with a fresh engine, an initialized SDK, ads that last one second, an empty
// scene and the one ad panel. Tests then show ads through Ads, advance the loop, and check what
// the panel displays, what a touch would hit and what the callback reports. The SDK, the input and
// the world are shared state, so they are reset afterwards.
class AdPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Sdk::ResetForTests();
        {
            // Keeps the log quiet during initialization only; the capture ends with this block.
            LogCapture quiet; // no configuration document here
            ASSERT_TRUE(Sdk::Initialize({"test-app-key"}));
        }
        Ads::SetDelay(1.0f);
        Scenes::CreateScene("game");
        panel = AdPanel::Ensure();
    }
    void TearDown() override {
        Sdk::ResetForTests();
        Input::Reset();
        World::Reset();
    }
    // The name of the first object hit, which is the one that would take a touch at p, or an empty
    // string when nothing is there.
    std::string TopHit(Vector2 p) const {
        auto hits = EventSystem::current()->RaycastAll(p);
        return hits.empty() ? std::string() : hits.front().gameObject->name();
    }
    std::string Caption() const {
        auto* caption = panel->transform()->Find("Overlay/Caption");
        return caption ? caption->GetComponent<Text>()->text : std::string();
    }
    AdPanel* panel = nullptr;
};

TEST_F(AdPanelTest, EnsureMakesOnePanelThatOutlivesSceneLoads) {
    EXPECT_EQ(AdPanel::Ensure(), panel);
    EXPECT_FALSE(panel->IsShown());
    // The next scene creates no panel of its own, so finding the same pointer after the load shows
    // that the first one survived.
    Scenes::Register("next", [](Scene&) { GameObject::Create("thing"); });
    Scenes::LoadScene("next");
    Loop::Step(1 / 60.f);
    EXPECT_EQ(AdPanel::Instance(), panel);
    EXPECT_TRUE(panel->isActiveAndEnabled());
}

TEST_F(AdPanelTest, ARewardedAdShowsThePanelUntilTheResultTheModeGives) {
    for (AdMode mode : {AdMode::Reward, AdMode::Decline}) {
        // Runs the fixture's set-up and tear-down by hand so that the second mode does not inherit
        // the first one's world. The framework still makes its own calls around the body, so both
        // methods must stand being repeated.
        SetUp();
        Ads::SetMode(mode);
        // A button of the game under the middle of the screen.
        auto* canvasGo = GameObject::CreateWith<RectTransform>("hud");
        canvasGo->AddComponent<Canvas>();
        auto* button = GameObject::CreateWith<RectTransform>("button", canvasGo->transform());
        static_cast<RectTransform*>(button->transform())->SetSizeDelta({400, 400});
        button->AddComponent<UIGraphic>();
        // Checked before the ad so that hitting the overlay at the same point later proves that
        // the panel took the touch away from the button.
        ASSERT_EQ(TopHit({540, 960}), "button");

        std::optional<bool> result;
        // Starts as true so that only the callback, finding the panel already hidden, can turn it
        // false.
        bool shownAtResult = true;
        ASSERT_TRUE(Ads::ShowRewarded("AD_REWARD_REVIVE", [&](bool rewarded) {
            result = rewarded;
            shownAtResult = panel->IsShown();
        }));
        // On screen at once, over everything, with its caption, what is shown and the countdown.
        EXPECT_TRUE(panel->IsShown());
        EXPECT_EQ(Caption(), "Ad");
        EXPECT_EQ(panel->Presentation()->placement, "AD_REWARD_REVIVE");
        EXPECT_EQ(panel->CountdownText(), "Ends in 1");
        EXPECT_EQ(TopHit({540, 960}), "Overlay");
        // The button does not reach this corner, so the hit shows that the overlay covers more
        // than the middle of the screen.
        EXPECT_EQ(TopHit({10, 10}), "Overlay");

        // Thirty frames are half of the one-second delay; the next thirty complete it.
        Loop::StepFrames(30);
        EXPECT_TRUE(panel->IsShown());
        EXPECT_FALSE(result.has_value());
        Loop::StepFrames(30);
        ASSERT_TRUE(result.has_value()) << AdModeName(mode);
        // Declining still calls back, with false, so the game hears about both outcomes.
        EXPECT_EQ(*result, mode == AdMode::Reward);
        EXPECT_FALSE(shownAtResult) << "the panel goes before the result is reported";
        EXPECT_FALSE(panel->IsShown());
        EXPECT_EQ(TopHit({540, 960}), "button");
        TearDown();
    }
}

TEST_F(AdPanelTest, TheCountdownFollowsRealTimeNotTheGamesTimeScale) {
    Ads::SetDelay(3.0f);
    // At this scale three real seconds are only 0.75 seconds of game time. A countdown on game
    // time would need twelve real seconds, and the loop below, limited to 180 frames, would end
    // with closed still false.
    Time::timeScale = 0.25f;
    bool closed = false;
    Ads::ShowInterstitial("level_end", [&] { closed = true; });
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->Presentation()->format, AdFormat::Interstitial);
    std::vector<std::string> seen{panel->CountdownText()};
    for (int i = 0; i < 3 * 60 && !closed; ++i) {
        Loop::Step(1 / 60.f);
        // Only changes are stored, so each text appears once, however many frames it stays up. The
        // text is read only while the panel is shown.
        if (panel->IsShown() && panel->CountdownText() != seen.back()) seen.push_back(panel->CountdownText());
    }
    EXPECT_TRUE(closed);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(seen, (std::vector<std::string>{"Ends in 3", "Ends in 2", "Ends in 1"}));
    // The time scale is global, so it is put back for whatever runs next.
    Time::timeScale = 1;
}

TEST_F(AdPanelTest, NoAdNoPanelAndTheCloseControlOnlyTakesTheOverlayAway) {
    Ads::SetMode(AdMode::Unavailable);
    EXPECT_FALSE(Ads::ShowRewarded("AD_REWARD_REVIVE", [](bool) {}));
    // A few frames pass to show that the panel does not turn up late either.
    Loop::StepFrames(3);
    EXPECT_FALSE(panel->IsShown());

    Ads::SetMode(AdMode::Reward);
    std::optional<bool> result;
    ASSERT_TRUE(Ads::ShowRewarded("AD_REWARD_REVIVE", [&](bool r) { result = r; }));
    Loop::StepFrames(10);
    // A click on the close control in the top-right corner.
    auto corners = static_cast<RectTransform*>(panel->transform()->Find("Overlay/Close"))->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the middle of the control.
    Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    Input::FeedPointer(at.x, at.y);
    // Press and release are fed in separate frames so that the loop sees each of them; together
    // they make the click.
    Input::FeedButton(0, true);
    Loop::Step(1 / 60.f);
    Input::FeedButton(0, false);
    Loop::Step(1 / 60.f);
    EXPECT_FALSE(panel->IsShown());
    // Only 12 of the ad's 60 frames have passed, so closing the overlay has neither ended the ad
    // nor reported a result.
    EXPECT_FALSE(result.has_value());
    // The provider still reports what its mode says when its time is up.
    Loop::StepSeconds(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);
    EXPECT_FALSE(panel->IsShown());
}

} // namespace
