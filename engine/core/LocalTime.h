#pragma once

#include "engine/core/Clock.h"

#include <string>

namespace Engine {

// A wall-clock instant broken down in the local time zone.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int microsecond = 0;

    static LocalTime Now() { return From(SystemClock::Now()); }
    static LocalTime From(SystemClock::TimePoint t);
    // "HH:mm:ss" followed by '.' and `fractionDigits` digits (1..6) when non-zero.
    std::string TimeOfDay(int fractionDigits) const;
};

} // namespace Engine
