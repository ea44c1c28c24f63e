#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "kits/Tweener.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Engine {
class Camera;
class Material;
class RawImage;
class RenderTexture;
class Texture;
class Texture2D;
class Transform;
} // namespace Engine

namespace BrixFramework {

// A still of the scene behind a window: the main camera rendered once into a texture, blurred with a
// two-pass Gaussian when asked, shown on a raw image; fades and blend-outs for transitions, a screenshot
// copy, a PNG dump, and a report to the window's script when the device lost the texture.
class SceneCaptureBg : public Engine::Behaviour {
public:
    using Callback = std::function<void()>;

    static constexpr const char* blurShaderName = "Hidden/BrixShader/ImageEffect/GaussianBlur";

    std::string_view TypeName() const override { return "SceneCaptureBg"; }

    Engine::Ref<Engine::RawImage> BgImage;
    bool notifyRTInvalid = false;
    float GaussianTheta = 2;
    float OverrideFoV = 0;
    bool HideEntities = true;

    void SetBgImage(Engine::RawImage* image);
    void ClearCapture() { Cleanup(); }
    void DoCaptureAndBlur();
    void DoFocusCaptureAndBlur(Engine::Transform* target, Engine::Vector3 offset, Engine::Vector3 rotation);
    void DoCaptureAndFadeOut(float fadeTime, Callback callback);
    void DoCaptureAndBlendOut(float fadeTime, Callback callback);
    void DoCapture();
    void CaptureScreenShot(int width, int height, Callback callback);
    void DoBlendOut(float fadeTime, Callback callback);
    // Writes the capture as a PNG at `path`, inside the persistent data folder (a relative path is taken
    // from there); false without a capture, for a path outside it, or when the write fails.
    bool DumpToFile(std::string_view path);
    void TriggerRTInvalid();

    // Fills blurWeight and blurOffset from GaussianTheta.
    void CalcBlurParams();
    // The two blur passes from `source` into `destination` (a plain copy without the blur shader).
    void Blur(Engine::RenderTexture& source, Engine::RenderTexture& destination);
    Engine::Vector4 BlurWeight() const { return blurWeight; }
    Engine::Vector4 BlurOffset() const { return blurOffset; }
    Engine::RenderTexture* CaptureTexture() const { return renderTexture.get(); }
    static Engine::Material* BlurMaterial();

    static void RegisterFields();

protected:
    void OnDisable() override { Cleanup(); }
    void OnDestroy() override { Cleanup(); }
    void LateUpdate() override;

private:
    enum class Size { Blur, Full };

    Engine::Camera* MainCamera() const;
    bool CaptureAndProcess(Engine::Camera& camera, Size size, bool blur);
    bool ResetRenderTarget(int w, int h);
    void RawCapture(Engine::Texture& source, Engine::RenderTexture& destination);
    void ShowWhite();
    void StopFade();
    void BlendOut(float fadeTime, Callback callback);
    void Cleanup();
    Engine::Routine ScreenShot(int width, int height, Callback callback);

    void Show();

    std::shared_ptr<Engine::RenderTexture> renderTexture;
    // What the raw image shows: the capture's pixels (raw images show 2D textures).
    std::shared_ptr<Engine::Texture2D> shownTexture;
    std::shared_ptr<Kits::Tweener> fadeTweener;
    Engine::Vector4 blurWeight{1, 1, 1, 1};
    Engine::Vector4 blurOffset{1, 1, 1, 1};
    Engine::RoutineHandle coScreenShot;
    bool lastRTCreated = false;
};

} // namespace BrixFramework
