/*
 * Converts between tick counts, calendar dates and text. A tick is 100 nanoseconds, counted from
 * 0001-01-01. FromParts turns a date into days and then ticks, while Year, Month, Day and ToString
 * go back through CivilFromDays. The system clock and the local offset both pass through Replay
 * before they are used.
 */
#include "engine/core/DateTime.h"

#include "engine/core/Replay.h"

#include <cctype>
#include <chrono>
#include <ctime>

namespace Engine {

namespace {
constexpr int64_t kTicksPerDay = 86400LL * TimeSpan::TicksPerSecond;

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : d[m - 1];
}
// Days from 0001-01-01 to the given date.
int64_t DaysFromCivil(int y, int m, int d) {
    int64_t yy = y - 1;
    // Whole years before y, with their leap days: for 2001 that is 730000 + 500 - 20 + 5 = 730485.
    int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400;
    for (int i = 1; i < m; ++i)
        days += DaysInMonth(y, i);
    return days + d - 1;
}
void CivilFromDays(int64_t days, int& y, int& m, int& d) {
    // 400-year cycles of 146097 days, as the calendar repeats.
    int64_t n400 = days / 146097;
    days %= 146097;
    int64_t n100 = days / 36524;
    // The last day of a cycle, 146096, divides to 4 because the fourth century is a day longer.
    // Capped at 3, it stays 31 December of year 400 instead of slipping into 401.
    if (n100 == 4) n100 = 3;
    days -= n100 * 36524;
    int64_t n4 = days / 1461;
    days %= 1461;
    int64_t n1 = days / 365;
    // The same for day 1460 of a four-year group, the last day of its leap year.
    if (n1 == 4) n1 = 3;
    days -= n1 * 365;
    y = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    m = 1;
    while (days >= DaysInMonth(y, m)) {
        days -= DaysInMonth(y, m);
        ++m;
    }
    d = static_cast<int>(days) + 1;
}
// The offset in force at that moment, daylight saving included, so it can differ between two dates
// in one place.
int64_t LocalOffsetTicks(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return Replay::LocalOffset(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}
} // namespace

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before the day because DaysInMonth indexes its table with it unchecked.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    // Impossible parts give tick 0, which reads as 0001-01-01, and no error; a caller that must
    // tell the difference asks IsValid first.
    if (!IsValid(year, month, day, hour, minute, second)) return {0, kind};
    int64_t t = DaysFromCivil(year, month, day) * kTicksPerDay +
                (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
    return {t, kind};
}

DateTime DateTime::UtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t t = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return {Replay::Clock(UnixEpochTicks + t), DateTimeKind::Utc};
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    int64_t unix = (ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    return {ticks + LocalOffsetTicks(unix), DateTimeKind::Local};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    int64_t unix = (ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    return {ticks - LocalOffsetTicks(unix), DateTimeKind::Utc};
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay, y, m, d);
    return d;
}

std::string DateTime::ToString() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay, y, m, d);
    int h = Hour();
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 13 shows as 1 PM.
    int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[64];
    // Month first, as in 3/7/2024 1:05:09 PM. The kind is not written, and TryParse reads such
    // text back as local time.
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", m, d, y, h12, Minute(), Second(),
                  h < 12 ? "AM" : "PM");
    return buf;
}

std::optional<DateTime> DateTime::TryParse(std::string_view s) {
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < s.size() && s[i] == ' ')
            ++i;
    };
    // Reads up to maxDigits digits and stops at the first other character; false when there is no
    // digit. The cap also keeps v far from overflowing.
    auto number = [&](int maxDigits, int& out) {
        int n = 0, v = 0;
        while (i < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        out = v;
        return n > 0;
    };
    auto expect = [&](char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    skipSpaces();
    int a, b, c;
    if (!number(4, a)) return std::nullopt;
    int year, month, day;
    // The character after the first number picks the format: '-' means year first, '/' month
    // first.
    if (expect('-')) { // yyyy-MM-dd
        year = a;
        if (!number(2, month) || !expect('-') || !number(2, day)) return std::nullopt;
        if (i < s.size() && s[i] == 'T') ++i;
    } else {
        if (!expect('/') || !number(2, b) || !expect('/') || !number(4, c)) return std::nullopt;
        month = a;
        day = b;
        year = c;
    }
    int hour = 0, minute = 0, second = 0;
    skipSpaces();
    // A date alone means midnight. Seconds may be left out, but a second colon must be followed by
    // digits.
    if (i < s.size()) {
        if (!number(2, hour) || !expect(':') || !number(2, minute)) return std::nullopt;
        if (expect(':') && !number(2, second)) return std::nullopt;
        skipSpaces();
        if (i < s.size()) {
            std::string_view tt = s.substr(i, 2);
            bool am = tt == "AM" || tt == "am", pm = tt == "PM" || tt == "pm";
            if (!am && !pm) return std::nullopt;
            // With a marker the hour runs from 1 to 12: 12:30 AM becomes 0:30, 12:30 PM stays, and
            // 1:30 PM becomes 13:30.
            if (hour < 1 || hour > 12) return std::nullopt;
            if (am && hour == 12) hour = 0;
            if (pm && hour != 12) hour += 12;
            i += 2;
            skipSpaces();
            if (i != s.size()) return std::nullopt;
        }
    }
    // Refuses dates such as 2/30/2024 here, since FromParts would quietly turn them into tick 0.
    if (!IsValid(year, month, day, hour, minute, second)) return std::nullopt;
    return FromParts(year, month, day, hour, minute, second, DateTimeKind::Local);
}

} // namespace Engine
