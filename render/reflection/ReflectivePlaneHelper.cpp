/*
 * Renders a half-size reflection for a plane and sets it as _MainTex on the plane's shared
 * material. OnWillRenderObject does this with a second, hidden camera and a mirrored view, for two
 * camera names. RenderReflection instead records draws of the renderers under the plane's parent
 * into a command buffer, using a view turned half round about a line in the plane. Both hide the
 * plane's renderer at QualityFast or below, and the handler added in OnEnable shows it again.
 * Release frees what both routes have built.
 */
#include "render/reflection/ReflectivePlaneHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "foundation/settings/GameQualitySettings.h"

#include <cmath>
#include <string>

namespace BrixFramework {

namespace {

// Looks at direct children only and returns the first probe in child order, or null. A probe on
// the parent itself does not count.
Engine::ReflectionProbe* ProbeAmongChildren(const Engine::Transform& parent) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
        if (auto* probe = parent.GetChild(i).GetGameObject().GetComponent<Engine::ReflectionProbe>()) {
            return probe;
        }
    }
    return nullptr;
}

} // namespace

void ReflectivePlaneHelper::OnEnable() {
    // Start empty so that enabling again does not add the same lights twice. Without a parent both
    // stay empty, and RenderReflection then sets no light or probe.
    lights.clear();
    specProbe = nullptr;
    if (Engine::Transform* parent = GetTransform().Parent()) {
        for (Engine::Light* light : parent->GetGameObject().GetComponentsInChildren<Engine::Light>(true)) {
            lights.emplace_back(light);
        }
        Engine::ReflectionProbe* probe = ProbeAmongChildren(*parent);
        // Falls back one level up, to the parent and its siblings, when no probe sits beside the
        // plane.
        if (probe == nullptr && parent->Parent() != nullptr) {
            probe = ProbeAmongChildren(*parent->Parent());
        }
        specProbe = probe;
    }
    uiLayer = Engine::LayerMask::NameToLayer("UI");
    // The handler captures this, so OnDisable has to remove it before the object goes away. It
    // shows only a renderer that this class hid itself, not one that was switched off elsewhere.
    qualityHandler = GameQualitySettings::gameQualityChanged.Add([this](int level, int) {
        // A hidden surface gets no render callbacks, so the quality rise shows it here.
        if (hiddenByQuality && level > GameQualitySettings::QualityFast) {
            hiddenByQuality = false;
            if (auto* r = GetGameObject().GetComponent<Engine::Renderer>()) {
                r->SetEnabled(true);
            }
        }
    });
}

void ReflectivePlaneHelper::OnDisable() {
    GameQualitySettings::gameQualityChanged.Remove(qualityHandler);
    qualityHandler = 0;
    Release();
}

void ReflectivePlaneHelper::OnWillRenderObject() {
    Engine::Camera* cam = Engine::Camera::Current();
    if (cam == nullptr) {
        return;
    }
    const std::string& name = cam->GetGameObject().Name();
    // Other cameras get nothing from this callback; their reflection has to come from
    // RenderReflection.
    if (name == "PreviewCamera" || name == "SceneCamera") {
        RenderCamRefl(*cam);
    }
}

// Drops the textures, command buffers and reflection cameras of both routes; the next render
// builds them again. A second call finds the maps empty and does nothing.
void ReflectivePlaneHelper::Release() {
    for (auto& [key, entry] : m_Reflections) {
        if (Engine::Camera* c = entry.first.Get(); c != nullptr && entry.second.cmdBuf) {
            // The camera was given the buffer too, so it must be detached there; clearing the map
            // alone would leave it attached and still running.
            c->RemoveCommandBuffer(Engine::CameraEvent::BeforeForwardOpaque, entry.second.cmdBuf.get());
        }
    }
    m_Reflections.clear();
    m_ReflectionTexture.reset();
    for (auto& [source, reflection] : m_ReflectionCameras) {
        if (Engine::Camera* c = reflection.Get()) {
            // Destroys the whole object, because InitReflectionCamera created it just to carry the
            // camera and its skybox.
            Engine::Object::Destroy(&c->GetGameObject());
        }
    }
    m_ReflectionCameras.clear();
}

Engine::Camera* ReflectivePlaneHelper::ReflectionCamera(const Engine::Camera& source) const {
    // Null both for an unknown source and for a reflection camera that is gone, so
    // InitReflectionCamera creates a new one in either case.
    auto it = m_ReflectionCameras.find(&source);
    return it != m_ReflectionCameras.end() ? it->second.Get() : nullptr;
}

// Mirrors a point x to x - 2(n.x + d)n, where p holds the normal n and the distance d. The normal
// must have length 1. For the plane y = 1, p is (0, 1, 0, -1) and the second row is (0, -1, 0, 2),
// so y = 3 goes to -1.
Engine::Matrix4x4 ReflectivePlaneHelper::CalculateReflectionMatrix(Engine::Vector4 p) {
    const float a = p[0], b = p[1], c = p[2], d = p[3];
    Engine::Matrix4x4 m;
    m.SetRow(0, {1 - 2 * a * a, -2 * a * b, -2 * a * c, -2 * a * d});
    m.SetRow(1, {-2 * a * b, 1 - 2 * b * b, -2 * b * c, -2 * b * d});
    m.SetRow(2, {-2 * a * c, -2 * b * c, 1 - 2 * c * c, -2 * c * d});
    m.SetRow(3, {0, 0, 0, 1});
    return m;
}

// Gives the plane in the camera's space, with w chosen so that points on the plane yield 0. offset
// shifts the plane along the normal, and a sideSign of -1 swaps its sides. With an identity view,
// pos at the origin, normal (0, 1, 0) and offset 0.1, the result is (0, 1, 0, -0.1).
Engine::Vector4 ReflectivePlaneHelper::CameraSpacePlane(const Engine::Camera& cam, Engine::Vector3 pos,
                                                        Engine::Vector3 normal, float sideSign,
                                                        float offset) {
    const Engine::Vector3 q = pos + normal * offset;
    const Engine::Matrix4x4 v = cam.WorldToCameraMatrix();
    const Engine::Vector3 qc = v.MultiplyPoint(q);
    Engine::Vector3 nc = v.MultiplyVector(normal);
    const float len = nc.Magnitude();
    // A zero normal is left as it is instead of being divided by zero.
    nc = (len > 0 ? nc / len : nc) * sideSign;
    return {nc.x, nc.y, nc.z, -Engine::Vector3::Dot(qc, nc)};
}

void ReflectivePlaneHelper::UpdateCameraSettings(const Engine::Camera& src, Engine::Camera& dest) {
    auto* destSky = dest.GetGameObject().GetComponent<Engine::Skybox>();
    if (src.clearFlags == Engine::CameraClearFlags::Skybox) {
        dest.clearFlags = Engine::CameraClearFlags::Skybox;
        const auto* srcSky = src.GetGameObject().GetComponent<Engine::Skybox>();
        if (destSky != nullptr) {
            // A source without a sky material of its own switches the copy's skybox off, so a sky
            // from an earlier call does not linger.
            const bool has = srcSky != nullptr && srcSky->material;
            destSky->SetEnabled(has);
            if (has) {
                destSky->material = srcSky->material;
            }
        }
    } else if (src.clearFlags == Engine::CameraClearFlags::SolidColor) {
        dest.clearFlags = Engine::CameraClearFlags::SolidColor;
        dest.backgroundColor = src.backgroundColor;
    } else {
        // Other clear modes would keep what is already in the target, but the reflection texture
        // is discarded before each render, so it is cleared to transparent instead.
        dest.clearFlags = Engine::CameraClearFlags::SolidColor;
        dest.backgroundColor = Engine::Color::Clear();
    }
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.SetAspect(src.Aspect());
    dest.fieldOfView = src.fieldOfView;
    dest.orthographic = src.orthographic;
    dest.orthographicSize = src.orthographicSize;
}

Engine::Camera& ReflectivePlaneHelper::InitReflectionCamera(Engine::Camera& cam) {
    const int w = static_cast<int>(cam.PixelWidth()) / 2;
    const int h = static_cast<int>(cam.PixelHeight()) / 2;
    // One texture serves every source camera, so cameras of different sizes make it be created
    // anew whenever they alternate. A 1920 x 1080 camera gets 960 x 540.
    if (!m_ReflectionTexture || m_ReflectionTexture->Width() != w || m_ReflectionTexture->Height() != h) {
        m_ReflectionTexture = std::make_shared<Engine::RenderTexture>(w, h, 16);
        m_ReflectionTexture->SetName("__PlaneReflection" + std::to_string(GetInstanceID()));
        m_ReflectionTexture->SetHideFlags(Engine::HideFlags::DontSave);
    }
    Engine::Camera* reflection = ReflectionCamera(cam);
    if (reflection == nullptr) {
        Engine::GameObject& go = Engine::GameObject::Create("PlaneReflCam for " + cam.GetGameObject().Name());
        go.SetHideFlags(Engine::HideFlags::DontSave);
        reflection = &go.AddComponent<Engine::Camera>();
        go.AddComponent<Engine::Skybox>();
        // Kept disabled so that it draws only when RenderCamRefl calls Render on it.
        reflection->SetEnabled(false);
        go.GetTransform().SetParent(&GetTransform());
        m_ReflectionCameras[&cam] = reflection;
    }
    // Copied on every call, so changes to the source's lens or background show up in the next
    // reflection.
    UpdateCameraSettings(cam, *reflection);
    return *reflection;
}

void ReflectivePlaneHelper::RenderCamRefl(Engine::Camera& cam) {
    auto* renderer = GetGameObject().GetComponent<Engine::Renderer>();
    Engine::Material* material = renderer != nullptr ? renderer->SharedMaterial() : nullptr;
    if (material == nullptr || !IsEnabled()) {
        return;
    }
    // The flag lets the quality handler show the renderer again later; without it the plane would
    // stay hidden.
    if (GameQualitySettings::qualityLevel() <= GameQualitySettings::QualityFast) {
        Release();
        renderer->SetEnabled(false);
        hiddenByQuality = true;
        return;
    }
    // Rendering the reflection can bring further render callbacks, and this stops them from
    // starting another one. A return added further down must clear the flag first, or no
    // reflection would be rendered again.
    if (s_IsRendering) {
        return;
    }
    s_IsRendering = true;
    Engine::Camera& reflection = InitReflectionCamera(cam);

    const Engine::Vector3 n = GetTransform().Up();
    const Engine::Vector3 p = GetTransform().Position();
    // The offset moves the mirror plane along the normal: a plane facing up at y = 2 with an
    // offset of 0.07 gives d = -2.07 and mirrors at y = 2.07.
    const Engine::Vector4 plane{n.x, n.y, n.z, -Engine::Vector3::Dot(n, p) - clipPlaneOffset};
    // World points are mirrored first and then seen through the source camera. This must be set
    // before CameraSpacePlane, which reads the reflection camera's view matrix.
    reflection.SetWorldToCameraMatrix(cam.WorldToCameraMatrix() * CalculateReflectionMatrix(plane));
    reflection.SetCullingMatrix(cam.ProjectionMatrix() * cam.WorldToCameraMatrix());
    const Engine::Vector4 clip = CameraSpacePlane(reflection, p, n, 1, clipPlaneOffset);
    // Puts the near clipping on the plane itself, so that geometry behind the mirror does not
    // cover the reflection.
    reflection.SetProjectionMatrix(cam.CalculateObliqueMatrix(clip));

    const int layer = GetGameObject().Layer();
    // While rendering, the plane sits on the UI layer, which keeps it out of its own reflection as
    // long as reflectLayers leaves that layer out. A negative index means there is no such layer,
    // and the plane stays where it is.
    if (uiLayer >= 0) {
        GetGameObject().SetLayer(uiLayer);
    }
    reflection.cullingMask = reflectLayers;
    reflection.targetTexture = m_ReflectionTexture.get();

    const bool culling = Engine::Graphics::invertCulling;
    // Mirroring reverses the winding of triangles, so front and back faces swap. The old value is
    // flipped and later restored, not assumed to be false.
    Engine::Graphics::invertCulling = !culling;
    const bool fog = Engine::RenderSettings::fog;
    Engine::RenderSettings::fog = false;
    m_ReflectionTexture->DiscardContents();
    reflection.Render();
    Engine::RenderSettings::fog = fog;
    Engine::Graphics::invertCulling = culling;

    material->SetTexture("_MainTex", m_ReflectionTexture.get());
    GetGameObject().SetLayer(layer);
    s_IsRendering = false;
}

// The map is keyed by address, which a new camera may reuse after the old one is destroyed.
// Comparing the stored owner keeps the new one from getting the old one's data. The result points
// into the map and must not be kept across Release.
const ReflectivePlaneHelper::ReflData* ReflectivePlaneHelper::ReflectionOf(const Engine::Camera& cam) const {
    auto it = m_Reflections.find(&cam);
    return it != m_Reflections.end() && it->second.first.Get() == &cam ? &it->second.second : nullptr;
}

Engine::Matrix4x4 ReflectivePlaneHelper::OverturnMatrix(Engine::Vector3 f, Engine::Vector3 pivot) {
    const float len = f.Magnitude();
    const Engine::Vector3 u = len > 0 ? f / len : Engine::Vector3::Zero();
    const float uu[3] = {u.x, u.y, u.z};
    Engine::Matrix4x4 m;
    for (int r = 0; r < 3; ++r) {
        Engine::Vector4 row{};
        for (int c = 0; c < 3; ++c) {
            row[c] = 2 * uu[r] * uu[c] - (r == c ? 1.0f : 0.0f);
        }
        m.SetRow(r, row);
    }
    const Engine::Vector3 turned = m.MultiplyVector(pivot);
    // This translation makes the pivot map to itself.
    const Engine::Vector3 t = pivot - turned;
    for (int r = 0; r < 3; ++r) {
        Engine::Vector4 row = m.GetRow(r);
        row[3] = r == 0 ? t.x : r == 1 ? t.y : t.z;
        m.SetRow(r, row);
    }
    m.SetRow(3, {0, 0, 0, 1});
    return m;
}

namespace {

// The standard sRGB decoding curve for one channel: 0.5 becomes about 0.214.
float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

} // namespace

// With a cmdBuf the commands are appended to it and the caller has to run it. With null, a buffer
// owned by this object is attached to the camera and filled again on each call. Either way the
// drawing is only recorded here.
void ReflectivePlaneHelper::RenderReflection(Engine::Camera* cam, Engine::CommandBuffer* cmdBuf) {
    auto* renderer = GetGameObject().GetComponent<Engine::Renderer>();
    Engine::Material* material = renderer != nullptr ? renderer->SharedMaterial() : nullptr;
    if (cam == nullptr || material == nullptr || !IsEnabled()) {
        return;
    }
    if (GameQualitySettings::qualityLevel() <= GameQualitySettings::QualityFast) {
        renderer->SetEnabled(false);
        hiddenByQuality = true;
        Release();
        return;
    }
    const Engine::Vector3 n = GetTransform().Up();
    const Engine::Vector3 p = GetTransform().Position();
    const float d = -Engine::Vector3::Dot(n, p) - clipPlaneOffset;
    const Engine::Vector3 forward = cam->GetTransform().Forward();
    // The viewing direction flattened into the plane, which serves as the axis of the half turn.
    const Engine::Vector3 f = forward - n * Engine::Vector3::Dot(forward, n);
    const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    // A point of the plane on one coordinate axis. Dividing by the largest component of the normal
    // avoids a division by zero: with n = (0, 1, 0) and d = -2.07 it is (0, 2.07, 0).
    const Engine::Vector3 p0 = ax >= ay && ax >= az ? Engine::Vector3{-d / n.x, 0, 0}
                               : ay >= az           ? Engine::Vector3{0, -d / n.y, 0}
                                                    : Engine::Vector3{0, 0, -d / n.z};
    const Engine::Vector3 v = cam->GetTransform().Position() - p0;
    // The foot of the perpendicular from the camera to the plane; it is the same whichever point
    // of the plane p0 is.
    const Engine::Vector3 pivot = p0 + v - n * Engine::Vector3::Dot(v, n);
    // A half turn is a rotation and keeps the winding of triangles, so culling is not inverted
    // here as it is in RenderCamRefl.
    const Engine::Matrix4x4 view = cam->WorldToCameraMatrix() * OverturnMatrix(f, pivot);
    // The headless device takes projections as they are, also for rendering into a texture.
    const Engine::Matrix4x4 viewProjection = cam->ProjectionMatrix() * view;

    auto& [owner, data] = m_Reflections[cam];
    // True for a new entry and for one left by a destroyed camera at the same address; both start
    // with empty data.
    if (owner.Get() != cam) {
        data = {};
        owner = cam;
    }
    Engine::CommandBuffer* buffer = cmdBuf;
    if (cmdBuf == nullptr) {
        // Attached once per entry; later calls refill the same buffer, and Release detaches it.
        if (!data.cmdBuf) {
            data.cmdBuf = std::make_shared<Engine::CommandBuffer>();
            data.cmdBuf->name = "PlaneReflection";
            cam->AddCommandBuffer(Engine::CameraEvent::BeforeForwardOpaque, data.cmdBuf);
        }
        buffer = data.cmdBuf.get();
    }
    const int w = static_cast<int>(cam->PixelWidth()) / 2;
    const int h = static_cast<int>(cam->PixelHeight()) / 2;
    if (!data.rt || data.rt->Width() != w || data.rt->Height() != h) {
        // The HDR choice is made when the texture is created, so a later change of allowHDR shows
        // only after a resize or Release.
        data.rt = std::make_shared<Engine::RenderTexture>(
            w, h, 16,
            cam->allowHDR ? Engine::RenderTextureFormat::DefaultHDR : Engine::RenderTextureFormat::Default);
        data.rt->SetName("__PlaneReflection" + std::to_string(GetInstanceID()));
        data.rt->SetHideFlags(Engine::HideFlags::DontSave);
    }
    if (cmdBuf == nullptr) {
        // Without this, each call would add its draws to those of the calls before. A caller's
        // buffer may hold other commands and is left alone.
        buffer->Clear();
    }
    // Uses the first living directional light and stops there. If there is none, both light
    // globals keep their earlier values.
    for (const auto& light : lights) {
        const Engine::Light* l = light.Get();
        if (l == nullptr || l->type != Engine::LightType::Directional) {
            continue;
        }
        // Colour channels are made linear before scaling, alpha is only scaled: 0.5 at intensity 2
        // becomes about 0.428.
        buffer->SetGlobalVector("_LightColor0",
                                {ToLinear(l->color.r) * l->intensity, ToLinear(l->color.g) * l->intensity,
                                 ToLinear(l->color.b) * l->intensity, l->color.a * l->intensity});
        // Points towards the light; the w of 0 marks it as a direction, not a position.
        const Engine::Vector3 dir = -l->GetTransform().Forward();
        buffer->SetGlobalVector("_WorldSpaceLightPos0", {dir.x, dir.y, dir.z, 0});
        break;
    }
    if (const Engine::ReflectionProbe* probe = specProbe.Get()) {
        buffer->SetGlobalTexture("_GlobalReflectionCube", probe->GetTexture());
        buffer->SetGlobalTexture("custom_SpecCube0", probe->GetTexture());
    }
    buffer->SetRenderTarget(data.rt.get());
    buffer->ClearRenderTarget(true, true, Engine::Color::Clear());
    buffer->SetViewProjectionMatrices(view, viewProjection);

    // Two groups set the drawing order: materials with a queue up to 2200 come first, those from
    // 2201 on afterwards. The plane's own renderer is skipped, as it shows the very texture being
    // drawn into.
    std::vector<Engine::Renderer*> low, high;
    if (Engine::Transform* parent = GetTransform().Parent()) {
        for (Engine::Renderer* r : parent->GetGameObject().GetComponentsInChildren<Engine::Renderer>()) {
            if (r == renderer || r->SharedMaterial() == nullptr) {
                continue;
            }
            (r->SharedMaterial()->RenderQueue() <= 2200 ? low : high).push_back(r);
        }
    }
    for (const auto* pass : {&low, &high}) {
        for (Engine::Renderer* r : *pass) {
            for (const auto& m : r->SharedMaterials()) {
                Engine::Material* mat = m.Get();
                if (mat == nullptr) {
                    continue;
                }
                if (mat->GetShader() != nullptr &&
                    mat->GetShader()->Name().find("CharacterMatCap") != std::string::npos) {
                    // Set on the shared material, so it stays on after this call and for its other
                    // users.
                    mat->EnableKeyword("_CUSTOMCUBE_ON");
                }
                buffer->DrawRenderer(r, mat, 0, 0);
            }
        }
    }
    // The buffer runs in the middle of the camera's frame, so its matrices and target are put back
    // for the passes that follow.
    buffer->SetViewProjectionMatrices(cam->WorldToCameraMatrix(),
                                      cam->ProjectionMatrix() * cam->WorldToCameraMatrix());
    buffer->SetRenderTarget(Engine::BuiltinRenderTextureType::CameraTarget);
    // The draws above are recorded but not yet run, so this drops the previous image, not the new
    // one.
    data.rt->DiscardContents();
    material->SetTexture("_MainTex", data.rt.get());
}

} // namespace BrixFramework
