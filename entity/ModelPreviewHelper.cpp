/*
 * Draws what a preview camera sees into a render texture and shows it on a bound UI RawImage.
 * Script calls bind a widget and may pause, snapshot or clean up, while LateUpdate does the work:
 * it checks that a frame is needed, lets Setup size the texture to the widget, then renders with
 * the rig's lights on. OnPreRender and OnPostRender swap the global fog and ambient settings for
 * the length of that render. The flag hasRendered ties these together: each rebinding or pause
 * change clears it, and a finished render sets it. Snapshots are held in a list shared by all
 * instances.
 */
#include "entity/ModelPreviewHelper.h"

#include "camera/CamTrackSpline.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Shader.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "render/postfx/PostProcessingBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace BrixFramework {

namespace {

using Engine::Ref;

// Snapshots outlive the preview that made them: they stay with their widgets until a script destroys them.
std::vector<std::shared_ptr<Engine::RenderTexture>>& Snapshots() {
    // A function-local static is built on first use, so the list exists whichever static
    // initialiser or reset callback reaches it first.
    static std::vector<std::shared_ptr<Engine::RenderTexture>> snapshots;
    return snapshots;
}

void PruneSnapshots() {
    // Destroying a texture elsewhere leaves its C++ object alive through the shared pointer held
    // here. The entry is therefore recognised by WasDestroyed() and dropped at the next prune, not
    // at the moment of destruction.
    std::erase_if(Snapshots(), [](const auto& rt) { return rt->WasDestroyed(); });
}

// The initialiser exists for its side effect: it registers the reset callback during static
// initialisation. The callback only lets go of the list's shared pointers and does not destroy the
// textures explicitly.
const bool snapshotsResetRegistered =
    Engine::ResetRegistry::Add("BrixFramework::ModelPreviewHelper", [] { Snapshots().clear(); });

// The search starts at the object itself and returns the nearest canvas, which may be a nested
// one; that is why Setup goes on to its root canvas for the camera. Null when no ancestor has a
// canvas.
Engine::Canvas* CanvasOf(const Engine::GameObject& go) {
    for (const Engine::Transform* t = &go.GetTransform(); t != nullptr; t = t->Parent()) {
        if (auto* canvas = t->GetGameObject().GetComponent<Engine::Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

Engine::Vector2 Xy(Engine::Vector3 v) {
    return {v.x, v.y};
}

} // namespace

float ModelPreviewHelper::VerticalToHorizontalFoV(float fov, float aspect) {
    // Works on the half angle, because its tangent is proportional to half the image size, and
    // widths scale by the aspect only in tangent space. Degrees in and out: 60 at aspect 2 gives
    // tan 30 = 0.577, doubled to 1.155, whose arctangent is 49.1, so about 98.2.
    return 2 * std::atan(std::tan(fov * 0.017453292f / 2) * aspect) * 57.29578f;
}

// Inverse of the function above for the same aspect: 98.2 at aspect 2 comes back as 60. The aspect
// must not be zero, since it divides.
float ModelPreviewHelper::HorizontalToVerticalFoV(float fov, float aspect) {
    return 2 * std::atan(std::tan(fov * 0.017453292f / 2) / aspect) * 57.29578f;
}

int ModelPreviewHelper::SnapshotCount() {
    // Pruned first so that textures already destroyed by scripts are not counted.
    PruneSnapshots();
    return static_cast<int>(Snapshots().size());
}

void ModelPreviewHelper::OnEnable() {
    (void)snapshotsResetRegistered;
    // Both layers are cached here for Setup and ExtractBackground, which compare and mask by
    // number.
    uiLayer = Engine::LayerMask::NameToLayer("UI");
    uiBgLayer = Engine::LayerMask::NameToLayer("UIBg");
    previewCamera = GetGameObject().GetComponent<Engine::Camera>();
    if (Engine::Camera* cam = previewCamera.Get()) {
        cam->allowHDR = false;
    }
    // The rig root: the topmost ancestor reached through parents on this object's layer.
    const int layer = GetGameObject().Layer();
    Engine::Transform* root = &GetTransform();
    while (root->Parent() != nullptr && root->Parent()->GetGameObject().Layer() == layer) {
        root = root->Parent();
    }
    // Rebuilt on each enable, so lights are not listed twice. The search runs from the rig root,
    // which also finds lights beside the camera instead of only those below it. They are then
    // switched off and stay off outside the preview's own render.
    lights.clear();
    for (Engine::Light* light : root->GetGameObject().GetComponentsInChildren<Engine::Light>(true)) {
        lights.emplace_back(light);
    }
    ToggleLights(false);
}

// Frees the materials and the current texture only; a texture already handed to the snapshot list
// is no longer in renderTexture and survives.
void ModelPreviewHelper::OnDestroy() {
    for (WidgetMaterial& made : widgetMaterials) {
        Engine::Object::DestroyImmediate(made.material.get());
    }
    widgetMaterials.clear();
    if (uiExtractMaterial) {
        Engine::Object::DestroyImmediate(uiExtractMaterial.get());
        uiExtractMaterial.reset();
    }
    DestroyRenderTexture();
}

void ModelPreviewHelper::ToggleLights(bool on) {
    for (const Ref<Engine::Light>& light : lights) {
        // A light can be destroyed while the helper lives, so each reference is resolved at every
        // toggle.
        if (Engine::Light* l = light.Get()) {
            l->SetEnabled(on);
        }
    }
}

bool ModelPreviewHelper::NeedUpdate() const {
    // A paused preview still draws one frame after a rebinding or pause change, because
    // hasRendered is false then. LateUpdate sets the flag only after Render() returns, so
    // OnPreRender, asking the same question during that single frame, still gets true and applies
    // the lighting.
    if ((pauseUpdate && hasRendered) || !rawImage) {
        return false;
    }
    return rawImage->GetGameObject().ActiveInHierarchy();
}

void ModelPreviewHelper::Bind(Engine::GameObject* go) {
    // A null object, or one without a RawImage, leaves nothing bound, and NeedUpdate then stops
    // further rendering.
    rawImage = go != nullptr ? go->GetComponent<Engine::RawImage>() : nullptr;
}

void ModelPreviewHelper::GiveWidgetMaterial(Engine::RawImage& widget) {
    // The widget's earlier material from here, and any a widget no longer uses, are not needed any more.
    std::erase_if(widgetMaterials, [&](WidgetMaterial& made) {
        // An entry is kept only when its widget is alive, is not the one being served and still
        // uses this material. This lets a widget left behind by ApplyToRawImageWithoutClear go on
        // showing its picture. The engine object is destroyed explicitly before the entry goes.
        Engine::RawImage* w = made.widget.Get();
        if (w != nullptr && w != &widget && w->AssignedMaterial() == made.material.get()) {
            return false;
        }
        Engine::Object::DestroyImmediate(made.material.get());
        return true;
    });
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find(widgetShaderName));
    material->SetName(widgetShaderName);
    // The texture may still be null here, when no frame has been set up yet; Setup fills in both
    // the material and the widget once it creates one.
    material->SetTexture(Engine::PropertyId::Of("_MainTex"), renderTexture.get());
    widget.SetMaterial(material.get());
    widget.SetTexture(renderTexture.get());
    widgetMaterials.push_back({Ref<Engine::RawImage>(&widget), std::move(material)});
}

void ModelPreviewHelper::ApplyToRawImage(Engine::GameObject* go) {
    if (Engine::RawImage* old = rawImage.Get()) {
        // The previous widget loses the texture before the new one is bound. If both are the same
        // widget, GiveWidgetMaterial puts the texture back.
        old->SetTexture(nullptr);
    }
    Bind(go);
    if (Engine::RawImage* widget = rawImage.Get()) {
        // Can hide the widget but never shows it: one without a texture would display an empty
        // image. LateUpdate enables it after the first render.
        widget->SetEnabled(widget->IsEnabled() && renderTexture != nullptr);
        GiveWidgetMaterial(*widget);
    }
    hasRendered = false;
}

// Unlike ApplyToRawImage, leaves the previous widget with its texture and material, so both can
// show the same picture during a changeover.
void ModelPreviewHelper::ApplyToRawImageWithoutClear(Engine::GameObject* go) {
    Bind(go);
    if (Engine::RawImage* widget = rawImage.Get()) {
        // Reads hasRendered before it is cleared below: the new widget is visible at once if the
        // current texture already holds a picture, otherwise only after the next render.
        widget->SetEnabled(hasRendered);
        GiveWidgetMaterial(*widget);
    }
    hasRendered = false;
}

void ModelPreviewHelper::SnapNowRawImage() {
    PruneSnapshots();
    if (renderTexture) {
        // Ownership moves to the list, so later resizing or cleanup of this helper cannot destroy
        // the picture. With renderTexture empty, the next Setup creates a fresh one.
        Snapshots().push_back(std::move(renderTexture));
        renderTexture.reset();
    }
}

void ModelPreviewHelper::DestroyRawImageRT(Engine::GameObject* go) {
    Bind(go);
    Engine::RawImage* widget = rawImage.Get();
    // The cast leaves ordinary textures alone: only a render texture shown by the widget is
    // destroyed.
    auto* shown = widget != nullptr ? dynamic_cast<Engine::RenderTexture*>(widget->GetTexture()) : nullptr;
    if (shown == nullptr) {
        return;
    }
    // The helper's own texture goes through DestroyRenderTexture so that the member is emptied
    // too. Any other one, such as a snapshot, is destroyed directly, and the prune below then
    // drops its list entry.
    if (shown == renderTexture.get()) {
        DestroyRenderTexture();
    } else {
        shown->Release();
        Engine::Object::DestroyImmediate(shown);
    }
    PruneSnapshots();
}

void ModelPreviewHelper::PauseRenderUpdate(bool paused) {
    pauseUpdate = paused;
    // Cleared in both directions, so pausing still lets one up-to-date frame through before
    // updates stop.
    hasRendered = false;
}

CamTrackSpline* ModelPreviewHelper::PreviewTrack() {
    Engine::Transform* parent = GetTransform().Parent();
    auto* track = parent != nullptr ? parent->GetGameObject().GetComponent<CamTrackSpline>() : nullptr;
    if (track != nullptr) {
        // The track sits on the parent object and is pointed at this transform on every call, so
        // it moves the preview camera whatever its target was before. Without a parent or a track,
        // the calls below do nothing.
        track->Target = &GetTransform();
    }
    return track;
}

void ModelPreviewHelper::SetPreviewTrack(float t) {
    if (CamTrackSpline* track = PreviewTrack()) {
        track->SetTargetOnCurve(t);
    }
}

void ModelPreviewHelper::MovePreviewTrack(float dt) {
    if (CamTrackSpline* track = PreviewTrack()) {
        track->MoveTargetOnCurve(dt);
    }
}

// Detaches the texture from the post-processing, the camera and the widget before destroying it,
// so none of them is left pointing at a destroyed texture. LateUpdate looks the camera up again
// when the reference is empty.
void ModelPreviewHelper::Cleanup() {
    if (Engine::Camera* cam = previewCamera.Get()) {
        if (auto* post = cam->GetGameObject().GetComponent<PostProcessing::PostProcessingBehaviour>()) {
            post->targetRT = nullptr;
        }
        cam->targetTexture = nullptr;
    }
    previewCamera = nullptr;
    if (Engine::RawImage* widget = rawImage.Get()) {
        widget->SetEnabled(false);
        widget->SetTexture(nullptr);
    }
    DestroyRenderTexture();
    hasRendered = false;
}

void ModelPreviewHelper::DestroyRenderTexture() {
    if (renderTexture) {
        renderTexture->Release();
        Engine::Object::DestroyImmediate(renderTexture.get());
        renderTexture.reset();
    }
}

void ModelPreviewHelper::LateUpdate() {
    if (!previewCamera) {
        previewCamera = GetGameObject().GetComponent<Engine::Camera>();
    }
    Engine::Camera* cam = previewCamera.Get();
    // Setup comes last because it has effects: it may create the texture and render the
    // background, work that is wasted when no frame is needed.
    if (cam == nullptr || !NeedUpdate() || !Setup()) {
        return;
    }
    // Keeps the horizontal angle of the reference view by adjusting the vertical one, and only
    // when the aspect changes. A reference of 60 at aspect 2 spans about 98.2 across; on a camera
    // of aspect 1 the vertical angle becomes 98.2 too.
    if (KeepHorinzonalFov && cam->Aspect() != cachedAspect) {
        cachedAspect = cam->Aspect();
        cam->fieldOfView =
            HorizontalToVerticalFoV(VerticalToHorizontalFoV(RefVertialFoV, refAspect), cachedAspect);
    }
    if (EnableUIBackground) {
        cam->clearFlags = Engine::CameraClearFlags::Depth; // the background is in the texture already
    } else {
        cam->clearFlags = Engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = Engine::Color::Clear();
    }
    ToggleLights(true);
    auto* post = cam->GetGameObject().GetComponent<PostProcessing::PostProcessingBehaviour>();
    if (post != nullptr && post->IsEnabled()) {
        // With post-processing active, the component receives the final texture and arranges the
        // camera's target itself in SetupCamRT. In the other branch the camera draws straight into
        // the texture, and a disabled component has its reference cleared.
        cam->targetTexture = nullptr;
        post->targetRT = renderTexture.get();
        post->SetupCamRT();
    } else {
        cam->targetTexture = renderTexture.get();
        if (post != nullptr) {
            post->targetRT = nullptr;
        }
    }
    // Rendering can run callbacks that destroy this component. The reference detects that, and no
    // member may be touched after Render() until it has been checked.
    const Ref<ModelPreviewHelper> self(this);
    cam->Render();
    if (!self) {
        return;
    }
    hasRendered = true;
    if (Engine::RawImage* widget = rawImage.Get()) {
        widget->SetEnabled(true);
    }
    ToggleLights(false);
}

void ModelPreviewHelper::OnPreRender() {
    if (!IsEnabled() || !NeedUpdate()) {
        return;
    }
    using Engine::RenderSettings;
    // These settings are global to the scene, so they are stored before the preview's own are
    // written. A filled savedLighting also tells OnPostRender that there is something to restore.
    savedLighting =
        SavedLighting{RenderSettings::fog, RenderSettings::ambientMode, RenderSettings::ambientSkyColor,
                      RenderSettings::ambientEquatorColor, RenderSettings::ambientGroundColor};
    RenderSettings::fog = false;
    RenderSettings::ambientMode = Engine::AmbientMode::Trilight;
    RenderSettings::ambientSkyColor = SkyColor;
    RenderSettings::ambientEquatorColor = EquatorColor;
    RenderSettings::ambientGroundColor = GroundColor;
}

void ModelPreviewHelper::OnPostRender() {
    // Whatever happened during the render, lighting saved before it goes back, so that the preview's
    // lighting never stays with the scene.
    if (!savedLighting) {
        return;
    }
    using Engine::RenderSettings;
    RenderSettings::fog = savedLighting->fog;
    RenderSettings::ambientMode = savedLighting->mode;
    RenderSettings::ambientSkyColor = savedLighting->sky;
    RenderSettings::ambientEquatorColor = savedLighting->equator;
    RenderSettings::ambientGroundColor = savedLighting->ground;
    // Emptied so that a later render which saved nothing does not bring back outdated values.
    savedLighting.reset();
}

bool ModelPreviewHelper::Setup() {
    Engine::RawImage* widget = rawImage.Get();
    if (widget == nullptr) {
        DestroyRenderTexture();
        return false;
    }
    Engine::GameObject& go = widget->GetGameObject();
    // Only a widget on the UI layer, under a canvas whose root has a world camera, can be
    // measured; otherwise Setup fails and the frame is skipped.
    Engine::Canvas* canvas = go.Layer() == uiLayer ? CanvasOf(go) : nullptr;
    Engine::Camera* uiCamera = canvas != nullptr ? canvas->RootCanvas().worldCamera.Get() : nullptr;
    if (uiCamera == nullptr) {
        return false;
    }
    const auto corners = widget->GetRectTransform().GetWorldCorners();
    // Corner 0 is the origin, and the two differences are the widget's edges in viewport units,
    // where 1 is the full screen. A bottom edge of length 0.25 on a screen 1920 wide gives 480
    // pixels; a left edge of 0.5 on 1080 gives 540.
    const Engine::Vector2 anchor = Xy(uiCamera->WorldToViewportPoint(corners[0]));
    const Engine::Vector2 bottom = Xy(uiCamera->WorldToViewportPoint(corners[3])) - anchor;
    const Engine::Vector2 left = Xy(uiCamera->WorldToViewportPoint(corners[1])) - anchor;
    // Rounded half to even (the default rounding mode).
    const int width =
        static_cast<int>(std::nearbyint(bottom.Magnitude() * static_cast<float>(Engine::Screen::Width())));
    const int height =
        static_cast<int>(std::nearbyint(left.Magnitude() * static_cast<float>(Engine::Screen::Height())));
    // Done before the area check, so a widget that shrinks to nothing also frees its old texture.
    if (renderTexture && (renderTexture->Width() != width || renderTexture->Height() != height)) {
        DestroyRenderTexture();
    }
    // A widget without area on screen has nothing to show, and no texture can be made for it.
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (!renderTexture) {
        renderTexture = std::make_shared<Engine::RenderTexture>(width, height, 16);
        renderTexture->filterMode = Engine::FilterMode::Point;
        renderTexture->SetName("__ModelPreview" + std::to_string(GetInstanceID()));
        renderTexture->SetHideFlags(Engine::HideFlags::DontSave);
        widget->SetTexture(renderTexture.get());
        // The widget's material was given whatever texture existed at binding time, so its own
        // slot must be updated along with the widget's.
        for (const WidgetMaterial& made : widgetMaterials) {
            if (made.widget.Get() == widget) {
                made.material->SetTexture(Engine::PropertyId::Of("_MainTex"), renderTexture.get());
            }
        }
    }
    // The previous frame is not needed, because the picture is redrawn in full each time.
    renderTexture->DiscardContents();
    if (EnableUIBackground) {
        ExtractBackground(*uiCamera, anchor, bottom, left);
    }
    return true;
}

void ModelPreviewHelper::ExtractBackground(Engine::Camera& uiCamera, Engine::Vector2 anchor,
                                           Engine::Vector2 bottom, Engine::Vector2 left) {
    // Borrows the UI camera to draw just the background layer into a screen-sized temporary, then
    // copies the area behind the widget into the preview texture. Must run before the preview
    // camera renders, which then clears depth only and draws the model on top.
    Engine::RenderTexture* temp = Engine::RenderTexture::GetTemporary(
        static_cast<int>(uiCamera.PixelWidth()), static_cast<int>(uiCamera.PixelHeight()));
    if (temp == nullptr) {
        return;
    }
    temp->filterMode = Engine::FilterMode::Point;
    Engine::RenderTexture* previous = Engine::RenderTexture::Active();

    const Ref<Engine::RenderTexture> target = uiCamera.targetTexture;
    const int mask = uiCamera.cullingMask;
    const Engine::CameraClearFlags clear = uiCamera.clearFlags;
    const Engine::Color background = uiCamera.backgroundColor;
    uiCamera.clearFlags = Engine::CameraClearFlags::SolidColor;
    uiCamera.backgroundColor = Engine::Color::Clear();
    uiCamera.targetTexture = temp;
    uiCamera.cullingMask = Engine::LayerMask::Bit(uiBgLayer);
    uiCamera.Render();
    // The camera belongs to the live UI, so all four changed settings go back straight after the
    // render.
    uiCamera.targetTexture = target;
    uiCamera.cullingMask = mask;
    uiCamera.clearFlags = clear;
    uiCamera.backgroundColor = background;

    Engine::RenderTexture::SetActive(renderTexture.get());
    if (renderTexture->Create()) {
        renderTexture->Fill(Engine::Color::Clear());
    }
    // The shared pointer can outlast the engine object, so a non-empty pointer alone does not
    // prove the material usable.
    if (!uiExtractMaterial || uiExtractMaterial->WasDestroyed()) {
        uiExtractMaterial = std::make_shared<Engine::Material>(Engine::Shader::Find(extractShaderName));
        uiExtractMaterial->SetName(extractShaderName);
    }
    uiExtractMaterial->SetVector(Engine::PropertyId::Of("_AxisAnchor"), {anchor.x, anchor.y, 0, 0});
    // Both edges are packed into one vector, bottom in x and y, left in z and w. With the anchor
    // they describe the widget's area: anchor (0.25, 0.25) with edges (0.5, 0) and (0, 0.5) covers
    // the middle half of the view in each direction.
    uiExtractMaterial->SetVector(Engine::PropertyId::Of("_AxisVector"), {bottom.x, bottom.y, left.x, left.y});
    Engine::Graphics::Blit(temp, renderTexture.get(), uiExtractMaterial.get());
    // The active texture is global state, so the earlier one is restored before the temporary is
    // given back.
    Engine::RenderTexture::SetActive(previous);
    Engine::RenderTexture::ReleaseTemporary(temp);
}

void ModelPreviewHelper::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<ModelPreviewHelper>("BrixFramework.ModelPreviewHelper");
    // Makes repeated registration harmless: a type that already has fields is left as it is
    // instead of getting each one twice.
    if (!type.fields.empty()) {
        return;
    }
    R::AddField(type, "RefVertialFoV", &ModelPreviewHelper::RefVertialFoV);
    R::AddField(type, "KeepHorinzonalFov", &ModelPreviewHelper::KeepHorinzonalFov);
    R::AddField(type, "EnableUIBackground", &ModelPreviewHelper::EnableUIBackground);
    R::AddField(type, "refAspect", &ModelPreviewHelper::refAspect);
    R::AddField(type, "SkyColor", &ModelPreviewHelper::SkyColor);
    R::AddField(type, "EquatorColor", &ModelPreviewHelper::EquatorColor);
    R::AddField(type, "GroundColor", &ModelPreviewHelper::GroundColor);
}

} // namespace BrixFramework
