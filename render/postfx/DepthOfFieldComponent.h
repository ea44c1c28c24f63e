#pragma once

#include "render/postfx/DepthOfFieldModel.h"
#include "render/postfx/PostProcessingComponentRenderTexture.h"

#include <memory>
#include <string_view>

namespace Engine {
class Object;
class RenderTexture;
class Texture;
} // namespace Engine

namespace Kits {
class Tweener;
}

namespace PostProcessing {

class DepthOfFieldComponent final : public PostProcessingComponentRenderTexture<DepthOfFieldModel> {
public:
    // Prepare(source, uber) below runs instead of the base's Prepare(uber), which stays callable.
    using PostProcessingComponentRenderTexture<DepthOfFieldModel>::Prepare;
    static constexpr std::string_view shaderName = "Hidden/BrixShader/ImageEffect/DepthOfField";
    static constexpr float k_FilmHeight = 0.024f;
    enum class Pass {
        CoCCalculation = 0,
        DownsampleAndPrefilter = 1,
        BokehSmallKernel = 2,
        BokehMediumKernel = 3,
        BokehLargeKernel = 4,
        BokehVeryLargeKernel = 5,
        PostFilter = 6,
        Combine = 7,
        DebugOverlay = 8,
    };

    // `owner` ends the fades when it is destroyed.
    explicit DepthOfFieldComponent(const Engine::Object& owner) : owner(owner) {}
    ~DepthOfFieldComponent() override;

    // Writes `source` blurred by depth (scene depth in `depth`) into `destination`.
    void Prepare(Engine::Texture& source, Engine::Texture* depth, Engine::RenderTexture* destination);
    void FadeInDoF(float endFD, float endApt, float endFL, float duration);
    void FadeOutDoF(float endFD, float endApt, float endFL, float duration);
    // Kills a running fade, completing it first.
    void CancelFading();
    float CalculateMaxCoCRadius(int screenHeight) const;
    // The lens coefficient for the settings at `screenHeight` rows; the focus distance is kept just past
    // the focal length, so the coefficient stays finite.
    static float LensCoeff(const DepthOfFieldModel::Settings& s, int screenHeight);

    // Handed to the shader: 1 -> 0 during a fade-in, 0 -> 1 during a fade-out, else 0.
    float dofDampInv = 0;
    bool fadingIn = false;
    std::shared_ptr<Kits::Tweener> transTweener;

private:
    void StartFade(DepthOfFieldModel::Settings end, float duration, bool in);
    void KillTween();

    // The behaviour holding this component.
    const Engine::Object& owner;
};

} // namespace PostProcessing
