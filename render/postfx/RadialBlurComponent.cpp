/*
 * Blurs the source into a half-size texture and binds it to the uber material as _BlurredTex. A
 * caller takes parameters from CreateBlendParams and passes them to StartBlending; from then on
 * each Prepare copies their current values into the model before drawing, until IsBlending is
 * false.
 */
#include "render/postfx/RadialBlurComponent.h"

#include "engine/render/Graphics.h"
#include "render/postfx/MaterialFactory.h"
#include "render/postfx/RenderTextureFactory.h"

namespace PostProcessing {

std::shared_ptr<RadialBlurComponent::BlendParams> RadialBlurComponent::CreateBlendParams() const {
    auto bp = std::make_shared<BlendParams>();
    const RadialBlurModel::Settings& s = model().settings();
    bp->BlurCenterU.Set(s.blurCenterU);
    bp->BlurCenterV.Set(s.blurCenterV);
    bp->SampleDist.Set(s.sampleDist);
    bp->BlurStrength.Set(s.blurStrength);
    return bp;
}

// Keeps the caller's own object, so later updates to it reach the model, and replaces a blend
// already running. bp is dereferenced at once and must not be null.
void RadialBlurComponent::StartBlending(std::shared_ptr<BlendParams> bp) {
    bp->IsBlending = true;
    blendParams = std::move(bp);
}

void RadialBlurComponent::ApplyBlend() {
    if (!blendParams) {
        return;
    }
    RadialBlurModel::Settings& s = model().settings();
    s.blurCenterU = blendParams->BlurCenterU.cur;
    s.blurCenterV = blendParams->BlurCenterV.cur;
    s.sampleDist = blendParams->SampleDist.cur;
    s.blurStrength = blendParams->BlurStrength.cur;
    // Checked after the copy, so the final values stay in the model once the blend is dropped.
    // Disabling the model here does not stop the Prepare in progress, which still draws.
    if (!blendParams->IsBlending) {
        if (blendParams->AutoDisable) {
            model().set_enabled(false);
        }
        blendParams = nullptr;
    }
}

void RadialBlurComponent::Prepare(Engine::Texture& source, Engine::Material& uberMaterial) {
    Engine::Material& blur = context->materialFactory->Get(shaderName);
    blur.SetShaderKeywords({});
    // Integer halves: 1921 wide gives 960. The factory keeps track of the texture, so it is not
    // released here.
    Engine::RenderTexture* half =
        context->renderTextureFactory->Get(context->width() / 2, context->height() / 2);
    ApplyBlend();
    const RadialBlurModel::Settings& s = model().settings();
    blur.SetTexture("_MainTex", &source);
    blur.SetVector("_Blur_Params", {s.blurCenterU, s.blurCenterV, s.sampleDist, s.blurStrength});
    blur.EnableKeyword("SEPARATE_PASS");
    Engine::Graphics::Blit(&source, half, &blur, 0);
    context->AddFragmentCount(half);
    uberMaterial.SetTexture("_BlurredTex", half);
    uberMaterial.EnableKeyword("RADIAL_BLUR");
}

} // namespace PostProcessing
