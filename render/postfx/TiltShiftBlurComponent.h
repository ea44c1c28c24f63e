/*
 * Declares the tilt-shift blur pass and its blendable pair of values. CreateBlendParams starts
 * from the model's settings, StartBlending stores the shared object, and Prepare reads it on the
 * next draw.
 */
#pragma once

#include "render/postfx/BlendFloat.h"
#include "render/postfx/BlendParams.h"
#include "render/postfx/PostProcessingComponentRenderTexture.h"
#include "render/postfx/TiltShiftBlurModel.h"

#include <memory>
#include <string_view>

namespace Engine {
class Texture;
}

namespace PostProcessing {

class TiltShiftBlurComponent final : public PostProcessingComponentRenderTexture<TiltShiftBlurModel> {
public:
    // Prepare(source, uber) below runs instead of the base's Prepare(uber), which stays callable.
    using PostProcessingComponentRenderTexture<TiltShiftBlurModel>::Prepare;
    static constexpr std::string_view shaderName = "Hidden/BrixShader/ImageEffect/TiltShiftBlur";

    struct BlendParams final : PostProcessing::BlendParams {
        BlendFloat BlurArea, MaxBlurSize;
        void Update(float factor) override {
            // The base part must be updated too, because Prepare reads IsBlending and AutoDisable
            // from it.
            PostProcessing::BlendParams::Update(factor);
            BlurArea.Update(factor);
            MaxBlurSize.Update(factor);
        }
    };

    std::shared_ptr<BlendParams> CreateBlendParams() const;
    void StartBlending(std::shared_ptr<BlendParams> bp);
    // Drops the blend without a final copy, leaving the model at the values of the last Prepare.
    void StopBlending() { blendParams = nullptr; }
    void Prepare(Engine::Texture& source, Engine::Material& uberMaterial);

    // Null when no blend is running.
    std::shared_ptr<BlendParams> blendParams;
};

} // namespace PostProcessing
