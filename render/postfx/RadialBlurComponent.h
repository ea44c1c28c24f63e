/*
 * Declares the radial blur pass and the set of four values that can be blended over time. The
 * parameter object is shared between the caller that updates it and the component that reads it in
 * Prepare, so both must work on the same instance.
 */
#pragma once

#include "render/postfx/BlendFloat.h"
#include "render/postfx/BlendParams.h"
#include "render/postfx/PostProcessingComponentRenderTexture.h"
#include "render/postfx/RadialBlurModel.h"

#include <memory>
#include <string_view>

namespace Engine {
class RenderTexture;
}

namespace PostProcessing {

class RadialBlurComponent final : public PostProcessingComponentRenderTexture<RadialBlurModel> {
public:
    // Prepare(source, uber) below runs instead of the base's Prepare(uber), which stays callable.
    using PostProcessingComponentRenderTexture<RadialBlurModel>::Prepare;
    static constexpr std::string_view shaderName = "Hidden/BrixShader/ImageEffect/RadialBlur";

    struct BlendParams final : PostProcessing::BlendParams {
        BlendFloat BlurCenterU, BlurCenterV, SampleDist, BlurStrength;
        void Update(float factor) override {
            PostProcessing::BlendParams::Update(factor);
            // Goes through pointers so that the members themselves advance; iterating over values
            // would update copies.
            for (BlendFloat* f : {&BlurCenterU, &BlurCenterV, &SampleDist, &BlurStrength}) {
                f->Update(factor);
            }
        }
    };

    std::shared_ptr<BlendParams> CreateBlendParams() const;
    void StartBlending(std::shared_ptr<BlendParams> bp);
    // The model keeps the values last copied into it, and AutoDisable is not applied.
    void StopBlending() { blendParams = nullptr; }
    void Prepare(Engine::Texture& source, Engine::Material& uberMaterial);

    // Null means no blend, and Prepare then uses the model's settings unchanged.
    std::shared_ptr<BlendParams> blendParams;

private:
    void ApplyBlend();
};

} // namespace PostProcessing
