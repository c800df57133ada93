#pragma once
// Time helpers over the device clock and the publisher's server time.
#include "engine/core/DateTime.h"

#include <optional>
#include <string_view>

class Connection {
public:
    static bool IsInternetConnectionPresent();
    static Engine::DateTime GetDateTimeNow();
    // Now minus the last time the game was active.
    static Engine::TimeSpan LastActiveTimeSpan();
    // UTC: 1970-01-01 plus `unixTime` seconds, truncated to 100-nanosecond ticks.
    static Engine::DateTime UnixTimestampToDateTime(double unixTime);
    static Engine::DateTime GetRealTime();
    // A date the game wrote itself; a text that does not parse gives nothing.
    static std::optional<Engine::DateTime> ConvertStringToDateTime(std::string_view text);
};
