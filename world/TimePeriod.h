#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/RenderSettings.h"

namespace BrixFramework {

// The settings of one day period: its skybox, tint and fog.
struct TimePeriod {
    Engine::Ref<Engine::Material> Skybox;
    Engine::Color SkyboxTintColor{0.5f, 0.5f, 0.5f, 0.5f};
    float SkyboxExposure = 1;
    float SkyboxRotation = 0;
    Engine::Color TintColor = Engine::Color::White();
    float FogFactor = 1;
    bool ForceFogParam = false;
    Engine::FogMode FogMode = Engine::FogMode::Linear;
    Engine::Color FogColor{0.5f, 0.5f, 0.5f, 1};
    float FogStartDist = 10;
    float FogEndDist = 1000;
    float FogDensity = 0.1f;

    // The edit-time check: factor at least 1, end above start, density at least 0.001.
    void Validate() {
        if (FogFactor < 1) {
            FogFactor = 1;
        }
        if (FogStartDist >= FogEndDist) {
            FogEndDist = FogStartDist + 1;
        }
        if (FogDensity < 0.001f) {
            FogDensity = 0.001f;
        }
    }
};

} // namespace BrixFramework
