#pragma once
// The server's notion of now, from the remote configuration's timestamp, and whether a
// configuration newer than the last one seen has arrived during this run.
#include <cstdint>

namespace Belmaro {

class OrvexServerTime {
public:
    // Key-value store key of the last configuration timestamp seen.
    static constexpr const char* key = "SERVER_TIMESTAMP_STORAGE";
    // Goes from false to true at most once per run.
    static bool configUpdated;

    // The stored timestamp, 0 when absent.
    static int LoadLastConfigTimestamp();
    static void SaveLastConfigTimestamp(int timestamp);

    // Against the publisher SDK's runtime timestamp.
    static bool IsTimeFresh();
    // Against the given runtime timestamp.
    static bool IsTimeFresh(int64_t runtimeTimestamp);

    // Unix seconds: the SDK's runtime timestamp plus the whole seconds since start-up.
    static int64_t GetLiveServerTime();
    static int64_t GetLiveServerTime(int64_t runtimeTimestamp, double secondsSinceStartup);
};

} // namespace Belmaro
