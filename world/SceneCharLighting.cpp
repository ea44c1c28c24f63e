/*
 * Converts character lighting to and from its JSON record, with the same five field names in both
 * directions; the type entry is written but not checked on reading.
 */
#include "world/SceneCharLighting.h"

#include "engine/assets/VectorJson.h"

namespace BrixFramework {

SceneCharLighting SceneCharLighting::FromJson(const nlohmann::json& stored) {
    // Each lookup falls back to the value already in this default object, so a record holding only
    // mainLightIntensity 0.5 changes that one field.
    SceneCharLighting l;
    l.mainLightPath = stored.value("mainLightPath", l.mainLightPath);
    l.mainLightIntensity = stored.value("mainLightIntensity", l.mainLightIntensity);
    l.ambientSkyColor = stored.value("ambientSkyColor", l.ambientSkyColor);
    l.ambientEquatorColor = stored.value("ambientEquatorColor", l.ambientEquatorColor);
    l.ambientGroundColor = stored.value("ambientGroundColor", l.ambientGroundColor);
    return l;
}

nlohmann::json SceneCharLighting::ToJson() const {
    return {{"type", kRecordType},
            {"mainLightPath", mainLightPath},
            {"mainLightIntensity", mainLightIntensity},
            {"ambientSkyColor", ambientSkyColor},
            {"ambientEquatorColor", ambientEquatorColor},
            {"ambientGroundColor", ambientGroundColor}};
}

} // namespace BrixFramework
