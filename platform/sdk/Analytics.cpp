#include "sdk/Analytics.h"

#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/Debug.h"
#include "sdk/Sdk.h"

#include <cerrno>
#include <chrono>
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

void Append(const AnalyticsEvent& e) {
    nlohmann::json line = {{"event", e.event}, {"level", e.level}, {"score", e.score}, {"time", e.time}};
    std::string text = line.dump() + "\n";
    std::filesystem::path path = Engine::Application::persistentDataPath() / Analytics::FileName;
    // One write of a whole line to an append-only file: lines never interleave or tear apart.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ssize_t n;
        do {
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

void Record(const char* name, int level, int score) {
    if (!Sdk::IsInitialized() || Sdk::IsConsentWithdrawn()) return;
    // The engine's clock, so a replayed run stamps its events as the recorded one did.
    const Engine::DateTime now = Engine::DateTime::UtcNow();
    AnalyticsEvent e{name, level, score, (now.ticks - Engine::DateTime::UnixEpochTicks) / Engine::TimeSpan::TicksPerSecond};
    S().events.push_back(e);
    Append(e);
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

const std::vector<AnalyticsEvent>& Analytics::Events() {
    return S().events;
}

void Analytics::ResetForTests() {
    S() = State{};
}

} // namespace OrvexSdk
