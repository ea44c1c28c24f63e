/*
 * Binds a colour lookup texture to the uber material, mixing it with a target LUT while a blend
 * runs. During the blend the model keeps its own LUT and the mix goes into a temporary texture;
 * when IsBlending turns false, the target becomes the model's LUT.
 */
#include "render/postfx/UserLutComponent.h"

#include "engine/render/Graphics.h"
#include "render/postfx/MaterialFactory.h"
#include "render/postfx/RenderTextureFactory.h"

namespace PostProcessing {

std::shared_ptr<UserLutComponent::BlendParams> UserLutComponent::CreateBlendParams() const {
    auto bp = std::make_shared<BlendParams>();
    bp->LutTexture = model().settings().lut;
    return bp;
}

void UserLutComponent::StartBlending(std::shared_ptr<BlendParams> bp) {
    // Without a target nothing is stored, so a blend already running carries on.
    if (!bp || !bp->LutTexture) {
        return;
    }
    bp->IsBlending = true;
    blendParams = std::move(bp);
}

void UserLutComponent::Prepare(Engine::Material& uberMaterial) {
    uberMaterial.EnableKeyword("USER_LUT");
    UserLutModel::Settings& s = model().settings();
    Engine::Texture* shown = s.lut.Get();
    // Needs a LUT to blend from. If the model has none, the target is not shown until the blend
    // has ended.
    if (blendParams && blendParams->IsBlending && s.lut) {
        Engine::Texture2D& lut = *s.lut;
        // Same size as the model's LUT, so the _UserLut_Params computed below fit the mixed
        // texture too.
        Engine::RenderTexture* blended = context->renderTextureFactory->Get(lut.Width(), lut.Height());
        Engine::Material& blend = context->materialFactory->Get(shaderName);
        blend.SetTexture("_MainTex", &lut);
        blend.SetTexture("_BlentLutTex", blendParams->LutTexture.Get());
        blend.SetFloat("_BlendFactor", blendParams->BlendFactor);
        Engine::Graphics::Blit(&lut, blended, &blend, -1);
        shown = blended;
    } else if (blendParams && !blendParams->IsBlending) {
        // The target is taken over before the model may be disabled, so it is still there when the
        // effect is enabled again.
        s.lut = blendParams->LutTexture;
        if (blendParams->AutoDisable) {
            model().set_enabled(false);
        }
        blendParams = nullptr;
        shown = s.lut.Get();
    }
    uberMaterial.SetTexture("_UserLut", shown);
    if (const Engine::Texture2D* lut = s.lut.Get()) {
        // Texel width, texel height, last slice index and strength: a 1024 x 32 LUT gives 1/1024,
        // 1/32 and 31.
        uberMaterial.SetVector("_UserLut_Params", {1.0f / static_cast<float>(lut->Width()),
                                                   1.0f / static_cast<float>(lut->Height()),
                                                   static_cast<float>(lut->Height()) - 1, s.contribution});
    }
}

Engine::Texture2D* UserLutComponent::GetDefaultLut() {
    static std::shared_ptr<Engine::Texture2D> defaultLut;
    // Built again if the engine destroyed the texture meanwhile. The static pointer owns it, so
    // callers must not delete the result.
    if (!defaultLut || defaultLut->WasDestroyed()) {
        defaultLut = std::make_shared<Engine::Texture2D>(1024, 32, Engine::TextureFormat::RGB24, false, true);
        defaultLut->SetName("DefaultLut");
        defaultLut->SetHideFlags(Engine::HideFlags::DontSave);
        defaultLut->anisoLevel = 1;
        defaultLut->filterMode = Engine::FilterMode::Bilinear;
        for (int b = 0; b < 32; ++b) {
            for (int g = 0; g < 32; ++g) {
                for (int r = 0; r < 32; ++r) {
                    // Spreads 0..31 over whole 8-bit steps, rounding down: 31 gives 255/255, 16
                    // gives 131/255.
                    auto channel = [](int v) { return static_cast<float>(v * 255 / 31) / 255.0f; };
                    // Red runs along x inside a slice and green along y: r 5, g 2, b 3 lands at x
                    // 101, y 2.
                    defaultLut->SetPixel(32 * b + r, g, {channel(r), channel(g), channel(b), 1});
                }
            }
        }
        defaultLut->Apply();
    }
    return defaultLut.get();
}

} // namespace PostProcessing
