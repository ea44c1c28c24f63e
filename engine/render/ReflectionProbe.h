#pragma once

#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"

namespace Engine {

enum class ReflectionProbeMode { Baked = 0, Realtime = 1, Custom = 2 };

// A reflection probe as state: its mode, the reflection texture it holds and its box.
class ReflectionProbe : public Behaviour {
public:
    std::string_view TypeName() const override { return "ReflectionProbe"; }

    // Renders the probe again (counted); returns the render's id.
    int RenderProbe() { return ++renders; }
    int RenderCount() const { return renders; }

    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    Ref<Texture> bakedTexture;
    Ref<Texture> customBakedTexture;
    Bounds box{{0, 0, 0}, {10, 10, 10}};
    int resolution = 128;
    int importance = 1;
    float intensity = 1;
    bool boxProjection = false;
    int cullingMask = -1;

    // The texture reflections read: the custom one in custom mode, else the baked one.
    Texture* GetTexture() const {
        return mode == ReflectionProbeMode::Custom ? customBakedTexture.Get() : bakedTexture.Get();
    }

private:
    int renders = 0;
};

} // namespace Engine
