/*
 * Puts the scene-wide render settings back to the values they are declared with. The two lists
 * have to be changed together, or the state after a reset would differ from the one at program
 * start.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"

namespace Engine {

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogDensity = 0.01f;
    fogStartDistance = 0;
    fogEndDistance = 300;
    ambientMode = AmbientMode::Skybox;
    ambientSkyColor = {0.212f, 0.227f, 0.259f, 1};
    ambientEquatorColor = {0.114f, 0.125f, 0.133f, 1};
    ambientGroundColor = {0.047f, 0.043f, 0.035f, 1};
    ambientIntensity = 1;
    skybox = nullptr;
    sun = nullptr;
    defaultReflectionMode = DefaultReflectionMode::Skybox;
    customReflection = nullptr;
    reflectionIntensity = 1;
    reflectionBounces = 1;
    flareStrength = 1;
    environmentUpdates = 0;
}

} // namespace Engine
