#pragma once

#include "world/TimePeriod.h"

namespace BrixFramework {

// A scene's four day periods: sunrise, high noon, sunset and midnight.
class SceneDayNightProfile {
public:
    TimePeriod SunRise;
    TimePeriod HighNoon;
    TimePeriod SunSet;
    TimePeriod MidNight;

    // A negative index gives sunrise; otherwise index modulo 4.
    TimePeriod& GetPeriodByIndex(int index);
    // Marks the profile edited and checks its periods.
    void OnEdited();
    bool IsDirty() const { return _isDirty; }
    void ClearDirty() { _isDirty = false; }

private:
    bool _isDirty = false;
};

} // namespace BrixFramework
