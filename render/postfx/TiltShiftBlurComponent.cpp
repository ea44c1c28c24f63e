/*
 * Draws a tilt-shift or iris blur into a half-size texture for the uber material. A running blend
 * overwrites blurArea and maxBlurSize in the model at each Prepare, while center, centerRadius and
 * blurMode stay as set. The result goes into _BlurredTex, the slot RadialBlurComponent also uses,
 * so on one uber material the later Prepare decides the texture.
 */
#include "render/postfx/TiltShiftBlurComponent.h"

#include "engine/render/Graphics.h"
#include "render/postfx/MaterialFactory.h"
#include "render/postfx/RenderTextureFactory.h"

namespace PostProcessing {

std::shared_ptr<TiltShiftBlurComponent::BlendParams> TiltShiftBlurComponent::CreateBlendParams() const {
    auto bp = std::make_shared<BlendParams>();
    bp->BlurArea.Set(model().settings().blurArea);
    bp->MaxBlurSize.Set(model().settings().maxBlurSize);
    return bp;
}

void TiltShiftBlurComponent::StartBlending(std::shared_ptr<BlendParams> bp) {
    bp->IsBlending = true;
    blendParams = std::move(bp);
}

void TiltShiftBlurComponent::Prepare(Engine::Texture& source, Engine::Material& uberMaterial) {
    Engine::Material& blur = context->materialFactory->Get(shaderName);
    blur.SetShaderKeywords({});
    Engine::RenderTexture* half =
        context->renderTextureFactory->Get(context->width() / 2, context->height() / 2);
    TiltShiftBlurModel::Settings& s = model().settings();
    if (blendParams) {
        s.blurArea = blendParams->BlurArea.cur;
        s.maxBlurSize = blendParams->MaxBlurSize.cur;
        // The end values have already been copied, so they remain in the settings; a model
        // disabled here is still drawn by this call.
        if (!blendParams->IsBlending) {
            if (blendParams->AutoDisable) {
                model().set_enabled(false);
            }
            blendParams = nullptr;
        }
    }
    blur.SetTexture("_MainTex", &source);
    blur.SetVector("_Blur_Params", {s.center, s.centerRadius, s.blurArea, s.maxBlurSize});
    // The blur mode picks the shader pass: 0 for TiltShiftMode, 1 for IrisMode.
    Engine::Graphics::Blit(&source, half, &blur,
                           s.blurMode == TiltShiftBlurModel::BlurMode::TiltShiftMode ? 0 : 1);
    context->AddFragmentCount(half);
    uberMaterial.SetTexture("_BlurredTex", half);
    uberMaterial.EnableKeyword("TILT_SHIFT_BLUR");
}

} // namespace PostProcessing
