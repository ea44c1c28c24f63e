/*
 * Renders the main camera once into a temporary target, copies or blurs that into renderTexture,
 * then reads the pixels back into shownTexture for the raw image. The public Do... captures share
 * CaptureAndProcess and differ in size, blur and what happens to the image's colour afterwards;
 * CaptureScreenShot instead reads the finished frame from a routine. A single fade and a single
 * screenshot routine run at a time, and starting another stops the previous one. BgImage has to be
 * set before a capture, because without it no target is made. Cleanup undoes all of this and also
 * runs on disable and destroy.
 */
#include "widgets/SceneCaptureBg.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraList.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/ui/widgets/RawImage.h"
#include "foundation/AtomicFile.h"
#include "foundation/EngineUtils.h"
#include "foundation/PathGuard.h"
#include "kits/Ease.h"
#include "kits/Tween.h"
#include "kits/TweenerOf.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "ui/UIController.h"

#include <cmath>

namespace BrixFramework {

namespace {

// One material serves all instances, so values set on it last only until the next instance blurs.
// That is why Blur sets its weights and offsets again on each call.
std::shared_ptr<Engine::Material>& SharedBlurMaterial() {
    static std::shared_ptr<Engine::Material> material;
    return material;
}

} // namespace

// Returns a pointer that the shared holder owns, or null when the shader cannot be found. Callers
// fetch it again for each use rather than keep it, since a later call may replace the material.
Engine::Material* SceneCaptureBg::BlurMaterial() {
    auto& material = SharedBlurMaterial();
    // Made again once its shader is gone (an unloaded bundle), so that a reloaded shader blurs again.
    if (!material || material->WasDestroyed() || material->GetShader() == nullptr) {
        Engine::Shader* shader = Engine::Shader::Find(blurShaderName);
        if (shader == nullptr) {
            return nullptr;
        }
        material = std::make_shared<Engine::Material>(shader);
    }
    return material.get();
}

// Builds a nine-sample Gaussian, folded into a centre and two pairs per side, so that one filtered
// sample placed between two texels can stand for both. With GaussianTheta 2 the weights come to
// about 0.204, 0.304 and 0.094, and the offsets to 0, 1.41 and 3.29.
void SceneCaptureBg::CalcBlurParams() {
    // The clamp is written back to the field and keeps the divisions by theta squared away from
    // zero. At 0.01 only the centre keeps any weight, so the result is {1, 0, 0, 0}.
    if (GaussianTheta < 0.01f) {
        GaussianTheta = 0.01f;
    }
    const float theta = GaussianTheta;
    const auto g = [theta](float x) {
        return std::exp(x * x / (-2 * theta * theta)) / std::sqrt(6.2831855f * theta * theta);
    };
    const float g0 = g(0), g1 = g(1), g2 = g(2), g3 = g(3), g4 = g(4);
    // The sum over both sides counts the centre once, hence the subtraction of g0. It makes the
    // centre weight plus twice each pair weight equal 1, so blurring does not change the
    // brightness.
    const float e = 2 * (g0 + g1 + g2 + g3 + g4) - g0;
    // A pair whose Gaussian values vanish in single precision gets weight 0 and offset 0, not 0/0.
    const auto offset = [](float a, float b, float da, float db) {
        return a + b > 0 ? (da * a + db * b) / (a + b) : 0.0f;
    };
    blurWeight = {g0 / e, (g1 + g2) / e, (g3 + g4) / e, 0};
    blurOffset = {0, offset(g1, g2, 1, 2), offset(g3, g4, 3, 4), 0};
}

Engine::Camera* SceneCaptureBg::MainCamera() const {
    Engine::Camera* camera = Engine::CameraList::RigMain();
    return camera != nullptr ? camera : Engine::Camera::Main();
}

// Makes renderTexture fit w by h, keeping the present one when the size already matches. False
// means there is no raw image to show a capture on, and any old texture is then let go.
bool SceneCaptureBg::ResetRenderTarget(int w, int h) {
    if (!BgImage) {
        renderTexture.reset();
        return false;
    }
    if (renderTexture && (renderTexture->Width() != w || renderTexture->Height() != h)) {
        renderTexture->Release();
        renderTexture.reset();
    }
    if (!renderTexture) {
        renderTexture = std::make_shared<Engine::RenderTexture>(w, h, 0);
        renderTexture->SetName("__SceneCapture" + std::to_string(GetInstanceID()));
        renderTexture->SetHideFlags(Engine::HideFlags::DontSave | Engine::HideFlags::DontUnloadUnusedAsset);
        // A new texture has not been seen created yet. Leaving the flag true would make LateUpdate
        // take it for a lost one.
        lastRTCreated = false;
    }
    return true;
}

// Copies the capture into a 2D texture, which is reused while the size stays the same. The image
// is handed a plain pointer, so shownTexture has to stay alive for as long as the image shows it.
void SceneCaptureBg::Show() {
    Engine::RawImage* image = BgImage.Get();
    if (image == nullptr || !renderTexture) {
        return;
    }
    if (!shownTexture || shownTexture->Width() != renderTexture->Width() ||
        shownTexture->Height() != renderTexture->Height()) {
        shownTexture = std::make_shared<Engine::Texture2D>(renderTexture->Width(), renderTexture->Height());
    }
    shownTexture->ReadPixels(*renderTexture, 0, 0, renderTexture->Width(), renderTexture->Height(), 0, 0);
    shownTexture->Apply();
    image->SetTexture(shownTexture.get());
}

// Draws the camera into a temporary target and leaves the result in renderTexture and on the
// image. The camera settings changed for the shot are put back before the result is processed.
// Returns false, before touching the camera, when the size is empty or there is no raw image.
bool SceneCaptureBg::CaptureAndProcess(Engine::Camera& camera, Size size, bool blur) {
    int w = Engine::Screen::Width(), h = Engine::Screen::Height();
    // A blurred still needs less detail, so half the size will do: 1920 by 1080 becomes 960 by
    // 540. A side of one pixel halves to 0 and is refused below.
    if (size == Size::Blur) {
        w /= 2;
        h /= 2;
    }
    if (w <= 0 || h <= 0 || !ResetRenderTarget(w, h)) {
        return false;
    }
    Engine::RenderTexture* temp = Engine::RenderTexture::GetTemporary(w, h, 24);
    const float fov = camera.fieldOfView;
    const Engine::Color background = camera.backgroundColor;
    if (OverrideFoV > 0) {
        camera.fieldOfView = OverrideFoV;
    }
    // An opaque background keeps the still from being see-through where nothing is drawn.
    camera.backgroundColor.a = 1;
    // With the screen-effect stack on, the camera draws through the stack, which composes into the
    // temporary target.
    auto* postFx = camera.GetGameObject().GetComponent<PostProcessing::PostProcessingBehaviour>();
    if (postFx != nullptr && !postFx->IsEnabled()) {
        postFx = nullptr;
    }
    Engine::Ref<Engine::RenderTexture> target;
    if (postFx != nullptr) {
        camera.targetTexture = nullptr;
        postFx->targetRT = temp;
        postFx->SetupCamRT();
    } else {
        target = camera.targetTexture;
        camera.targetTexture = temp;
    }
    auto* flares = camera.GetGameObject().GetComponent<Engine::FlareLayer>();
    // The enabled state is remembered so that a flare layer that was already off is not switched
    // on after the shot.
    const bool flaresOn = flares != nullptr && flares->IsEnabled();
    if (flaresOn) {
        flares->SetEnabled(false);
    }
    camera.Render();
    if (flaresOn) {
        flares->SetEnabled(true);
    }
    if (postFx != nullptr) {
        postFx->targetRT = nullptr;
    } else {
        camera.targetTexture = target;
    }
    camera.fieldOfView = fov;
    camera.backgroundColor = background;
    // The old pixels are not needed, as the copy or blur that follows overwrites the whole
    // texture.
    renderTexture->DiscardContents();
    if (blur) {
        Blur(*temp, *renderTexture);
    } else {
        RawCapture(*temp, *renderTexture);
    }
    Engine::RenderTexture::ReleaseTemporary(temp);
    Show();
    return true;
}

// Copies through pass 2 of the blur material, or with a plain blit when there is none. The source
// is a general texture because ScreenShot passes a 2D texture where a camera capture passes a
// render target.
void SceneCaptureBg::RawCapture(Engine::Texture& source, Engine::RenderTexture& destination) {
    Engine::Material* material = BlurMaterial();
    Engine::Graphics::Blit(&source, &destination, material, material != nullptr ? 2 : -1);
}

void SceneCaptureBg::Blur(Engine::RenderTexture& source, Engine::RenderTexture& destination) {
    CalcBlurParams();
    Engine::Material* material = BlurMaterial();
    if (material == nullptr) {
        // Without the blur shader the capture is shown unblurred rather than not at all.
        Engine::Log::Error(std::string("SceneCaptureBg: shader not found: ") + blurShaderName);
        Engine::Graphics::Blit(&source, &destination);
        return;
    }
    material->SetVector(Engine::PropertyId::Of("_BlurWeight"), blurWeight);
    material->SetVector(Engine::PropertyId::Of("_BlurOffset"), blurOffset);
    // The second pass reads what the first wrote, so the half-finished blur needs a target of its
    // own between source and destination.
    Engine::RenderTexture* temp =
        Engine::RenderTexture::GetTemporary(destination.Width(), destination.Height());
    Engine::Graphics::Blit(&source, temp, material, 0);
    Engine::Graphics::Blit(temp, &destination, material, 1);
    Engine::RenderTexture::ReleaseTemporary(temp);
}

// Resets the tint as well as showing the image, since an earlier fade may have left it black or
// fully transparent.
void SceneCaptureBg::ShowWhite() {
    if (Engine::RawImage* image = BgImage.Get()) {
        image->SetColor(Engine::Color::White());
        image->SetEnabled(true);
    }
}

// Cleanup has to run while BgImage still names the old image, or that image would keep pointing at
// a texture about to be freed. The new image stays hidden until a capture fills it.
void SceneCaptureBg::SetBgImage(Engine::RawImage* image) {
    Cleanup();
    BgImage = image;
    if (image != nullptr) {
        image->SetEnabled(false);
    }
}

void SceneCaptureBg::DoCaptureAndBlur() {
    Engine::Camera* camera = MainCamera();
    if (BgImage && camera != nullptr && CaptureAndProcess(*camera, Size::Blur, true)) {
        ShowWhite();
    }
}

// Takes the blurred still from a spot near the target by moving the main camera there for a single
// render. Its position, rotation and culling mask are restored whether or not the capture
// succeeds.
void SceneCaptureBg::DoFocusCaptureAndBlur(Engine::Transform* target, Engine::Vector3 offset,
                                           Engine::Vector3 rotation) {
    Engine::Camera* camera = MainCamera();
    if (target == nullptr || !BgImage || camera == nullptr) {
        return;
    }
    const int mask = camera->cullingMask;
    if (HideEntities) {
        camera->cullingMask &= ~Engine::LayerMask::GetMask({"NPC", "Player", "Effect"});
    }
    // The offset is in the target's own space and the view runs along its negative z axis. With no
    // rotation, an offset of {0, 1, 3} on an unscaled target puts the camera three units in front
    // of it, one unit up, looking back. Using the world's up keeps the picture level even if the
    // target is tilted.
    const Engine::Vector3 p = target->TransformPoint(offset);
    const Engine::Quaternion q = target->Rotation() * Engine::Quaternion::Euler(rotation);
    const Engine::Vector3 d = q * Engine::Vector3{0, 0, -1};
    Engine::Transform& t = camera->GetTransform();
    const Engine::Vector3 position = t.Position();
    const Engine::Quaternion orientation = t.Rotation();
    t.SetPosition(p);
    t.SetRotation(Engine::Quaternion::LookRotation(d, Engine::Vector3::Up()));
    if (CaptureAndProcess(*camera, Size::Blur, true)) {
        ShowWhite();
    }
    t.SetPosition(position);
    t.SetRotation(orientation);
    camera->cullingMask = mask;
}

void SceneCaptureBg::DoCapture() {
    Engine::Camera* camera = MainCamera();
    if (BgImage && camera != nullptr && CaptureAndProcess(*camera, Size::Full, false)) {
        BgImage.Get()->SetEnabled(true);
    }
}

// The member is emptied before Kill, so anything Kill triggers that comes back here finds no fade
// to stop.
void SceneCaptureBg::StopFade() {
    if (auto fade = std::exchange(fadeTweener, nullptr)) {
        fade->Kill(true);
    }
}

// Shows a sharp still and darkens it to black, over 0.3 seconds when fadeTime is zero or negative.
// If no capture can be made the callback is not called, so callers must not rely on it to
// continue.
void SceneCaptureBg::DoCaptureAndFadeOut(float fadeTime, Callback callback) {
    Engine::Camera* camera = MainCamera();
    if (!BgImage || camera == nullptr || !CaptureAndProcess(*camera, Size::Full, false)) {
        return;
    }
    Engine::RawImage& image = *BgImage.Get();
    image.SetEnabled(true);
    // The old fade has to end before the colour is set, so that nothing it does on ending can
    // overwrite the white start.
    StopFade();
    image.SetColor(Engine::Color::White());
    fadeTweener = Kits::Tween::Color(image, Engine::Color::Black(), fadeTime <= 0 ? 0.3f : fadeTime);
    fadeTweener->OnComplete([callback] {
        if (callback) {
            callback();
        }
    });
}

// Holds the image for half of fadeTime and fades its alpha to 0 over the other half: 1 second
// gives 0.5 and 0.5, while zero or less gives 0.15 each. The image is dereferenced unchecked, so
// callers test BgImage first.
void SceneCaptureBg::BlendOut(float fadeTime, Callback callback) {
    StopFade();
    Engine::RawImage& image = *BgImage.Get();
    image.SetColor(Engine::Color::White());
    const float d = fadeTime <= 0 ? 0.15f : fadeTime / 2;
    fadeTweener = Kits::Tween::Fade(image, 0, d);
    fadeTweener->SetDelay(d);
    fadeTweener->SetEase(Kits::Ease::InOutSine);
    fadeTweener->OnComplete([callback] {
        if (callback) {
            callback();
        }
    });
}

void SceneCaptureBg::DoCaptureAndBlendOut(float fadeTime, Callback callback) {
    Engine::Camera* camera = MainCamera();
    if (!BgImage || camera == nullptr || !CaptureAndProcess(*camera, Size::Full, false)) {
        return;
    }
    BgImage.Get()->SetEnabled(true);
    BlendOut(fadeTime, std::move(callback));
}

// Fades whatever the image holds now, without a new capture and without enabling it.
void SceneCaptureBg::DoBlendOut(float fadeTime, Callback callback) {
    if (BgImage) {
        BlendOut(fadeTime, std::move(callback));
    }
}

// A new request replaces one still waiting for the end of its frame, and the replaced request's
// callback is then not run.
void SceneCaptureBg::CaptureScreenShot(int width, int height, Callback callback) {
    if (coScreenShot) {
        StopRoutine(coScreenShot);
    }
    coScreenShot = StartRoutine(ScreenShot(width, height, std::move(callback)));
}

// Copies the finished screen, interface included, scaled to width by height. The callback runs
// even when no picture could be taken.
Engine::Routine SceneCaptureBg::ScreenShot(int width, int height, Callback callback) {
    co_await Engine::EndOfFrame{};
    if (BgImage) {
        // Only 0 by 0 stands for the screen's size. A single zero, such as 0 by 720, fails the
        // next test and takes no picture.
        if (width == 0 && height == 0) {
            width = Engine::Screen::Width();
            height = Engine::Screen::Height();
        }
        if (width > 0 && height > 0 && ResetRenderTarget(width, height)) {
            Engine::Texture2D screen(Engine::Screen::Width(), Engine::Screen::Height());
            Engine::RenderTexture* active = Engine::RenderTexture::Active();
            // With no active render target, pixels are read from the screen itself. The previous
            // target is put back straight after the read.
            Engine::RenderTexture::SetActive(nullptr);
            Engine::Graphics::ReadPixels(screen, 0, 0, screen.Width(), screen.Height(), 0, 0);
            Engine::RenderTexture::SetActive(active);
            RawCapture(screen, *renderTexture);
            Show();
            ShowWhite();
        }
    }
    // Cleared before the callback, which may ask for another screenshot; CaptureScreenShot would
    // otherwise try to stop the routine it is being called from.
    coScreenShot = {};
    if (callback) {
        callback();
    }
}

bool SceneCaptureBg::DumpToFile(std::string_view path) {
    if (!renderTexture) {
        return false;
    }
    const std::filesystem::path root = Engine::Application::PersistentDataPath();
    std::filesystem::path wanted(path);
    if (wanted.is_relative()) {
        wanted = root / wanted;
    }
    // Relative paths are checked too, because one with ".." in it can lead out of the root. The
    // write below uses the path returned here, not the one asked for.
    std::optional<std::filesystem::path> confined = Quern::PathGuard::Confine(wanted, {root});
    if (!confined) {
        Engine::Log::Error("SceneCaptureBg: refusing to write outside the data folder: " + std::string(path));
        return false;
    }
    Engine::Texture2D pixels(renderTexture->Width(), renderTexture->Height());
    Engine::RenderTexture* active = Engine::RenderTexture::Active();
    Engine::RenderTexture::SetActive(renderTexture.get());
    Engine::Graphics::ReadPixels(pixels, 0, 0, pixels.Width(), pixels.Height(), 0, 0);
    Engine::RenderTexture::SetActive(active);
    const std::vector<std::uint8_t> png = pixels.EncodeToPNG();
    // Creating the folder and writing the file can both throw; the caller gets false and a log
    // entry instead of an exception.
    try {
        std::filesystem::create_directories(confined->parent_path());
        Quern::AtomicFile::Write(*confined,
                                 std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("SceneCaptureBg: cannot write the capture: ") + e.what());
        return false;
    }
    return true;
}

void SceneCaptureBg::TriggerRTInvalid() {
    if (auto* controller =
            EngineUtils::GetComponentInParent<Quern::UI::UIController>(GetGameObject(), true, true)) {
        controller->CallLuaFunc("onRTInvalid");
    }
}

// Watches for renderTexture going from created to not created, which is how a loss shows. The flag
// stays true after a loss, so the script is told again each frame until the texture is created
// again, replaced or cleaned up.
void SceneCaptureBg::LateUpdate() {
    if (!notifyRTInvalid) {
        return;
    }
    if (!renderTexture) {
        lastRTCreated = false;
        return;
    }
    const bool created = renderTexture->IsCreated();
    if (created || !lastRTCreated) {
        lastRTCreated = created;
    } else {
        TriggerRTInvalid();
    }
}

// Detaches the image from its texture before dropping the textures. It can run repeatedly, as it
// does on disable followed by destroy, since each step checks for or tolerates what is already
// gone.
void SceneCaptureBg::Cleanup() {
    lastRTCreated = false;
    if (Engine::RawImage* image = BgImage.Get()) {
        image->SetEnabled(false);
        image->SetTexture(nullptr);
    }
    if (renderTexture) {
        renderTexture->Release();
        renderTexture.reset();
    }
    shownTexture.reset();
    StopFade();
    if (coScreenShot) {
        StopRoutine(coScreenShot);
        coScreenShot = {};
    }
}

void SceneCaptureBg::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<SceneCaptureBg>("SceneCaptureBg");
    // Fields already present mean an earlier call registered them, so a repeated call adds no
    // duplicates.
    if (!type.fields.empty()) {
        return;
    }
    R::AddReference(type, "BgImage", &SceneCaptureBg::BgImage);
    R::AddField(type, "notifyRTInvalid", &SceneCaptureBg::notifyRTInvalid);
    R::AddField(type, "GaussianTheta", &SceneCaptureBg::GaussianTheta);
    R::AddField(type, "OverrideFoV", &SceneCaptureBg::OverrideFoV);
    R::AddField(type, "HideEntities", &SceneCaptureBg::HideEntities);
}

} // namespace BrixFramework
