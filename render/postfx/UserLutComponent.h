#pragma once

#include "engine/core/Ref.h"
#include "render/postfx/BlendParams.h"
#include "render/postfx/PostProcessingComponentRenderTexture.h"
#include "render/postfx/UserLutModel.h"

#include <memory>
#include <string_view>

namespace PostProcessing {

class UserLutComponent final : public PostProcessingComponentRenderTexture<UserLutModel> {
public:
    static constexpr std::string_view shaderName = "Hidden/BrixShader/ImageEffect/LutBlend";

    struct BlendParams final : PostProcessing::BlendParams {
        // The LUT blended towards.
        Engine::Ref<Engine::Texture2D> LutTexture;
    };

    std::shared_ptr<BlendParams> CreateBlendParams() const;
    // Only with a target LUT; otherwise nothing changes.
    void StartBlending(std::shared_ptr<BlendParams> bp);
    void StopBlending() { blendParams = nullptr; }
    void Prepare(Engine::Material& uberMaterial) override;

    // The neutral grade, made once per process: 32 slices of 32 x 32, blue choosing the slice.
    static Engine::Texture2D* GetDefaultLut();

    std::shared_ptr<BlendParams> blendParams;
};

} // namespace PostProcessing
