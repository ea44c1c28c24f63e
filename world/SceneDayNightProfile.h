#pragma once

#include "world/TimePeriod.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace Engine {
class ObjectReferenceMap;
}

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

    static constexpr std::string_view kRecordType = "SceneDayNightProfile";
    // The stored record: {"type": kRecordType, "SunRise": period, "HighNoon": ..., "SunSet": ...,
    // "MidNight": ...}, each period with the fields of TimePeriod by name (colours as [r, g, b, a], the
    // skybox as a material reference); a missing field keeps its default. The periods are checked as an
    // edit checks them. Throws nlohmann::json::exception for a field of the wrong kind.
    static std::shared_ptr<SceneDayNightProfile> FromJson(const nlohmann::json& stored,
                                                          const Engine::ObjectReferenceMap& refs);
    nlohmann::json ToJson(const Engine::ObjectReferenceMap& refs) const;

private:
    bool _isDirty = false;
};

} // namespace BrixFramework
