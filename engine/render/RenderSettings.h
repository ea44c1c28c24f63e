/*
 * Holds one set of fog, ambient, sky and reflection settings for the whole program, as static
 * members that callers read and write directly, and registers the function that restores their
 * defaults.
 */
#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/math/Color.h"

namespace Engine {

class Light;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// The numbers are set by hand and leave out 2, so a value is not a position in this list.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };

// Scene-wide lighting, sky and fog state.
class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline AmbientMode ambientMode = AmbientMode::Skybox;
    static inline Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    static inline Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
    static inline Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
    static inline float ambientIntensity = 1;
    static inline Ref<Material> skybox;
    static inline Ref<Light> sun;
    static inline DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    static inline Ref<Texture> customReflection;
    static inline float reflectionIntensity = 1;
    static inline int reflectionBounces = 1;
    static inline float flareStrength = 1;

    // The flat ambient colour is the sky colour.
    static Color AmbientLight() { return ambientSkyColor; }
    // Only the colour changes: ambientMode keeps its value, and ambientSkyColor reads as the new
    // colour afterwards.
    static void SetAmbientLight(Color c) { ambientSkyColor = c; }
    // Asks for the ambient and reflection lighting to be computed again from the sky; counted.
    static void UpdateEnvironment() { ++environmentUpdates; }
    // The requests since the last Reset, which sets the count back to 0.
    static int EnvironmentUpdates() { return environmentUpdates; }
    static void Reset();

private:
    static inline int environmentUpdates = 0;
};

// Being inline, this is initialized once however many sources include the header. The call in the
// initializer is what matters.
inline const bool renderSettingsResetRegistered =
    ResetRegistry::Add("Engine::RenderSettings", [] { RenderSettings::Reset(); });

} // namespace Engine
