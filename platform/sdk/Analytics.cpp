/*
 * Records level and ad events, keeping each in memory for Events() and appending it as one JSON
 * line to a file in the persistent data folder. The public methods fill in an event and stamp it
 * with the engine's time; the Record overload taking an event is the single gate, and Append does
 * the writing. Nothing is recorded before the SDK is initialised or while consent is withdrawn.
 */
#include "sdk/Analytics.h"

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "sdk/Sdk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace OrvexSdk {

namespace {

struct State {
    std::vector<AnalyticsEvent> events;
    bool warned = false;
};

State& S() {
    static State s;
    return s;
}

// An empty placement selects the level form with level and score; otherwise the ad form is
// written. An ad's zero level and score stay out of the file.
void Append(const AnalyticsEvent& e) {
    // Keys in the order written, so a line reads event first.
    nlohmann::ordered_json line = e.placement.empty() ? nlohmann::ordered_json{{"event", e.event},
                                                                               {"level", e.level},
                                                                               {"score", e.score},
                                                                               {"time", e.time}}
                                                      : nlohmann::ordered_json{{"event", e.event},
                                                                               {"format", e.format},
                                                                               {"placement", e.placement},
                                                                               {"available", e.available},
                                                                               {"time", e.time}};
    std::string text = line.dump() + "\n";
    std::filesystem::path path = Engine::Application::persistentDataPath() / Analytics::FileName;
    // One write of a whole line to an append-only file: lines never interleave or tear apart.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ssize_t n;
        do {
            // A call interrupted by a signal returns -1 with nothing written, so trying again
            // cannot duplicate the line.
            n = ::write(fd, text.data(), text.size());
        } while (n < 0 && errno == EINTR);
        ok = n == static_cast<ssize_t>(text.size());
        ::close(fd);
    }
    if (!ok && !S().warned) {
        S().warned = true; // once: a full disk should not flood the log
        Engine::Debug::LogWarning("[sdk] Cannot write analytics to " + path.string() + ": " +
                                  std::strerror(errno));
    }
}

// The engine's clock, so a replayed run stamps its events as the recorded one did.
int64_t Now() {
    const Engine::DateTime now = Engine::DateTime::UtcNow();
    // Integer division drops the fraction: 1.9 seconds past the epoch is stored as 1.
    return (now.ticks - Engine::DateTime::UnixEpochTicks) / Engine::TimeSpan::TicksPerSecond;
}

void Record(AnalyticsEvent e) {
    if (!Sdk::IsInitialized() || Sdk::IsConsentWithdrawn()) return;
    // Memory comes first and does not depend on the file, so Events() holds the event even if
    // writing fails.
    S().events.push_back(e);
    Append(e);
}

void Record(const char* name, int level, int score) {
    Record(AnalyticsEvent{name, level, score, Now()});
}

} // namespace

void Analytics::LevelStarted(int level, int score) {
    Record("level_started", level, score);
}
void Analytics::LevelCompleted(int level, int score) {
    Record("level_completed", level, score);
}
void Analytics::LevelFailed(int level, int score) {
    Record("level_failed", level, score);
}

void Analytics::AdRequested(const std::string& format, const std::string& placement, bool available) {
    Record(AnalyticsEvent{"ad_requested", 0, 0, Now(), format, placement, available});
}

const std::vector<AnalyticsEvent>& Analytics::Events() {
    return S().events;
}

void Analytics::ResetForTests() {
    // Also re-arms the one-time warning; the file keeps its lines.
    S() = State{};
}

} // namespace OrvexSdk
