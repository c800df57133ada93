#pragma once
// Level analytics. Each event is kept in memory and appended as one JSON line to
// "analytics.jsonl" in the persistent data folder:
// {"event":"level_started","level":1,"score":0,"time":1700000000}
// {"event":"ad_requested","format":"rewarded","placement":"ad_rewarded_revive","available":true,"time":...}
// Nothing is recorded before the SDK is initialised or after consent was withdrawn.
#include <cstdint>
#include <string>
#include <vector>

namespace OrvexSdk {

struct AnalyticsEvent {
    std::string event; // "level_started", "level_completed", "level_failed", "ad_requested"
    int level;
    int score;
    int64_t time; // Unix seconds
    // Ad requests: "rewarded" or "interstitial", the placement, and whether an ad was there to show.
    std::string format = {};
    std::string placement = {};
    bool available = false;
};

class Analytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    static void LevelStarted(int level, int score = 0);
    static void LevelCompleted(int level, int score);
    static void LevelFailed(int level, int score);
    // The game asked for an ad of `format` ("rewarded", "interstitial") at `placement`.
    static void AdRequested(const std::string& format, const std::string& placement, bool available);

    // The events recorded in this run (tests).
    static const std::vector<AnalyticsEvent>& Events();
    static void ResetForTests();
};

} // namespace OrvexSdk
