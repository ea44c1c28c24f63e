#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/RenderHandler.h"
#include "engine/render/RenderSettings.h"

namespace Engine {
class Light;
}

namespace Quern::UI {

// Gives the render of the camera on its object its own three-colour ambient light, with fog off, and a
// directional light that lights the UI layer only; the global settings are swapped back after the render.
class UILighting : public Engine::Behaviour, public Engine::RenderHandler {
public:
    std::string_view TypeName() const override { return "UILighting"; }

    Engine::Color SkyColor = Engine::Color::White();
    Engine::Color EquatorColor = Engine::Color::White();
    Engine::Color GroundColor = Engine::Color::White();

    // The directional light's values; each makes the light first when missing.
    Engine::Color DirLightColor();
    void SetDirLightColor(Engine::Color value);
    float DirLightIntensity();
    void SetDirLightIntensity(float value);
    // World-space Euler angles.
    Engine::Vector3 DirLightRotation();
    void SetDirLightRotation(Engine::Vector3 value);

    void OnPreRender() override;
    void OnPostRender() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Light& EnsureLight();

    bool savedFog = false;
    Engine::AmbientMode savedMode = Engine::AmbientMode::Skybox;
    Engine::Color savedSkyColor, savedEquatorColor, savedGroundColor;
    bool saved = false;
    Engine::Ref<Engine::Light> dirLight;
};

} // namespace Quern::UI
