/*
 * Declares the colour tint effect and its transition parameters, which are shared between this
 * component and whoever advances the blend.
 */
#pragma once

#include "render/postfx/BlendColor.h"
#include "render/postfx/BlendParams.h"
#include "render/postfx/ColorTintModel.h"
#include "render/postfx/PostProcessingComponentRenderTexture.h"

#include <memory>

namespace PostProcessing {

class ColorTintComponent final : public PostProcessingComponentRenderTexture<ColorTintModel> {
public:
    struct BlendParams final : PostProcessing::BlendParams {
        BlendColor TintColor;
        // The base call records the factor unclamped, while the colour clamps it to 0..1.
        void Update(float factor) override {
            PostProcessing::BlendParams::Update(factor);
            TintColor.Update(factor);
        }
    };

    // From the current tint, or white while the model is off.
    std::shared_ptr<BlendParams> CreateBlendParams() const;
    void StartBlending(std::shared_ptr<BlendParams> bp);
    // Leaves the tint at the value last written by Prepare and ignores AutoDisable.
    void StopBlending() { blendParams = nullptr; }
    void Prepare(Engine::Material& uberMaterial) override;

    std::shared_ptr<BlendParams> blendParams;
};

} // namespace PostProcessing
