#pragma once

#include "engine/assets/VectorJson.h"
#include "engine/core/math/Color.h"
#include "engine/render/RenderSettings.h"

#include <nlohmann/json.hpp>

namespace BrixFramework {

// One fog setting of the render settings.
struct FogParam {
    Engine::FogMode fogMode = Engine::FogMode::Linear;
    float fogDensity = 0.1f;
    float fogStart = 0;
    float fogEnd = 300;
    Engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
};

// Stored as {"fogMode": 1, "fogDensity": ..., "fogStart": ..., "fogEnd": ..., "fogColor": [r, g, b, a]}; a
// missing field keeps its default.
inline void to_json(nlohmann::json& j, const FogParam& p) {
    j = {{"fogMode", p.fogMode},
         {"fogDensity", p.fogDensity},
         {"fogStart", p.fogStart},
         {"fogEnd", p.fogEnd},
         {"fogColor", p.fogColor}};
}
inline void from_json(const nlohmann::json& j, FogParam& p) {
    const FogParam d;
    p.fogMode = j.value("fogMode", d.fogMode);
    p.fogDensity = j.value("fogDensity", d.fogDensity);
    p.fogStart = j.value("fogStart", d.fogStart);
    p.fogEnd = j.value("fogEnd", d.fogEnd);
    p.fogColor = j.value("fogColor", d.fogColor);
}

} // namespace BrixFramework
