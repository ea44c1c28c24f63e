#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

namespace Quern::UI {
class UILighting;
}

namespace BrixFramework {

// A window's UI lighting: while enabled, switches on the UILighting of its canvas's render camera with
// these values.
class UILightingOverride : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UILightingOverride"; }
    static void RegisterFields();

    static constexpr float DirLightIntensityMin = 0;
    static constexpr float DirLightIntensityMax = 8;

    Engine::Color SkyColor = Engine::Color::White();
    Engine::Color EquatorColor = Engine::Color::White();
    Engine::Color GroundColor = Engine::Color::White();
    Engine::Color DirLightColor = Engine::Color::White();
    float DirLightIntensity = 1;
    Engine::Vector3 DirLightRotation;

    // The UILighting of the nearest canvas up the hierarchy that has a render camera, or null.
    Quern::UI::UILighting* FindUILighting() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Quern::UI::UILighting> uiLighting;
};

} // namespace BrixFramework
