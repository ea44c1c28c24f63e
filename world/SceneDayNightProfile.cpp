#include "world/SceneDayNightProfile.h"

namespace BrixFramework {

TimePeriod& SceneDayNightProfile::GetPeriodByIndex(int index) {
    if (index < 0) {
        return SunRise;
    }
    switch (index % 4) {
    case 1:
        return HighNoon;
    case 2:
        return SunSet;
    case 3:
        return MidNight;
    default:
        return SunRise;
    }
}

void SceneDayNightProfile::OnEdited() {
    _isDirty = true;
    for (TimePeriod* p : {&SunRise, &HighNoon, &SunSet, &MidNight}) {
        p->Validate();
    }
}

} // namespace BrixFramework
