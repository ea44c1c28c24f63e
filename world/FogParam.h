#pragma once

#include "engine/core/math/Color.h"
#include "engine/render/RenderSettings.h"

namespace BrixFramework {

// One fog setting of the render settings.
struct FogParam {
    Engine::FogMode fogMode = Engine::FogMode::Linear;
    float fogDensity = 0.1f;
    float fogStart = 0;
    float fogEnd = 300;
    Engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
};

} // namespace BrixFramework
