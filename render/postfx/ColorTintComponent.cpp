/*
 * Sends the tint to the uber material and, during a transition, first copies the blended colour
 * into the model's settings. The driver moves the shared parameters; Prepare reads them and drops
 * them when blending has ended.
 */
#include "render/postfx/ColorTintComponent.h"

#include "engine/assets/Material.h"

namespace PostProcessing {

std::shared_ptr<ColorTintComponent::BlendParams> ColorTintComponent::CreateBlendParams() const {
    auto bp = std::make_shared<BlendParams>();
    bp->TintColor.Set(model().enabled() ? model().settings().tintColor : Engine::Color::White());
    return bp;
}

void ColorTintComponent::StartBlending(std::shared_ptr<BlendParams> bp) {
    bp->IsBlending = true;
    blendParams = std::move(bp);
}

void ColorTintComponent::Prepare(Engine::Material& uberMaterial) {
    if (blendParams) {
        // Copied before the end check, so the final colour is kept in the settings after the
        // parameters are gone.
        model().settings().tintColor = blendParams->TintColor.cur;
        if (!blendParams->IsBlending) {
            if (blendParams->AutoDisable) {
                model().set_enabled(false);
            }
            blendParams = nullptr;
        }
    }
    const Engine::Color c = model().settings().tintColor;
    uberMaterial.SetVector("_TintColor", {c.r, c.g, c.b, c.a});
    uberMaterial.EnableKeyword("COLOR_TINT");
}

} // namespace PostProcessing
