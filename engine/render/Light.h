#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

#include <algorithm>
#include <vector>

namespace Engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

// A light as state; its direction is its transform's forward.
class Light : public Behaviour {
public:
    std::string_view TypeName() const override { return "Light"; }

    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float bounceIntensity = 1;
    int cullingMask = -1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    float shadowBias = 0.05f;
    LightRenderMode renderMode = LightRenderMode::Auto;

    // The enabled lights on active objects, in the order they were enabled.
    static const std::vector<Ref<Light>>& Enabled() {
        std::erase_if(enabledLights, [](const Ref<Light>& l) { return !l || !l->IsActiveAndEnabled(); });
        return enabledLights;
    }
    // The first enabled directional light on an active object, in the order they were enabled, or null.
    static Light* FirstDirectional() {
        for (const Ref<Light>& l : Enabled()) {
            if (l->type == LightType::Directional) {
                return l.Get();
            }
        }
        return nullptr;
    }

protected:
    void OnEnable() override {
        if (std::ranges::find(enabledLights, Ref<Light>(this)) == enabledLights.end()) {
            enabledLights.emplace_back(this);
        }
    }

private:
    static inline std::vector<Ref<Light>> enabledLights;
};

} // namespace Engine
