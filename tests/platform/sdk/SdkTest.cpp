// The publisher SDK stand-in: initialisation, remote configuration, ads per provider mode and
// their delay on unscaled time, analytics lines, rating prompt and consent.
#include "sdk/Sdk.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/FreshEngine.h"
#include "platform/TempFolder.h"
#include "sdk/Ads.h"
#include "sdk/Analytics.h"
#include "sdk/RemoteConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <sys/stat.h>

using namespace OrvexSdk;
using Engine::LogCapture;

namespace {

// Each test runs against its own temporary folder: "save" holds preferences and the analytics
// file, and "data" is where the default remote configuration is looked for. The folder is a
// fixture member and gtest builds a new fixture per test, so no files pass from one test to the
// next. Tests that need SDK options or configuration files set them before Init, because that is
// when they are read.
class SdkTest : public ::testing::Test {
protected:
    // The save path is set before the preferences are reloaded, so that what gets loaded belongs
    // to this test's folder. The SDK comes last and starts over on top of the fresh engine, paths
    // and preferences.
    void SetUp() override {
        FreshEngine(1);
        Engine::Application::ResetForTests();
        Engine::Application::SetPersistentDataPath(dir / "save");
        Engine::PlayerPrefs::Reload();
        Engine::Resources::SetDataRoot(dir / "data");
        Sdk::ResetForTests();
    }
    // Preferences are cleared and saved while the persistent path still points at the test folder;
    // resetting Application first would take that path away. The time reset undoes any time scale
    // a test has set.
    void TearDown() override {
        Sdk::ResetForTests();
        Engine::Time::Reset();
        Engine::PlayerPrefs::DeleteAll();
        Engine::PlayerPrefs::Save();
        Engine::Resources::SetDataRoot({});
        Engine::Application::ResetForTests();
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after
    // Init still run.
    void Init() { ASSERT_TRUE(Sdk::Initialize({"test-app-key"})); }
    // Reads the file from disk on each call, so it sees what was really written rather than what
    // the SDK holds in memory. A line that is not valid JSON, even an empty one, makes parse throw
    // and so fails the test; otherwise the result has one entry per line.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> out;
        std::istringstream in(TempFolder::Read(dir / "save" / Analytics::FileName));
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }

    TempFolder dir;
};

TEST_F(SdkTest, AMissingOrMalformedAppKeyLeavesTheSdkOff) {
    for (const char* key : {"", "has space", "new\nline", "\x7f"}) {
        // Starts each key from an SDK that is off, so a refusal cannot be confused with the state
        // the previous key left.
        Sdk::ResetForTests();
        LogCapture log;
        EXPECT_FALSE(Sdk::Initialize({key}));
        EXPECT_FALSE(Sdk::IsInitialized());
        ASSERT_EQ(log.Errors().size(), 1u);
        // The empty key is left out because find("") matches at position 0 of any string, which
        // would make the check fail whatever was logged.
        if (*key) {
            EXPECT_EQ(log.Errors()[0].find(key), std::string::npos); // the key is never logged
        }
    }
    // The last key was refused too, so the SDK is still off here: ads are not ready and a level
    // event is dropped instead of being queued for later.
    EXPECT_FALSE(Ads::IsRewardedReady("ad_rewarded_revive"));
    Analytics::LevelStarted(1);
    EXPECT_TRUE(Analytics::Events().empty());
}

TEST_F(SdkTest, InitializeShowsTheBannerUntilHidden) {
    Init();
    EXPECT_TRUE(Sdk::IsInitialized());
    EXPECT_TRUE(Sdk::IsBannerVisible());
    Sdk::HideBanner();
    EXPECT_FALSE(Sdk::IsBannerVisible());
    // An empty key is refused on a first call, as the test above shows. Here it returns true,
    // because the SDK is already initialised and the new options are not looked at.
    EXPECT_TRUE(Sdk::Initialize({""})); // once per run: a second call changes nothing
}

TEST_F(SdkTest, RemoteConfigurationComesFromTheDataFolder) {
    // Written before Init, since initialisation is what loads the document.
    dir.Write("data/remote_config.json",
              R"({"game_settings": {"InterstitialShowLevel": 2}, "timestamp": 1700000000})");
    Init();
    ASSERT_TRUE(RemoteConfig::HasDocument());
    ASSERT_NE(RemoteConfig::GameSettings(), nullptr);
    EXPECT_EQ((*RemoteConfig::GameSettings())["InterstitialShowLevel"], 2);
    EXPECT_EQ(RemoteConfig::Timestamp(), 1700000000);
    EXPECT_TRUE(RemoteConfig::HasTimestamp());
}

TEST_F(SdkTest, AGivenRemoteConfigurationFileWins) {
    // Both files are valid and differ in their timestamp, 1 against 2, so the value read back
    // tells which of them was used.
    dir.Write("data/remote_config.json", R"({"timestamp": 1})");
    auto given = dir.Write("mine.json", R"({"game_settings": {}, "timestamp": 2})");
    RemoteConfig::SetPath(given);
    Init();
    EXPECT_EQ(RemoteConfig::Timestamp(), 2);
}

TEST_F(SdkTest, NoDefaultDocumentIsNoError) {
    // The capture starts before Init so that it covers what is logged while loading. Having no
    // default document is a normal state: the getters then answer null and 0, and nothing is
    // logged as an error.
    LogCapture log;
    Init();
    EXPECT_FALSE(RemoteConfig::HasDocument());
    EXPECT_EQ(RemoteConfig::GameSettings(), nullptr);
    EXPECT_EQ(RemoteConfig::Timestamp(), 0);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SdkTest, AMissingGivenFileIsAnError) {
    // Unlike the default document, a path that was set explicitly must exist. Initialisation
    // itself still succeeds; the only effects are one error and no document.
    RemoteConfig::SetPath(dir / "absent.json");
    LogCapture log;
    Init();
    EXPECT_FALSE(RemoteConfig::HasDocument());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SdkTest, MalformedDocumentsAreReportedAndIgnored) {
    const char* documents[] = {
        "{\"game_settings\": {",                         // cut short
        "[1, 2, 3]",                                     // not an object
        "{\"game_settings\": \"fast\"}",                 // settings not an object
        "{\"game_settings\": {}, \"timestamp\": \"1\"}", // timestamp not a number
        "{\"game_settings\": {}, \"timestamp\": 1.5}",   // nor a whole one
        "{\"timestamp\": 18446744073709551615}",         // beyond 64-bit seconds
        "{\"game_settings\":{},\"timestamp\":1e400}",    // beyond the double range
        "{\"game_settings\":{\"other\":[-1e999]}}",
        "",
    };
    for (const char* text : documents) {
        // A good document goes in first, with timestamp 5 and one setting, so that anything
        // surviving the failed load below would show up in the getters.
        RemoteConfig::LoadText(R"({"game_settings": {"a": 1}, "timestamp": 5})", "previous");
        LogCapture log;
        EXPECT_FALSE(RemoteConfig::LoadText(text, "test.json")) << text;
        EXPECT_EQ(log.Errors().size(), 1u) << text;
        EXPECT_TRUE(log.Contains("Remote configuration test.json ignored")) << text;
        // Ignored as a whole: nothing of it, and nothing of the previous one, is kept.
        EXPECT_FALSE(RemoteConfig::HasDocument()) << text;
        EXPECT_EQ(RemoteConfig::GameSettings(), nullptr) << text;
        EXPECT_EQ(RemoteConfig::Timestamp(), 0) << text;
    }
}

// The given file is a folder, a FIFO or a device: refused at once, saying so.
TEST_F(SdkTest, AGivenSpecialFileIsNotARegularFile) {
    std::filesystem::create_directories(dir / "folder");
    // Opening a FIFO for reading normally blocks until some process opens it for writing. Nobody
    // does so here, so a loader that opened the path before looking at its type would hang this
    // test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::filesystem::path path;
        const char* kind;
    };
    for (const Case& c :
         {Case{dir / "folder", "folder"}, Case{dir / "fifo", "FIFO"}, Case{"/dev/null", "device"}}) {
        RemoteConfig::SetPath(c.path);
        LogCapture log;
        Init();
        EXPECT_FALSE(RemoteConfig::HasDocument()) << c.path;
        ASSERT_EQ(log.Errors().size(), 1u) << c.path;
        EXPECT_NE(log.Errors()[0].find(c.path.string() + " ignored: not a regular file (a " + c.kind + ")"),
                  std::string::npos)
            << log.Errors()[0];
        // Initialisation takes effect once per run, so without this reset the Init of the next
        // case would return without loading its path.
        Sdk::ResetForTests();
    }
}

TEST_F(SdkTest, AdsPerProviderMode) {
    struct Case {
        AdMode mode;
        bool ready;
        bool rewarded;
    };
    // Decline still has an ad to show but reports false at its end, while Unavailable has none, so
    // the show call itself returns false.
    const Case cases[] = {
        {AdMode::Reward, true, true}, {AdMode::Decline, true, false}, {AdMode::Unavailable, false, false}};
    for (const Case& c : cases) {
        // Each mode starts from a reset SDK, so handlers and history of the previous mode do not
        // carry over. The check for exactly one history entry below depends on this.
        Sdk::ResetForTests();
        Init();
        Ads::SetMode(c.mode);
        Ads::SetDelay(0.5f);
        std::vector<std::string> events;
        Ads::OnPresentationStarted +=
            [&](const AdPresentation& a) { events.push_back("start " + a.placement); };
        Ads::OnPresentationEnded += [&](const AdPresentation& a) {
            events.push_back(std::string("end ") + (a.rewarded ? "rewarded" : "not rewarded"));
        };
        EXPECT_EQ(Ads::IsRewardedReady("ad_rewarded_revive"), c.ready) << AdModeName(c.mode);
        // Collecting the results in a vector checks value and number together: a second report
        // would give two entries and fail the comparison with the single expected one.
        std::vector<bool> results;
        EXPECT_EQ(Ads::ShowRewarded("ad_rewarded_revive", [&](bool r) { results.push_back(r); }), c.ready);
        // Two seconds is well past the half-second delay, so a result that is going to come has
        // come by now.
        Engine::Loop::StepSeconds(2.0f);
        if (c.ready) {
            EXPECT_EQ(results, std::vector<bool>{c.rewarded}) << AdModeName(c.mode);
            EXPECT_EQ(events, (std::vector<std::string>{"start ad_rewarded_revive",
                                                        c.rewarded ? "end rewarded" : "end not rewarded"}));
            ASSERT_EQ(Ads::History().size(), 1u);
            EXPECT_EQ(Ads::History()[0].format, AdFormat::Rewarded);
        } else {
            EXPECT_TRUE(results.empty()); // an ad that was not ready never reports
            EXPECT_TRUE(events.empty());
        }
    }
}

TEST_F(SdkTest, AdModesParse) {
    EXPECT_EQ(ParseAdMode("reward"), AdMode::Reward);
    EXPECT_EQ(ParseAdMode("decline"), AdMode::Decline);
    EXPECT_EQ(ParseAdMode("unavailable"), AdMode::Unavailable);
    // Matching is case-sensitive, and unknown or empty text gives no mode instead of falling back
    // to a default.
    EXPECT_EQ(ParseAdMode("Reward"), std::nullopt);
    EXPECT_EQ(ParseAdMode(""), std::nullopt);
    for (AdMode m : {AdMode::Reward, AdMode::Decline, AdMode::Unavailable})
        EXPECT_EQ(ParseAdMode(AdModeName(m)), m);
}

TEST_F(SdkTest, TheResultWaitsForTheDelayInUnscaledTime) {
    Init();
    Ads::SetDelay(2.0f);
    Engine::Time::timeScale = 0.1f; // slow motion must not stretch an ad
    int results = 0;
    ASSERT_TRUE(Ads::ShowRewarded("ad_rewarded_level_complete", [&](bool) { ++results; }));
    EXPECT_TRUE(Ads::IsShowing());
    // StepSeconds counts unscaled seconds. At 1.9 the ad is still short of its 2.0 delay, and the
    // later 0.2 brings it to 2.1, just past the end.
    Engine::Loop::StepSeconds(1.9f);
    EXPECT_EQ(results, 0);
    EXPECT_FALSE(Ads::IsRewardedReady("ad_rewarded_level_complete")); // one ad at a time
    Engine::Loop::StepSeconds(0.2f);
    EXPECT_EQ(results, 1);
    // 2.1 unscaled seconds at a scale of 0.1 are about 0.21 scaled ones. An ad timed by scaled
    // time would still be running.
    EXPECT_LT(Engine::Time::time, 0.5f); // far less scaled time went by
    EXPECT_FALSE(Ads::IsShowing());
    Engine::Loop::StepSeconds(3.0f);
    EXPECT_EQ(results, 1); // reported once
}

TEST_F(SdkTest, NothingIsReportedInsideTheShowCall) {
    Init();
    // Even with no delay the callback waits for the next frame. Callers can therefore finish their
    // own work after the show call without the callback running in the middle of it.
    Ads::SetDelay(0.0f);
    int results = 0, closed = 0;
    Ads::ShowRewarded("ad_rewarded_revive", [&](bool) { ++results; });
    EXPECT_EQ(results, 0);
    Engine::Loop::StepFrames(1);
    EXPECT_EQ(results, 1);
    Ads::ShowInterstitial("ad_interstitial_next_level", [&] { ++closed; });
    EXPECT_EQ(closed, 0);
    Engine::Loop::StepFrames(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(SdkTest, HeadlessRunsHaveNoDelayUnlessAsked) {
    Engine::Application::SetHeadless(true);
    // No delay has been set yet, so the answer follows the headless flag. Once SetDelay has been
    // called its value is returned instead, with negative values raised to 0, which is why those
    // checks come last.
    EXPECT_EQ(Ads::Delay(), 0.0f);
    Engine::Application::SetHeadless(false);
    EXPECT_EQ(Ads::Delay(), Ads::DefaultDelay);
    Ads::SetDelay(0.75f);
    EXPECT_EQ(Ads::Delay(), 0.75f);
    Ads::SetDelay(-1.0f);
    EXPECT_EQ(Ads::Delay(), 0.0f);
}

TEST_F(SdkTest, InterstitialsCloseAfterTheDelayOrAtOnceWithoutAnAd) {
    for (AdMode mode : {AdMode::Reward, AdMode::Decline, AdMode::Unavailable}) {
        Sdk::ResetForTests();
        Init();
        Ads::SetMode(mode);
        Ads::SetDelay(1.0f);
        int started = 0, closed = 0;
        Ads::OnPresentationStarted += [&](const AdPresentation& a) {
            EXPECT_EQ(a.format, AdFormat::Interstitial);
            ++started;
        };
        Ads::ShowInterstitial("ad_interstitial_next_level", [&] { ++closed; });
        Engine::Loop::StepFrames(1);
        // Decline matters for rewarded ads only; an interstitial is shown in that mode as well.
        // After one frame a shown ad is still open, with 1.0 second to run, while the unavailable
        // one has already called back. In each mode the close callback comes exactly once, so a
        // caller can rely on it to go on.
        bool shown = mode != AdMode::Unavailable;
        EXPECT_EQ(closed, shown ? 0 : 1) << AdModeName(mode);
        Engine::Loop::StepSeconds(1.1f);
        EXPECT_EQ(closed, 1) << AdModeName(mode);
        EXPECT_EQ(started, shown ? 1 : 0) << AdModeName(mode);
    }
}

TEST_F(SdkTest, AnInterstitialDuringAnotherAdClosesAtOnce) {
    Init();
    Ads::SetDelay(1.0f);
    bool rewarded = false;
    int closed = 0;
    Ads::ShowRewarded("ad_rewarded_revive", [&](bool r) { rewarded = r; });
    // The second ad is neither queued nor allowed to replace the first. Its callback comes on the
    // next frame while the rewarded ad keeps running and later reports as usual.
    Ads::ShowInterstitial("ad_interstitial_next_level", [&] { ++closed; });
    Engine::Loop::StepFrames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Ads::IsShowing());
    Engine::Loop::StepSeconds(1.1f);
    EXPECT_TRUE(rewarded);
}

TEST_F(SdkTest, AResultMayShowTheNextAd) {
    Init();
    Ads::SetDelay(0.5f);
    std::vector<std::string> order;
    Ads::ShowRewarded("first", [&](bool) {
        order.push_back("first");
        // Since one ad shows at a time, this succeeds only if the first ad is already finished
        // when its callback runs. The first result comes at about 0.5 seconds and the second at
        // about 1.0, both within the 2.0 stepped below.
        EXPECT_TRUE(Ads::ShowRewarded("second", [&](bool) { order.push_back("second"); }));
    });
    Engine::Loop::StepSeconds(2.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SdkTest, ExtraUpdatesInAFrameDoNotSpeedAdsUp) {
    Init();
    Ads::SetDelay(1.0f);
    int results = 0;
    Ads::ShowRewarded("ad_rewarded_revive", [&](bool) { ++results; });
    // Adds two updates to each frame. If each call counted the frame's time again, the ad would
    // run three times as fast and end after about 0.33 seconds, well before the check at 0.9.
    int hook = Engine::Loop::AddHook(Engine::FramePhase::LateUpdate, [] {
        Sdk::Update();
        Sdk::Update();
    });
    Engine::Loop::StepSeconds(0.9f);
    EXPECT_EQ(results, 0);
    Engine::Loop::StepSeconds(0.2f);
    EXPECT_EQ(results, 1);
    Engine::Loop::RemoveHook(hook);
}

TEST_F(SdkTest, LevelEventsAreAppendedAsJsonLines) {
    Init();
    Analytics::LevelStarted(1, 0);
    Analytics::LevelCompleted(1, 0);
    Analytics::LevelFailed(2, 7);
    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 3u);
    const std::tuple<const char*, int, int> expected[] = {
        {"level_started", 1, 0}, {"level_completed", 1, 0}, {"level_failed", 2, 7}};
    for (size_t i = 0; i < 3; ++i) {
        auto [event, level, score] = expected[i];
        EXPECT_EQ(lines[i]["event"], event);
        EXPECT_EQ(lines[i]["level"], level);
        EXPECT_EQ(lines[i]["score"], score);
        EXPECT_GT(lines[i]["time"].get<int64_t>(), 1600000000);
        EXPECT_EQ(Analytics::Events()[i].event, event);
    }
    // A later run appends to the same file.
    Sdk::ResetForTests();
    Init();
    Analytics::LevelStarted(3);
    // Three lines from the first run plus one from the second. A file truncated at initialisation
    // would hold just one.
    EXPECT_EQ(AnalyticsLines().size(), 4u);
}

TEST_F(SdkTest, WithdrawnConsentStopsAnalyticsForGood) {
    Init();
    Analytics::LevelStarted(1);
    EXPECT_FALSE(Sdk::IsConsentWithdrawn());
    Sdk::RevokeConsent();
    EXPECT_TRUE(Sdk::IsConsentWithdrawn());
    Analytics::LevelCompleted(1, 0);
    // The line written before the withdrawal stays in the file; only later events are dropped.
    EXPECT_EQ(AnalyticsLines().size(), 1u);
    // The SDK is deliberately not reset, so it is still initialised below and the stored
    // withdrawal alone is what stops the event. If the flag lived only in memory, the reload would
    // lose it.
    Engine::PlayerPrefs::Reload(); // as in the next run
    EXPECT_TRUE(Sdk::IsConsentWithdrawn());
    Analytics::LevelFailed(2, 0);
    EXPECT_EQ(Analytics::Events().size(), 1u);
}

TEST_F(SdkTest, RatePromptsAreCounted) {
    Init();
    // Starts at 0 because the fixture has reset the SDK and uses an empty save folder.
    EXPECT_EQ(Sdk::RateAppPopupCount(), 0);
    Sdk::ShowRateAppPopup();
    EXPECT_EQ(Sdk::RateAppPopupCount(), 1);
}

} // namespace
