#pragma once

#include "engine/core/math/Color.h"

#include <string>

namespace BrixFramework {

// A scene's character lighting: the main light's intensity and the three trilight ambient colours.
struct SceneCharLighting {
    std::string mainLightPath;
    float mainLightIntensity = 1;
    Engine::Color ambientSkyColor{0.905f, 0.956f, 1, 1};
    Engine::Color ambientEquatorColor{0.788f, 0.788f, 0.788f, 1};
    Engine::Color ambientGroundColor{0.447f, 0.447f, 0.447f, 1};
};

} // namespace BrixFramework
