/*
 * Splits a system clock instant into local calendar fields plus microseconds, and formats the time
 * of day.
 */
#include "engine/core/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace Engine {

LocalTime LocalTime::From(SystemClock::TimePoint t) {
    using namespace std::chrono;
    auto secs = time_point_cast<seconds>(t);
    // The cast truncates toward zero, so an instant before the epoch lands too late: -0.25 s
    // becomes 0. Stepping back to -1 s leaves a positive 750000 microseconds.
    if (secs > t) {
        secs -= seconds(1);
    }
    std::time_t tt = system_clock::to_time_t(secs);
    std::tm tm{};
    localtime_r(&tt, &tm);
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.microsecond = static_cast<int>(duration_cast<microseconds>(t - secs).count());
    return lt;
}

std::string LocalTime::TimeOfDay(int fractionDigits) const {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
    if (fractionDigits > 0) {
        int digits = fractionDigits > 6 ? 6 : fractionDigits;
        int scale = 1;
        for (int i = digits; i < 6; ++i) {
            // Drops the digits not asked for, without rounding: 3 digits give scale 1000, and
            // 123456 prints as .123.
            scale *= 10;
        }
        std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%0*d", digits, microsecond / scale);
    }
    return buf;
}

} // namespace Engine
