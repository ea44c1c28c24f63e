#pragma once

#include "render/postfx/BloomModel.h"
#include "render/postfx/PostProcessingComponentRenderTexture.h"

#include <array>
#include <string_view>

namespace Engine {
class RenderTexture;
class Texture;
} // namespace Engine

namespace PostProcessing {

class BloomComponent final : public PostProcessingComponentRenderTexture<BloomModel> {
public:
    // Prepare(source, uber) below runs instead of the base's Prepare(uber), which stays callable.
    using PostProcessingComponentRenderTexture<BloomModel>::Prepare;
    static constexpr std::string_view shaderName = "Hidden/BrixShader/ImageEffect/Bloom";
    static constexpr int k_MaxBlurBuffers = 10;
    static constexpr int k_MaxPyramidBlurLevel = 5;
    static constexpr int NumBlurParam = 4;

    // The night set when useNightProfile; the colour-bloom path when that set asks for it.
    void Prepare(Engine::Texture& source, Engine::Material& uberMaterial);
    // A 13-tap Gaussian sampled with 7 bilinear taps per direction; theta below 0.01 counts as 0.01.
    void CalcGaussianBlurParams(float theta);

    bool useNightProfile = false;
    // The theta the weights were computed for.
    float calcTheta = 0;
    std::array<float, NumBlurParam> blurWeight{};
    std::array<float, NumBlurParam> blurOffset{};
    std::array<float, 7> sampleWeight{};

private:
    void PrepareNormal(const BloomModel::ParamSet& p, Engine::Texture& source, Engine::Material& uber);
    void PrepareColorBloom(const BloomModel::ParamSet& p, Engine::Texture& source, Engine::Material& uber);
    Engine::RenderTexture* Blit(Engine::Texture& source, int w, int h, Engine::Material& material, int pass);

    std::array<Engine::RenderTexture*, k_MaxBlurBuffers> m_BlurBuffer1{};
    std::array<Engine::RenderTexture*, k_MaxBlurBuffers> m_BlurBuffer2{};
};

} // namespace PostProcessing
