/*
 * Computes a current time from a configuration timestamp plus the engine's uptime, and detects
 * that the timestamp differs from the one kept in PlayerPrefs. The overloads without a timestamp
 * parameter fetch live values and pass them to the ones that hold the logic.
 */
#include "game/OrvexServerTime.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "sdk/RemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Belmaro {

bool OrvexServerTime::configUpdated = false;

int OrvexServerTime::LoadLastConfigTimestamp() {
    return Engine::PlayerPrefs::GetInt(key, 0);
}

void OrvexServerTime::SaveLastConfigTimestamp(int timestamp) {
    Engine::PlayerPrefs::SetInt(key, timestamp);
}

bool OrvexServerTime::IsTimeFresh(int64_t runtimeTimestamp) {
    // Any difference counts, an older timestamp included; with nothing stored the comparison is
    // against 0. Once the flag is set, later calls skip the store and return true.
    if (!configUpdated && LoadLastConfigTimestamp() != runtimeTimestamp) {
        // The store holds ints; a timestamp beyond them is kept at the nearest bound.
        const int64_t stored = std::clamp<int64_t>(runtimeTimestamp, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max());
        SaveLastConfigTimestamp(static_cast<int>(stored));
        configUpdated = true;
    }
    return configUpdated;
}

bool OrvexServerTime::IsTimeFresh() {
    return IsTimeFresh(OrvexSdk::RemoteConfig::Timestamp());
}

int64_t OrvexServerTime::GetLiveServerTime() {
    return GetLiveServerTime(OrvexSdk::RemoteConfig::Timestamp(), Engine::Time::realtimeSinceStartup());
}

int64_t OrvexServerTime::GetLiveServerTime(int64_t runtimeTimestamp, double secondsSinceStartup) {
    // Negative and NaN uptimes count as 0; 12.9 counts as 12.
    const double whole = secondsSinceStartup > 0.0 ? std::floor(secondsSinceStartup) : 0.0;
    // Keeps infinity and values near 2^63 away from the cast below, which would be undefined for
    // them.
    if (!(whole < 9.0e18)) return std::numeric_limits<int64_t>::max();
    int64_t result;
    if (__builtin_add_overflow(runtimeTimestamp, static_cast<int64_t>(whole), &result)) {
        return std::numeric_limits<int64_t>::max();
    }
    return result;
}

} // namespace Belmaro
