/*
 * Indexes, checks, loads and stores the four periods of a day. The order sunrise, high noon,
 * sunset, midnight is repeated in GetPeriodByIndex, kPeriodNames and the array in ToJson; the
 * three must agree, or a period would be saved or loaded under another's name. Loading checks each
 * stored period, OnEdited checks all four, and ToJson writes the values as they stand.
 */
#include "world/SceneDayNightProfile.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/VectorJson.h"

#include <array>
#include <utility>

namespace BrixFramework {

TimePeriod& SceneDayNightProfile::GetPeriodByIndex(int index) {
    // Negative indexes do not wrap backwards: -1 gives sunrise, not midnight.
    if (index < 0) {
        return SunRise;
    }
    // Index 6 leaves 6 % 4 = 2, sunset; a remainder of 0 reaches the default, sunrise.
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
    // Set even if the checks change nothing, and kept until ClearDirty.
    _isDirty = true;
    for (TimePeriod* p : {&SunRise, &HighNoon, &SunSet, &MidNight}) {
        p->Validate();
    }
}

namespace {

constexpr std::array<const char*, 4> kPeriodNames{"SunRise", "HighNoon", "SunSet", "MidNight"};

TimePeriod PeriodFromJson(const nlohmann::json& stored, const Engine::ObjectReferenceMap& refs) {
    TimePeriod p;
    // A period stored as null or another non-object becomes all defaults; value() would throw on
    // it.
    if (!stored.is_object()) {
        return p;
    }
    if (auto skybox = stored.find("Skybox"); skybox != stored.end()) {
        // The cast yields null when the reference resolves to nothing or to an asset that is not a
        // material.
        p.Skybox = dynamic_cast<Engine::Material*>(refs.Resolve(*skybox));
    }
    p.SkyboxTintColor = stored.value("SkyboxTintColor", p.SkyboxTintColor);
    p.SkyboxExposure = stored.value("SkyboxExposure", p.SkyboxExposure);
    p.SkyboxRotation = stored.value("SkyboxRotation", p.SkyboxRotation);
    p.TintColor = stored.value("TintColor", p.TintColor);
    p.FogFactor = stored.value("FogFactor", p.FogFactor);
    p.ForceFogParam = stored.value("ForceFogParam", p.ForceFogParam);
    p.FogMode = stored.value("FogMode", p.FogMode);
    p.FogColor = stored.value("FogColor", p.FogColor);
    p.FogStartDist = stored.value("FogStartDist", p.FogStartDist);
    p.FogEndDist = stored.value("FogEndDist", p.FogEndDist);
    p.FogDensity = stored.value("FogDensity", p.FogDensity);
    // Defaults and stored values can clash: a record with only FogStartDist 2000 meets the default
    // end of 1000 and leaves here with an end of 2001.
    p.Validate();
    return p;
}

nlohmann::json PeriodToJson(const TimePeriod& p, const Engine::ObjectReferenceMap& refs) {
    // These keys must match the ones PeriodFromJson reads; a key that differs would load as the
    // default without an error.
    return {{"Skybox", refs.Store(p.Skybox.Get())},
            {"SkyboxTintColor", p.SkyboxTintColor},
            {"SkyboxExposure", p.SkyboxExposure},
            {"SkyboxRotation", p.SkyboxRotation},
            {"TintColor", p.TintColor},
            {"FogFactor", p.FogFactor},
            {"ForceFogParam", p.ForceFogParam},
            {"FogMode", p.FogMode},
            {"FogColor", p.FogColor},
            {"FogStartDist", p.FogStartDist},
            {"FogEndDist", p.FogEndDist},
            {"FogDensity", p.FogDensity}};
}

} // namespace

std::shared_ptr<SceneDayNightProfile> SceneDayNightProfile::FromJson(const nlohmann::json& stored,
                                                                     const Engine::ObjectReferenceMap& refs) {
    auto profile = std::make_shared<SceneDayNightProfile>();
    for (int i = 0; i < static_cast<int>(kPeriodNames.size()); ++i) {
        if (auto it = stored.find(kPeriodNames[static_cast<size_t>(i)]); it != stored.end()) {
            // The index function returns a reference, so this assignment replaces the period
            // inside the profile. The dirty flag stays false after loading.
            profile->GetPeriodByIndex(i) = PeriodFromJson(*it, refs);
        }
    }
    return profile;
}

nlohmann::json SceneDayNightProfile::ToJson(const Engine::ObjectReferenceMap& refs) const {
    nlohmann::json out{{"type", kRecordType}};
    // GetPeriodByIndex is not const and cannot be called here, hence a separate list of pointers
    // in the same order.
    const std::array<const TimePeriod*, 4> periods{&SunRise, &HighNoon, &SunSet, &MidNight};
    for (size_t i = 0; i < periods.size(); ++i) {
        out[kPeriodNames[i]] = PeriodToJson(*periods[i], refs);
    }
    return out;
}

} // namespace BrixFramework
