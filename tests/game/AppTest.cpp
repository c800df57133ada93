/*
 * Checks how the app starts, saves and restores its state, shows ads, reports levels and picks its
 * SDK key. Most restore tests put a record on disk, let App read it back and then compare the
 * static fields of Game. Because that state outlives a test, the fixture resets the SDK around
 * each one, and Relaunch clears memory but keeps the files to act as a second process. Ad results
 * arrive through callbacks as frames are stepped, and captured log lines show which path was taken
 * and in what order.
 */
#include "GameStateFixture.h"

#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/App.h"
#include "game/GameSaveData.h"
#include "game/GameSaveTimeData.h"
#include "game/OrvexApp.h"
#include "sdk/Ads.h"
#include "sdk/Analytics.h"
#include "sdk/Sdk.h"
#include "tween/Tweens.h"

using Belmaro::App;
using Belmaro::Balance;
using Belmaro::Game;
using Belmaro::GameSaveData;
using Belmaro::GameSaveTimeData;
using Belmaro::OrvexApp;
using namespace GameTesting;
namespace fs = std::filesystem;

namespace {

// Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
// still counts once.
int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& l : lines)
        n += l.find(part) != std::string::npos;
    return n;
}

// Saves the given record in place of the live game state, so a test decides exactly what the
// restore will find. The overload for the time record writes the other file.
void WriteRecord(const GameSaveData& d) {
    Game::SaveDataImmediate(false, &d);
}
void WriteRecord(const GameSaveTimeData& t) {
    Game::SaveTimeDataImmediate(&t);
}

class AppTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        OrvexSdk::Sdk::ResetForTests();
        OrvexSdk::Ads::ResetForTests();
        OrvexSdk::Analytics::ResetForTests();
        // Without a delay an ad is over within the few frames a test steps.
        OrvexSdk::Ads::SetDelay(0.0f);
    }
    void TearDown() override {
        OrvexSdk::Sdk::ResetForTests();
        OrvexSdk::Ads::ResetForTests();
        OrvexSdk::Analytics::ResetForTests();
        // Takes back the forced network state, and the reload below replaces settings that a test
        // put in by hand. The base fixture goes last, as it was set up first.
        Engine::Application::SetInternetReachability(std::nullopt);
        OrvexApp::ReloadSettings();
        GameStateFixture::TearDown();
    }
    static void StartSdk() {
        OrvexSdk::SdkConfiguration c;
        c.appKey = "test-key";
        // A failed assertion leaves only this helper; the test is marked as failed but carries on
        // in its caller.
        ASSERT_TRUE(OrvexSdk::Sdk::Initialize(c));
    }
    // A new process: nothing in memory, the same data folder.
    static void Relaunch() {
        Game::ResetForTests();
        App::ResetForTests();
        UseRoster(DefaultRoster());
        // Cleared last, so fighters found after the next start can only have been put there by
        // that start.
        Game::Fighters.clear();
    }
};

TEST_F(AppTest, FirstLaunchStartsFromDefaultsAndWritesBothFiles) {
    Game::Fighters.clear();
    // Set to something other than 60, so the check below proves that Initialize sets the rate.
    Engine::Loop::targetFrameRate = 30;
    Engine::LogCapture log;
    App::Initialize();

    EXPECT_TRUE(App::Initialized);
    EXPECT_EQ(Engine::Loop::targetFrameRate, 60);
    EXPECT_EQ(Tweening::Tweens::TweenersCapacity(), 2000);
    EXPECT_EQ(Tweening::Tweens::SequencesCapacity(), 100);
    // One warning for each of the two missing files and no others; the next checks tell which is
    // which.
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(CountContaining(log.Warnings(), "Defaults for the type <b>GameSaveTimeData</b> will be used."),
              1);
    EXPECT_EQ(CountContaining(log.Warnings(), "Defaults for the type <b>GameSaveData</b> will be used."), 1);
    EXPECT_EQ(log.Count("[game] <i>App initialized</i>"), 1);
    // Both files exist straight after the start, although nothing in the game has changed yet.
    EXPECT_TRUE(fs::exists(Game::GetSaveFilePath()));
    EXPECT_TRUE(fs::exists(Game::GetTimeSaveFilePath()));

    EXPECT_EQ(Game::Coins, 0);
    EXPECT_EQ(Game::LevelHealth, 1);
    EXPECT_EQ(Game::LevelDamage, 1);
    EXPECT_EQ(Game::LevelCritical, 1);
    EXPECT_EQ(Game::NextEnemyWithVaultKey, 2);
    // The default is the current time, which moves on during the test, so a few seconds of
    // difference are allowed either way.
    EXPECT_LT(std::abs((Engine::DateTime::Now() - Game::LastTimeActive).TotalSeconds()), 5.0);
    // The roster comes from the database, the offer from the first locked outfit.
    EXPECT_TRUE(Game::Fighters == DefaultRoster());
    EXPECT_EQ(Game::NextToUnlockOutfitFighterId, 0);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 2);
}

TEST_F(AppTest, SecondLaunchRestoresWhatTheFirstSaved) {
    App::Initialize();
    Game::AddCoins(500);
    Game::SetLevelDamage(4);
    Game::Fighters[1].Unlocked = true;
    Game::SetLastTimeActive(Engine::DateTime::FromParts(2026, 12, 22, 23, 59, 59));
    Game::SaveDataImmediate(true);
    // Collected after the changes and before Relaunch wipes them, as the full record to compare
    // with.
    GameSaveData saved = GameSaveData::Collect();

    Relaunch();
    Engine::LogCapture log;
    App::Initialize();
    // The warnings about defaults are missing this time, which shows that both files were found
    // and read.
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(Game::Coins, 500);
    EXPECT_EQ(Game::LevelDamage, 4);
    EXPECT_TRUE(Game::Fighters[1].Unlocked);
    EXPECT_EQ(Game::LastTimeActive, Engine::DateTime::FromParts(2026, 12, 22, 23, 59, 59));
    // Compares whole records, so a field that is not named above cannot get lost unnoticed.
    EXPECT_TRUE(GameSaveData::Collect() == saved);
}

TEST_F(AppTest, InitializeWorksOncePerProcess) {
    App::Initialize();
    // With the files gone and the coins changed, a second run would give itself away by writing
    // the files anew or by replacing the 77.
    fs::remove(Game::GetSaveFilePath());
    fs::remove(Game::GetTimeSaveFilePath());
    Game::Coins = 77;
    Engine::LogCapture log;
    App::Initialize();
    // Looks at all entries, not just warnings, so even the usual line about being initialized must
    // not appear again.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(fs::exists(Game::GetSaveFilePath()));
    EXPECT_FALSE(fs::exists(Game::GetTimeSaveFilePath()));
    EXPECT_EQ(Game::Coins, 77);
}

TEST_F(AppTest, EmptyTimeRecordFallsBackToTheMainRecordsDate) {
    GameSaveData d;
    // The month comes first and the clock has twelve hours: 3/4 is the fourth of March, and 1 PM
    // becomes hour 13.
    d.LastTimeActive = "3/4/2025 1:02:03 PM";
    WriteRecord(d);
    WriteRecord(GameSaveTimeData{});
    App::RestoreSavedState();
    EXPECT_EQ(Game::LastTimeActive, Engine::DateTime::FromParts(2025, 3, 4, 13, 2, 3));

    // The main record on disk still holds its older date, so this shows that the time record wins
    // as soon as it has one.
    WriteRecord(GameSaveTimeData{"12/22/2026 11:59:59 PM"});
    App::RestoreSavedState();
    EXPECT_EQ(Game::LastTimeActive, Engine::DateTime::FromParts(2026, 12, 22, 23, 59, 59));
}

TEST_F(AppTest, UnreadableDateTakesTheCurrentTime) {
    // Dots instead of slashes make the date unreadable. The restore must carry on with the current
    // time and quote the refused text in one warning.
    WriteRecord(GameSaveTimeData{"12.23.2026 7:19:36 PM"});
    WriteRecord(GameSaveData{});
    Engine::LogCapture log;
    App::RestoreSavedState();
    EXPECT_LT(std::abs((Engine::DateTime::Now() - Game::LastTimeActive).TotalSeconds()), 5.0);
    EXPECT_EQ(CountContaining(log.Warnings(), "12.23.2026 7:19:36 PM"), 1);
}

TEST_F(AppTest, RestoreClampsThroughTheSetters) {
    // Mixes values out of range with ordinary ones. Coins of -20 must become 0, level 0 becomes 1
    // and a progress of 3 becomes 1, while the key count of 2 and fighter 4 have to come through
    // unchanged.
    GameSaveData d;
    d.Coins = -20;
    d.LevelHealth = 0;
    d.OutfitProgress = 3.0f;
    d.FighterUnlockProgress = 50.0f; // more than the 10 shards fighter 1 needs
    d.NextToUnlockOutfitId = 0;
    d.HapticsEnabled = false;
    d.CollectedVaultKeys = 2;
    d.NextVaultEnemyInterval = 1;
    d.CurrentlyUnlockedFighterId = 4;
    WriteRecord(d);
    Engine::LogCapture log;
    App::RestoreSavedState();

    EXPECT_EQ(Game::Coins, 0);
    EXPECT_EQ(Game::LevelHealth, 1);
    // The messages show that the values went through the setters and were not written straight
    // into the fields; each bad value is reported once.
    EXPECT_EQ(log.Count("Resulting `LevelHealth` was less than 1. Reverting to default value"), 1);
    EXPECT_EQ(log.Count("Negative amount of coins set. Reverting to default value"), 1);
    EXPECT_EQ(Game::OutfitProgress, 1.0f);
    EXPECT_EQ(Game::FighterUnlockProgress, 10.0f);
    EXPECT_EQ(Game::NextToUnlockOutfitId, 2); // 0 became 1, then the offer moved to the first locked outfit
    EXPECT_FALSE(Belmaro::Haptics::Enabled);
    EXPECT_EQ(Game::CollectedVaultKeys, 2);
    // The saved interval ends up in a field of another name.
    EXPECT_EQ(Game::NextEnemyWithVaultKey, 1);
    EXPECT_EQ(Game::CurrentlyUnlockedFighterId, 4);
}

TEST_F(AppTest, AudioSwitchesGoThroughTheAudioManagerWhenThereIsOne) {
    Engine::World::Reset();
    // Opens the audio side without a real sound device, so the test can run on a machine that has
    // none.
    Engine::AudioDevice::OpenNull();
    Engine::Scenes::CreateScene("audio");
    auto* audio = Engine::GameObject::Create("Audio")->AddComponent<Belmaro::AudioManager>();
    // One frame lets the new component start before the restore looks for it.
    Engine::Loop::Step(1 / 60.f);

    GameSaveData d;
    d.MusicEnabled = false;
    d.SoundsEnabled = false;
    WriteRecord(d);
    App::RestoreSavedState();
    EXPECT_FALSE(audio->MusicEnabled());
    EXPECT_EQ(audio->soundVolume, 0.0f);
    // Collect asks the manager for the switches, so a change made there reaches the next saved
    // record, as the checks after switching both back on confirm.
    GameSaveData collected = GameSaveData::Collect();
    EXPECT_FALSE(collected.MusicEnabled);
    EXPECT_FALSE(collected.SoundsEnabled);

    audio->OnMusicStateChanged(true);
    audio->OnSoundStateChanged(true);
    EXPECT_TRUE(GameSaveData::Collect().MusicEnabled);
    EXPECT_TRUE(GameSaveData::Collect().SoundsEnabled);
    // Removes the manager, so later tests run without one again.
    Engine::World::Reset();
}

TEST_F(AppTest, SavedFightersAreReconciledWithTheDatabase) {
    GameSaveData d;
    // Fighter 1 comes without its skin 1, and fighter 9 is not in the roster. Saved unlocks are
    // matched by id: 9 is dropped, and what the save leaves out keeps its database value.
    d.Fighters = {FighterOf(1, true, {SkinOf(0, true), SkinOf(2, true)}), FighterOf(9, true, {})};
    WriteRecord(d);
    App::RestoreSavedState();
    ASSERT_EQ(Game::Fighters.size(), 3u);
    // Starts from the database roster and sets just the three flags that the save unlocks.
    std::vector<FighterInfo> expected = DefaultRoster();
    expected[1].Unlocked = true;
    expected[1].Skins[0].Unlocked = true;
    expected[1].Skins[2].Unlocked = true;
    EXPECT_TRUE(Game::Fighters == expected);
}

TEST_F(AppTest, InterstitialBelowTheConfiguredLevelIsSkipped) {
    StartSdk();
    Balance::Config.InterstitialShowLevel = 2;
    Game::CurrentLevel = 1;
    int completed = 0;
    Engine::LogCapture log;
    App::ShowInterstitialAuto(OrvexApp::AD_INTERSTITIAL_NEXT_LEVEL, [&] { ++completed; });
    // A skipped ad completes inside the call, so the game's flow does not wait for something that
    // will not be shown.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(log.Infos(),
              std::vector<std::string>{
                  "[game] [ad] Interstitial skipped because the stage is not high enough (1 < 2)"});
    EXPECT_FALSE(OrvexSdk::Ads::IsShowing());

    log.Clear();
    // Equal to the configured level, which is already high enough.
    Game::CurrentLevel = 2;
    App::ShowInterstitialAuto(OrvexApp::AD_INTERSTITIAL_NEXT_LEVEL, [&] { ++completed; });
    EXPECT_EQ(log.Infos(),
              std::vector<std::string>{"[game] [ad] Interstitial <b>ad_interstitial_next_level</b>"});
    // Still 1: for an ad that is shown, the completion comes in a later frame.
    EXPECT_EQ(completed, 1);
    Engine::Loop::StepFrames(3);
    EXPECT_EQ(completed, 2);
    // A single entry, so the skipped request never reached the SDK.
    ASSERT_EQ(OrvexSdk::Ads::History().size(), 1u);
    EXPECT_EQ(OrvexSdk::Ads::History()[0].placement, "ad_interstitial_next_level");
}

TEST_F(AppTest, RewardedAdReportsTheResultThenLogsIt) {
    StartSdk();
    for (auto [mode, rewarded] :
         {std::pair{OrvexSdk::AdMode::Reward, true}, std::pair{OrvexSdk::AdMode::Decline, false}}) {
        OrvexSdk::Ads::SetMode(mode);
        std::vector<std::string> order;
        Engine::LogCapture log;
        App::ShowRewardedAd(OrvexApp::AD_REWARD_REVIVE, [&](bool r) {
            order.push_back(r ? "rewarded" : "declined");
            // Notes how many lines were logged when the callback ran. A 1 means just the opening
            // line, so the line with the result is written after the callback.
            order.push_back(std::to_string(log.Entries().size()));
        });
        Engine::Loop::StepFrames(3);
        EXPECT_EQ(order, (std::vector<std::string>{rewarded ? "rewarded" : "declined", "1"}));
        EXPECT_EQ(log.Infos(), (std::vector<std::string>{"[game] [ad] Rewarded ad <b>ad_rewarded_revive</b>",
                                                         std::string("[game] [ad] Reward received: <b>") +
                                                             (rewarded ? "True" : "False") + "</b>"}));
    }
}

TEST_F(AppTest, RewardedAdWithoutAnAdReportsNotRewardedNextFrame) {
    StartSdk();
    OrvexSdk::Ads::SetMode(OrvexSdk::AdMode::Unavailable);
    std::vector<bool> results;
    Engine::LogCapture log;
    // An empty placement is allowed; the log then shows a placeholder, which brings its own bold
    // tags and so appears with two pairs.
    App::ShowRewardedAd("", [&](bool r) { results.push_back(r); });
    // Nothing is reported inside the call. The answer comes one frame later, and the two further
    // frames show that it comes only once.
    EXPECT_TRUE(results.empty());
    Engine::Loop::StepFrames(1);
    EXPECT_EQ(results, std::vector<bool>{false});
    Engine::Loop::StepFrames(2);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(log.Infos(),
              (std::vector<std::string>{"[game] [ad] Rewarded ad <b><b><NO ID SPECIFIED></b></b>",
                                        "[game] [ad] Reward received: <b>False</b>"}));
}

TEST_F(AppTest, RewardAdAvailabilityNeedsAnAdAndTheNetwork) {
    StartSdk();
    OrvexSdk::Ads::SetMode(OrvexSdk::AdMode::Reward);
    EXPECT_TRUE(App::IsRewardAdAvailable(OrvexApp::AD_REWARD_FREE_UPGRADE));
    // The ad itself is still available here, so the refusal can only come from the network. Below
    // it is the other way round: the network is back and the ad is missing.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(App::IsRewardAdAvailable(OrvexApp::AD_REWARD_FREE_UPGRADE));
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ViaCarrier);
    OrvexSdk::Ads::SetMode(OrvexSdk::AdMode::Unavailable);
    EXPECT_FALSE(App::IsRewardAdAvailable(OrvexApp::AD_REWARD_FREE_UPGRADE));
}

TEST_F(AppTest, LevelAnalyticsCountFromOne) {
    StartSdk();
    // The calls take levels counted from zero and the events carry one more: 0 becomes 1, 4
    // becomes 5 and 9 becomes 10. The score is passed on unchanged.
    App::RegisterLevelStarted(0);
    App::RegisterLevelCompleted(4, 0);
    App::RegisterLevelFailed(9, 3);
    const auto& events = OrvexSdk::Analytics::Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event, "level_started");
    EXPECT_EQ(events[0].level, 1);
    EXPECT_EQ(events[0].score, 0);
    EXPECT_EQ(events[1].event, "level_completed");
    EXPECT_EQ(events[1].level, 5);
    EXPECT_EQ(events[2].event, "level_failed");
    EXPECT_EQ(events[2].level, 10);
    EXPECT_EQ(events[2].score, 3);
}

TEST_F(AppTest, PlacementIdentifiers) {
    // The publisher's dashboard knows the placements by these names.
    const std::vector<std::pair<std::string, std::string>> ids{
        {OrvexApp::AD_INTERSTITIAL_NEXT_LEVEL, "ad_interstitial_next_level"},
        {OrvexApp::AD_INTERSTITIAL_RETRY_LEVEL, "ad_interstitial_retry_level"},
        {OrvexApp::AD_INTERSTITIAL_FAIL_LEVEL, "ad_interstitial_fail_level"},
        {OrvexApp::AD_INTERSTITIAL_MID_STAGE_COMPLETE, "ad_interstitial_mid_stage_complete"},
        {OrvexApp::AD_REWARD_LEVEL_COMPLETE, "ad_rewarded_level_complete"},
        {OrvexApp::AD_REWARD_COIN_GENERATOR, "ad_rewarded_coin_generator"},
        {OrvexApp::AD_REWARD_REVIVE, "ad_rewarded_revive"},
        {OrvexApp::AD_REWARD_FREE_UPGRADE, "ad_rewarded_free_upgrade"},
        {OrvexApp::AD_REWARD_MORE_CHESTS, "ad_rewarded_chestroom_get_keys_1"},
        {OrvexApp::AD_REWARD_CLAIM_OUTFIT, "ad_rewarded_claim_outfit"},
        {OrvexApp::AD_REWARD_MORE_CHESTS2, "ad_rewarded_chestroom_get_keys_2"},
    };
    // The texts are written out in full above, so an accidental edit to a constant fails here.
    for (const auto& [constant, id] : ids)
        EXPECT_EQ(constant, id);
}

TEST_F(AppTest, InitStartsTheSdkWithThePlatformsKeyFromTheSettings) {
    OrvexApp::Settings s;
    // The iOS key is left out on purpose: that platform must then get an empty key, not one that
    // belongs to another.
    s.appKeyAndroid = "android-key";
    s.appKeyDesktop = "desktop-key";
    OrvexApp::SetSettings(s);
    EXPECT_EQ(OrvexApp::AppKey(Engine::RuntimePlatform::Android), "android-key");
    EXPECT_EQ(OrvexApp::AppKey(Engine::RuntimePlatform::IPhonePlayer), "");
    EXPECT_EQ(OrvexApp::AppKey(Engine::RuntimePlatform::LinuxPlayer), "desktop-key");

    // A value that differs from the shipped one, so the 2 at the end shows that Init has put the
    // configuration into force.
    Balance::Config.InterstitialShowLevel = 9;
    OrvexApp::Init();
    EXPECT_TRUE(OrvexSdk::Sdk::IsInitialized());
    EXPECT_FALSE(OrvexSdk::Sdk::IsBannerVisible());
    EXPECT_EQ(Balance::Config.InterstitialShowLevel, 2); // the shipped configuration, now in force
}

TEST_F(AppTest, InitWithoutAKeyLeavesTheSdkOff) {
    // Empty settings give no key for any platform. Init must then report an error and return with
    // the SDK still off.
    OrvexApp::SetSettings({});
    Engine::LogCapture log;
    OrvexApp::Init();
    EXPECT_FALSE(OrvexSdk::Sdk::IsInitialized());
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(AppTest, SettingsComeFromTheDataFolderAndTheEnvironment) {
    OrvexApp::ReloadSettings();
    EXPECT_FALSE(OrvexApp::AppKey(Engine::RuntimePlatform::LinuxPlayer).empty());
    EXPECT_FALSE(OrvexApp::GetSettings().notificationsEnabled);

    ASSERT_EQ(setenv(OrvexApp::AppKeyVariable, "from-environment", 1), 0);
    // The variable is read during a reload, so setting it alone would change nothing yet.
    OrvexApp::ReloadSettings();
    EXPECT_EQ(OrvexApp::AppKey(Engine::Application::platform()), "from-environment");
    // Has to go before TearDown reloads the settings, or the key from the environment would stay
    // in force for later tests.
    unsetenv(OrvexApp::AppKeyVariable);
}

// A settings document with a number beyond the double range is reported and ignored; the keys fall
// back to none (and the environment), and nothing escapes as an exception.
TEST_F(AppTest, AnOutOfRangeNumberInTheSettingsIsReported) {
    TempFolder data;
    // The number that is too large sits in an unrelated member, yet the whole document is refused:
    // the valid key "k" beside it must not be used either.
    data.Write("app_settings.json", R"({"appKeyDesktop": "k", "other": [-1e999]})");
    Engine::Resources::SetDataRoot(data.path());
    Engine::LogCapture log;
    OrvexApp::ReloadSettings();
    EXPECT_EQ(OrvexApp::AppKey(Engine::RuntimePlatform::LinuxPlayer), "");
    // Put back before the assertion below, which would leave the test at once on failure and keep
    // the root on a folder that is about to go.
    Engine::Resources::SetDataRoot({});
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("\"app_settings\" is not valid JSON (number overflow"), std::string::npos)
        << log.Errors()[0];
}

} // namespace
