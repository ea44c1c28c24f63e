/*
 * Clears the global fog setting before the camera renders and puts the old value back afterwards,
 * with fogSaved telling OnPostRender whether this component changed it at all.
 */
#include "ui/CamFogDisabler.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "ui/UILighting.h"

namespace Quern::UI {

void CamFogDisabler::OnPreRender() {
    fogSaved = false;
    auto* lighting = GetGameObject().GetComponent<UILighting>();
    if (lighting == nullptr || !lighting->IsEnabled()) {
        fogSaved = true;
        savedFogEnable = Engine::RenderSettings::fog;
        Engine::RenderSettings::fog = false;
    }
}

void CamFogDisabler::OnPostRender() {
    if (fogSaved) {
        fogSaved = false;
        Engine::RenderSettings::fog = savedFogEnable;
    }
}

} // namespace Quern::UI
