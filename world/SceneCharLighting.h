#pragma once

#include "engine/core/math/Color.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace BrixFramework {

// A scene's character lighting: the main light's intensity and the three trilight ambient colours.
struct SceneCharLighting {
    std::string mainLightPath;
    float mainLightIntensity = 1;
    Engine::Color ambientSkyColor{0.905f, 0.956f, 1, 1};
    Engine::Color ambientEquatorColor{0.788f, 0.788f, 0.788f, 1};
    Engine::Color ambientGroundColor{0.447f, 0.447f, 0.447f, 1};

    static constexpr std::string_view kRecordType = "SceneCharLighting";
    // The stored record: {"type": kRecordType} with the fields above by name (colours as [r, g, b, a]); a
    // missing field keeps its default. Throws nlohmann::json::exception for a field of the wrong kind.
    static SceneCharLighting FromJson(const nlohmann::json& stored);
    nlohmann::json ToJson() const;
};

} // namespace BrixFramework
