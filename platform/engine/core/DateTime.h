#pragma once
// Calendar dates and times as 100-nanosecond ticks since 0001-01-01 00:00:00, the way the
// game's saved dates count them, with the culture's general text pattern
// ("M/d/yyyy h:mm:ss tt", e.g. "12/22/2026 11:59:59 PM").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct TimeSpan {
    int64_t ticks = 0;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
    static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return TotalSeconds() / 60.0; }
    constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
    constexpr double TotalDays() const { return TotalSeconds() / 86400.0; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr int64_t UnixEpochTicks = 621355968000000000LL; // 1970-01-01
    static DateTime Now();                                          // local
    static DateTime UtcNow();
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);
    // Valid when 1 <= year <= 9999 and the day exists.
    static bool IsValid(int year, int month, int day, int hour, int minute, int second);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks / (3600 * TimeSpan::TicksPerSecond)) % 24); }
    int Minute() const { return static_cast<int>((ticks / (60 * TimeSpan::TicksPerSecond)) % 60); }
    int Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }

    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // "M/d/yyyy h:mm:ss tt" (fractions of a second are dropped).
    std::string ToString() const;
    // Reads the general pattern back; also takes 24-hour times without AM/PM and "yyyy-MM-dd HH:mm:ss".
    static std::optional<DateTime> TryParse(std::string_view text);

    DateTime operator+(TimeSpan s) const { return {ticks + s.ticks, kind}; }
    DateTime operator-(TimeSpan s) const { return {ticks - s.ticks, kind}; }
    TimeSpan operator-(const DateTime& o) const { return {ticks - o.ticks}; }
    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

} // namespace Engine
