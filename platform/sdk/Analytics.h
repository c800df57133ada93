#pragma once
// Level analytics. Each event is kept in memory and appended as one JSON line to
// "analytics.jsonl" in the persistent data folder:
// {"event":"level_started","level":1,"score":0,"time":1700000000}
// Nothing is recorded before the SDK is initialised or after consent was withdrawn.
#include <cstdint>
#include <string>
#include <vector>

namespace OrvexSdk {

struct AnalyticsEvent {
    std::string event; // "level_started", "level_completed", "level_failed"
    int level;
    int score;
    int64_t time; // Unix seconds
};

class Analytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    static void LevelStarted(int level, int score = 0);
    static void LevelCompleted(int level, int score);
    static void LevelFailed(int level, int score);

    // The events recorded in this run (tests).
    static const std::vector<AnalyticsEvent>& Events();
    static void ResetForTests();
};

} // namespace OrvexSdk
