/*
 * Draws the distortion layer at half the context's width and height with a helper camera, then
 * gives the uber material that texture, the intensity and the DISTORTION keyword. Prepare makes
 * the helper on its first call as a child of the stack camera, and it lives until OnDisable
 * destroys it.
 */
#include "render/postfx/DistortionComponent.h"

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "render/postfx/RenderTextureFactory.h"

namespace PostProcessing {

void DistortionComponent::Prepare(Engine::Material& uberMaterial) {
    Engine::Camera* stackCamera = context->camera.Get();
    if (stackCamera == nullptr) {
        return;
    }
    Engine::RenderTexture* rt =
        context->renderTextureFactory->Get(context->width() / 2, context->height() / 2);
    if (!cam) {
        Engine::GameObject& go = Engine::GameObject::Create("__PostFX_Distortion_Cam");
        go.GetTransform().SetParent(&stackCamera->GetTransform(), false);
        Engine::Camera& c = go.AddComponent<Engine::Camera>();
        c.CopyFrom(*stackCamera);
        c.clearFlags = Engine::CameraClearFlags::SolidColor;
        c.backgroundColor = Engine::Color::Black();
        // An unknown layer leaves the camera seeing nothing.
        const int layer = Engine::LayerMask::NameToLayer("DistortionFX");
        // Shifting an int by a negative count is undefined, hence the range check; layer 8 gives
        // 256.
        c.cullingMask = layer >= 0 && layer < 32 ? 1 << layer : 0;
        // Disabled, the helper draws through the explicit Render below.
        c.SetEnabled(false);
        cam = &c;
    }
    cam->targetTexture = rt;
    cam->Render();
    // The texture belongs to the factory, which releases it after the image pass, so the camera
    // must not hold on to it.
    cam->targetTexture = nullptr;
    uberMaterial.SetTexture("_DistortionTex", rt);
    uberMaterial.SetFloat("_Distortion_Intensity", model().settings().intensity);
    uberMaterial.EnableKeyword("DISTORTION");
}

void DistortionComponent::OnDisable() {
    if (Engine::Camera* c = cam.Get()) {
        Engine::Object::Destroy(&c->GetGameObject());
    }
    cam = nullptr;
}

} // namespace PostProcessing
