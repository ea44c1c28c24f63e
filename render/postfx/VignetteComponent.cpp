/*
 * Passes the vignette settings to the uber material; it needs no pass or texture of its own.
 */
#include "render/postfx/VignetteComponent.h"

#include "engine/assets/Material.h"

namespace PostProcessing {

void VignetteComponent::Prepare(Engine::Material& uberMaterial) {
    const VignetteModel::Settings s = model().settings();
    uberMaterial.SetColor("_Vignette_Color", s.color);
    uberMaterial.SetVector("_Vignette_Center", {s.center.x, s.center.y, 0, 0});
    uberMaterial.EnableKeyword("VIGNETTE");
    // The defaults 0.45 and 0.2 reach the shader as 1.35 and 1.
    uberMaterial.SetVector("_Vignette_Settings", {s.intensity * 3, s.smoothness * 5, 0, 0});
}

} // namespace PostProcessing
