#pragma once
// The real main scene with the level flow, the shipped database and the SDK stand-in started:
// ads report at once, in the mode a test picks. Helpers press the start screen's play button,
// win or lose the fight in hand and wait for dialogs.
#include "flow/MainSceneFixture.h"

#include "fight/HealthBarController.h"
#include "framework/ui/Dialog.h"
#include "screens/DialogCoinsClaimed.h"
#include "screens/DialogGameLost.h"
#include "screens/DialogGameWon.h"
#include "screens/DialogIntro.h"
#include "screens/DialogOfflineCoins.h"
#include "sdk/Ads.h"
#include "sdk/Analytics.h"
#include "sdk/Sdk.h"

#include <algorithm>
#include <string>

namespace FlowTesting {

class LevelFlowTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        OrvexSdk::Sdk::ResetForTests();
        OrvexSdk::Ads::ResetForTests();
        OrvexSdk::Analytics::ResetForTests();
        OrvexSdk::Ads::SetDelay(0.0f);
        OrvexSdk::SdkConfiguration c;
        c.appKey = "test-key";
        OrvexSdk::Sdk::Initialize(c);
    }
    void TearDown() override {
        Keel::UI::Dialog::ActiveDialogs().clear();
        FlowTest::TearDown();
        OrvexSdk::Sdk::ResetForTests();
        OrvexSdk::Ads::ResetForTests();
        OrvexSdk::Analytics::ResetForTests();
    }

    static void Ads(OrvexSdk::AdMode mode) { OrvexSdk::Ads::SetMode(mode); }

    // The main scene up to its start screen, open and taking input.
    MainManager* StartAtStartScreen() {
        main = BuildMainScene<MainManager>();
        EXPECT_TRUE(WaitOpen(main->DialogIntro.get()));
        return main;
    }
    // ... and the play button pressed: the first fight has begun.
    MainManager* StartFighting() {
        StartAtStartScreen();
        PressPlay();
        return main;
    }
    void PressPlay() {
        static_cast<DialogIntro*>(main->DialogIntro.get())->Close();
        EXPECT_TRUE(WaitFight());
    }

    static bool IsOpen(const Keel::UI::Dialog* d) {
        if (!d || !d->gameObject()->activeInHierarchy()) return false;
        const auto open = Keel::UI::Dialog::OpenDialogs();
        return std::find(open.begin(), open.end(), d) != open.end();
    }
    // Open, out of its opening clip, taking input.
    static bool WaitOpen(const Keel::UI::Dialog* d, int limit = 1200) {
        return FramesUntil([d] { return IsOpen(d) && d->Interactive(); }, limit);
    }
    bool WaitFight(int limit = 2400) {
        return FramesUntil([this] { return main->GameInProgress && main->WaitingForMoveToComplete; }, limit);
    }
    // The player's move in hand ends with the enemy (or the player) down.
    void WinFight() {
        main->PlayerAI->Kill();
        main->PlayerHuman->CompleteMove();
    }
    void LoseFight() {
        main->PlayerHuman->Kill();
        main->PlayerHuman->CompleteMove();
    }
    // Every enemy of the level beaten, up to the won dialog.
    void WinLevel() {
        const int enemies = static_cast<int>(main->CurrentLevelData()->Enemies.size());
        for (int i = 0; i < enemies; ++i) {
            ASSERT_TRUE(WaitFight()) << "fight " << i;
            WinFight();
        }
        ASSERT_TRUE(WaitOpen(main->DialogGameWon.get()));
    }
    DialogGameWon* Won() const { return static_cast<DialogGameWon*>(main->DialogGameWon.get()); }
    DialogGameLost* Lost() const { return static_cast<DialogGameLost*>(main->DialogGameLost.get()); }
    DialogOfflineCoins* Offline() const {
        return static_cast<DialogOfflineCoins*>(main->DialogOfflineCoins.get());
    }
    DialogCoinsClaimed* Claimed() const {
        return static_cast<DialogCoinsClaimed*>(main->DialogRewardClaimed.get());
    }

    int AdRequests(const std::string& format, const std::string& placement) const {
        return capture->Count("[game] [ad] " + format + " <b>" + placement + "</b>");
    }
    static int Events(const std::string& name, int level) {
        int n = 0;
        for (const auto& e : OrvexSdk::Analytics::Events())
            n += e.event == name && e.level == level;
        return n;
    }

    MainManager* main = nullptr;
};

} // namespace FlowTesting
