/*
 * Checks how a config timestamp is stored, when it makes server time count as fresh, and how live
 * time is worked out from it. The calls under test share a stored value and the static flag
 * configUpdated, so the fixture gives each test empty preferences, a lowered flag and a temporary
 * data folder, and undoes that afterwards.
 */
#include "game/OrvexServerTime.h"

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "sdk/RemoteConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <unistd.h>

namespace {

using Belmaro::OrvexServerTime;

class OrvexServerTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("orvex-time-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        Engine::Application::SetPersistentDataPath(dir_);
        Engine::PlayerPrefs::DeleteAll();
        // The flag is static and outlives a test; left true, it would make later IsTimeFresh calls
        // return true whatever the timestamp.
        OrvexServerTime::configUpdated = false;
    }
    void TearDown() override {
        OrvexServerTime::configUpdated = false;
        OrvexSdk::RemoteConfig::Clear();
        Engine::PlayerPrefs::DeleteAll();
        // Written now, while the folder still exists, so nothing is left pending for later.
        Engine::PlayerPrefs::Save();
        Engine::Application::SetPersistentDataPath({});
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};

TEST_F(OrvexServerTimeTest, StoresTheTimestampUnderItsKey) {
    EXPECT_EQ(OrvexServerTime::LoadLastConfigTimestamp(), 0);
    OrvexServerTime::SaveLastConfigTimestamp(1700000123);
    EXPECT_EQ(OrvexServerTime::LoadLastConfigTimestamp(), 1700000123);
    // The key is spelled out here, so a changed key, which would orphan values already stored,
    // fails the test.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("SERVER_TIMESTAMP_STORAGE", 0), 1700000123);
}

TEST_F(OrvexServerTimeTest, FreshOnceANewTimestampArrives) {
    OrvexServerTime::SaveLastConfigTimestamp(100);
    EXPECT_FALSE(OrvexServerTime::IsTimeFresh(100));
    EXPECT_FALSE(OrvexServerTime::IsTimeFresh(100));
    EXPECT_EQ(OrvexServerTime::LoadLastConfigTimestamp(), 100);

    EXPECT_TRUE(OrvexServerTime::IsTimeFresh(200));
    EXPECT_TRUE(OrvexServerTime::configUpdated);
    EXPECT_EQ(OrvexServerTime::LoadLastConfigTimestamp(), 200);

    // Once fresh, the run stays fresh and the store is left alone.
    EXPECT_TRUE(OrvexServerTime::IsTimeFresh(300));
    // 200 equals the stored value, so here it is the flag alone that makes the answer true.
    EXPECT_TRUE(OrvexServerTime::IsTimeFresh(200));
    EXPECT_EQ(OrvexServerTime::LoadLastConfigTimestamp(), 200);
}

TEST_F(OrvexServerTimeTest, NothingStoredAndNoTimestampIsNotFresh) {
    // An empty store loads as 0, so a timestamp of 0 counts as unchanged and nothing is written.
    EXPECT_FALSE(OrvexServerTime::IsTimeFresh(0));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(OrvexServerTime::key));
}

TEST_F(OrvexServerTimeTest, TimestampsBeyondTheStoreAreKeptAtItsBound) {
    // 2^40 is above the int limit of 2147483647, so it is stored as that limit instead of
    // wrapping.
    EXPECT_TRUE(OrvexServerTime::IsTimeFresh(int64_t{1} << 40));
    EXPECT_EQ(OrvexServerTime::LoadLastConfigTimestamp(), std::numeric_limits<int>::max());
}

TEST_F(OrvexServerTimeTest, LiveServerTimeAddsWholeSecondsSinceStartup) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t Timestamp;
        double Seconds;
        int64_t Live;
    };
    // Seconds are cut, not rounded (12.9 adds 12), negative ones add nothing, and sums past the
    // int64_t limit stop there; 1e300 would not even fit the cast.
    for (const Case& c : {Case{1700000000, 0.0, 1700000000}, Case{1700000000, 12.9, 1700000012},
                          Case{1700000000, 59.999, 1700000059}, Case{0, 3600.5, 3600}, Case{1000, -4.0, 1000},
                          Case{kMax - 1, 5.0, kMax}, Case{5, 1e300, kMax}}) {
        EXPECT_EQ(OrvexServerTime::GetLiveServerTime(c.Timestamp, c.Seconds), c.Live)
            << c.Timestamp << " + " << c.Seconds;
    }
}

TEST_F(OrvexServerTimeTest, ReadsTheTimestampOfTheSdkDocument) {
    ASSERT_TRUE(
        OrvexSdk::RemoteConfig::LoadText(R"({"game_settings": {}, "timestamp": 1700000000})", "test"));
    // The clock runs on between calls, so readings before and after bracket the result: 2.9 and
    // 3.1 would allow 2 or 3 added seconds.
    const double before = Engine::Time::realtimeSinceStartup();
    const int64_t live = OrvexServerTime::GetLiveServerTime();
    const double after = Engine::Time::realtimeSinceStartup();
    EXPECT_GE(live, 1700000000 + static_cast<int64_t>(before));
    EXPECT_LE(live, 1700000000 + static_cast<int64_t>(after));

    EXPECT_TRUE(OrvexServerTime::IsTimeFresh());
    EXPECT_EQ(OrvexServerTime::LoadLastConfigTimestamp(), 1700000000);
}

} // namespace
