/*
 * Supplies half-resolution depth textures of a camera's view and reuses them for less than a
 * second while the view stays the same. One GetDepth renders at once through a hidden camera with
 * a replacement shader; the other records the renderers registered under a tag into a command
 * buffer that the source camera runs before its opaque pass. Both keep their state in DepthCache
 * under the camera's instance ID, and both return a white texture when no depth can be made.
 * Registering or unregistering a renderer only flags the affected buffers, which the next GetDepth
 * by tag records again. A change of active scene empties the cache.
 */
#include "render/depth/CustomDepthGen.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraEvent.h"
#include "engine/render/SystemInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace BrixFramework {

namespace {

constexpr Engine::CameraEvent kBeforeOpaque = Engine::CameraEvent::BeforeForwardOpaque;

// Compares entry by entry with an absolute tolerance, so a difference of 0.000002 in a single
// entry already makes the matrices differ.
bool SameMatrix(const Engine::Matrix4x4& a, const Engine::Matrix4x4& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(a.GetRow(r)[c] - b.GetRow(r)[c]) > 0.000001f) {
                return false;
            }
        }
    }
    return true;
}

Engine::Texture* White() {
    return Engine::Texture2D::WhiteTexture();
}

} // namespace

void CustomDepthGen::Init() {
    if (hasInit) {
        return;
    }
    // Set before the work is done, so the scene handler is added once and a shader that was not
    // found is not looked up again on each call.
    hasInit = true;
    supportRHalf = Engine::SystemInfo::SupportsRenderTextureFormat(Engine::RenderTextureFormat::RHalf);
    supportDepth = Engine::SystemInfo::SupportsRenderTextureFormat(Engine::RenderTextureFormat::Depth);
    sceneHandler =
        Engine::SceneManager::AddActiveChangedHandler([](Engine::Scene*, Engine::Scene&) { ClearCache(); });
    depthGenShader = Engine::Shader::Find(shaderName);
    if (Engine::Shader* shader = depthGenShader.Get()) {
        depthGenMaterial = std::make_shared<Engine::Material>(shader);
    }
}

bool CustomDepthGen::SupportDepthGen() {
    Init();
    // One supported format is enough, since MakeTexture falls back from RHalf to Depth. A missing
    // shader also leaves the material null.
    return !ForceDisable && (supportRHalf || supportDepth) && depthGenShader && depthGenMaterial;
}

DepthItem* CustomDepthGen::ItemOf(const Engine::Camera& camera) {
    auto it = DepthCache.find(camera.GetInstanceID());
    // The ID alone is not enough: the entry must still refer to this very camera, otherwise it
    // counts as absent and NewItem overwrites it.
    return it != DepthCache.end() && it->second.source.Get() == &camera ? &it->second : nullptr;
}

DepthItem& CustomDepthGen::NewItem(Engine::Camera& camera) {
    DepthItem& item = DepthCache[camera.GetInstanceID()];
    item = DepthItem{};
    item.source = &camera;
    Engine::GameObject& go = Engine::GameObject::Create("DepthCam for " + camera.GetGameObject().Name());
    Engine::SceneManager::DontDestroyOnLoad(go);
    Engine::Camera& hidden = go.AddComponent<Engine::Camera>();
    // A disabled camera does not render by itself; it draws only when GetDepth calls
    // RenderWithShader.
    hidden.SetEnabled(false);
    // Copied before the clear settings are assigned, because the copy would otherwise replace them
    // with those of the source camera.
    hidden.CopyFrom(camera);
    // Where nothing is drawn the depth reads far: white.
    hidden.clearFlags = Engine::CameraClearFlags::SolidColor;
    hidden.backgroundColor = Engine::Color::White();
    item.cam = &hidden;
    return item;
}

bool CustomDepthGen::SamePose(const DepthItem& item, const Engine::Camera& camera) {
    const Engine::Camera& hidden = *item.cam;
    const Engine::Vector3 d = hidden.GetTransform().Position() - camera.GetTransform().Position();
    const float dot =
        Engine::Quaternion::Dot(hidden.GetTransform().Rotation(), camera.GetTransform().Rotation());
    // The squared distance limit means about 0.00001 units: a move of 0.00002 gives 4e-10 and
    // fails. The rotation limit allows roughly 0.16 degrees. A quaternion and its negation give a
    // dot of -1 and so count as different, which costs a refresh but never reuses a wrong view.
    return Engine::Vector3::Dot(d, d) < 9.99999944e-11f && dot > 0.999999f &&
           SameMatrix(hidden.ProjectionMatrix(), camera.ProjectionMatrix());
}

std::shared_ptr<Engine::RenderTexture> CustomDepthGen::MakeTexture(int w, int h, std::string_view name) {
    auto rt = std::make_shared<Engine::RenderTexture>(
        w, h, 16, supportRHalf ? Engine::RenderTextureFormat::RHalf : Engine::RenderTextureFormat::Depth,
        Engine::RenderTextureReadWrite::Linear);
    rt->SetName(name);
    rt->SetHideFlags(Engine::HideFlags::DontSave);
    return rt;
}

Engine::Texture* CustomDepthGen::GetDepth(Engine::Camera* camera, int cullingMask) {
    if (!SupportDepthGen() || camera == nullptr) {
        return White();
    }
    // Both conversions drop fractions, so 1920 by 1080 gives 960 by 540 and a width of 1279 gives
    // 639.
    const int w = static_cast<int>(camera->PixelWidth()) / 2;
    const int h = static_cast<int>(camera->PixelHeight()) / 2;
    DepthItem* item = ItemOf(*camera);
    const float now = Engine::Time::TimeSinceStart();
    // A hit does not renew ts, so age counts from the last render: after one at 10.0 a call at
    // 10.5 reuses the texture, while a call at 11.0 renders again.
    if (item != nullptr && item->cam && now - item->ts < 1 && item->cam->cullingMask == cullingMask &&
        SamePose(*item, *camera) && item->depthRT && item->depthRT->Width() == w &&
        item->depthRT->Height() == h) {
        return item->depthRT.get();
    }
    if (item == nullptr || !item->cam) {
        item = &NewItem(*camera);
    }
    Engine::Camera& hidden = *item->cam;
    hidden.cullingMask = cullingMask;
    hidden.GetTransform().SetPosition(camera->GetTransform().Position());
    hidden.GetTransform().SetRotation(camera->GetTransform().Rotation());
    hidden.SetProjectionMatrix(camera->ProjectionMatrix());
    // A moved camera keeps its texture; only a new size replaces it. The item owns the texture, so
    // a pointer returned earlier does not outlive that replacement or ClearCache.
    if (!item->depthRT || item->depthRT->Width() != w || item->depthRT->Height() != h) {
        item->depthRT = MakeTexture(w, h, "CustomDepthByCam");
        hidden.targetTexture = item->depthRT.get();
    }
    item->ts = now;
    item->depthRT->DiscardContents();
    // Draws immediately, so the texture is filled on return. Shader replacement picks the
    // subshader whose RenderType tag matches that of each object's own shader.
    hidden.RenderWithShader(depthGenShader.Get(), "RenderType");
    return item->depthRT.get();
}

Engine::Texture* CustomDepthGen::GetDepth(Engine::Camera* camera, DepthTag tag) {
    // Null for a tag that was never registered, which gives white. A layer that has become empty
    // still exists and gets a buffer that only clears.
    DepthLayer* layer = GetDepthLayer(tag);
    if (!SupportDepthGen() || camera == nullptr || layer == nullptr) {
        return White();
    }
    const int w = static_cast<int>(camera->PixelWidth()) / 2;
    const int h = static_cast<int>(camera->PixelHeight()) / 2;
    const float now = Engine::Time::TimeSinceStart();
    DepthItem* item = ItemOf(*camera);
    // Requiring now to be later than ts rejects a call made at the very time of the last refresh,
    // when the camera may not have run the buffer yet. A pending re-recording rules out reuse too.
    if (item != nullptr && item->cam && !item->genCmdBuf && now > item->ts && now - item->ts < 1 &&
        SamePose(*item, *camera) && item->depthRT && item->depthRT->Width() == w &&
        item->depthRT->Height() == h) {
        // The first reuse detaches the buffer so the camera stops redrawing an unchanged texture;
        // useCache records this. With a refresh at 5.0, a call at 5.1 detaches it, one at 5.2 just
        // returns the texture, and one at 6.0 falls through and attaches it again.
        if (!item->useCache) {
            item->useCache = true;
            camera->RemoveCommandBuffer(kBeforeOpaque, item->cmdBuf.get());
        }
        return item->depthRT.get();
    }
    if (item == nullptr || !item->cam) {
        item = &NewItem(*camera);
    }
    item->tag = tag;
    item->ts = now;
    // This path never renders the hidden camera; its position, rotation and projection are the
    // record that SamePose compares next time.
    Engine::Camera& hidden = *item->cam;
    hidden.GetTransform().SetPosition(camera->GetTransform().Position());
    hidden.GetTransform().SetRotation(camera->GetTransform().Rotation());
    hidden.SetProjectionMatrix(camera->ProjectionMatrix());
    if (!item->cmdBuf) {
        item->cmdBuf = std::make_shared<Engine::CommandBuffer>();
        item->cmdBuf->name = "CustomDepthGen";
        item->genCmdBuf = true;
        camera->AddCommandBuffer(kBeforeOpaque, item->cmdBuf);
    }
    if (!item->depthRT || item->depthRT->Width() != w || item->depthRT->Height() != h) {
        // The recorded commands name the old texture as their target, so a new texture needs a new
        // recording.
        item->genCmdBuf = true;
        auto rt = MakeTexture(w, h, "CustomDepthByCmdBuf");
        rt->DiscardContents();
        hidden.targetTexture = rt.get();
        if (item->depthRT) {
            item->depthRT->DiscardContents();
        }
        item->depthRT = std::move(rt);
        item->depthIdentifier = Engine::RenderTargetIdentifier(item->depthRT.get());
    }
    if (item->genCmdBuf) {
        item->genCmdBuf = false;
        Engine::CommandBuffer& buffer = *item->cmdBuf;
        buffer.Clear();
        buffer.SetRenderTarget(item->depthIdentifier);
        buffer.ClearRenderTarget(true, true, Engine::Color::White());
        // Renderers destroyed without unregistering leave empty references, which must go before
        // the loop passes them to DrawRenderer.
        std::erase_if(layer->rdList, [](const Engine::Ref<Engine::Renderer>& r) { return !r; });
        for (const auto& r : layer->rdList) {
            buffer.DrawRenderer(r.Get(), depthGenMaterial.get());
        }
    }
    if (item->useCache) {
        item->useCache = false;
        camera->AddCommandBuffer(kBeforeOpaque, item->cmdBuf);
    }
    // The old contents are not needed, as the buffer clears the whole target. New depth appears
    // only once the source camera runs the buffer, not on return.
    item->depthRT->DiscardContents();
    return item->depthRT.get();
}

void CustomDepthGen::RegisterToDepthLayer(DepthTag tag, Engine::Renderer* renderer) {
    if (renderer == nullptr) {
        return;
    }
    // Removing the renderer from each layer first keeps it in one layer at most, and registering
    // it twice does not draw it twice.
    for (auto& [key, layer] : rdRegistry) {
        std::erase_if(layer.rdList,
                      [&](const Engine::Ref<Engine::Renderer>& r) { return r.Get() == renderer; });
    }
    DepthLayer& layer = rdRegistry[static_cast<int>(tag)];
    layer.tag = tag;
    layer.rdList.emplace_back(renderer);
    MarkRegenCmdBuf(tag);
}

void CustomDepthGen::UnRegisterFromDepthLayer(DepthTag tag, Engine::Renderer* renderer) {
    if (renderer == nullptr) {
        return;
    }
    if (DepthLayer* layer = GetDepthLayer(tag)) {
        std::erase_if(layer->rdList,
                      [&](const Engine::Ref<Engine::Renderer>& r) { return r.Get() == renderer; });
    }
    MarkRegenCmdBuf(tag);
}

void CustomDepthGen::MarkRegenCmdBuf(DepthTag tag) {
    for (auto& [id, item] : DepthCache) {
        if (item.tag == tag) {
            // Only a flag is set here; it blocks reuse, so the next GetDepth by tag for that
            // camera records the buffer from the current list.
            item.genCmdBuf = true;
        }
    }
}

DepthLayer* CustomDepthGen::GetDepthLayer(DepthTag tag) {
    auto it = rdRegistry.find(static_cast<int>(tag));
    return it != rdRegistry.end() ? &it->second : nullptr;
}

std::vector<Engine::Ref<Engine::Renderer>>* CustomDepthGen::GetDepthLayerRdList(DepthTag tag) {
    DepthLayer* layer = GetDepthLayer(tag);
    // Points at the live list, not a copy; edits made through it do not flag any command buffer.
    return layer != nullptr ? &layer->rdList : nullptr;
}

// Leaves rdRegistry alone, so registrations outlast a scene change and the items are built again
// on demand.
void CustomDepthGen::ClearCache() {
    for (auto& [id, item] : DepthCache) {
        if (Engine::Camera* hidden = item.cam.Get()) {
            // Cleared first so that the hidden camera does not keep a pointer to the texture
            // released below.
            hidden->targetTexture = nullptr;
            Engine::Object::Destroy(&hidden->GetGameObject());
        }
        item.depthRT.reset();
        // The source camera may already be gone. If it is alive, it must drop the buffer, whose
        // target has just been released.
        if (Engine::Camera* cam = item.source.Get(); cam != nullptr && item.cmdBuf) {
            cam->RemoveCommandBuffer(kBeforeOpaque, item.cmdBuf.get());
        }
    }
    DepthCache.clear();
}

void CustomDepthGen::ResetForTests() {
    ClearCache();
    // Without this, the next Init would add a second handler beside the old one, because hasInit
    // is cleared as well.
    Engine::SceneManager::RemoveHandler(sceneHandler);
    sceneHandler = 0;
    hasInit = false;
    ForceDisable = false;
    depthGenShader = nullptr;
    depthGenMaterial.reset();
    rdRegistry.clear();
}

} // namespace BrixFramework

namespace {

// The constant exists for its initialiser, which adds the reset during static initialisation,
// without an explicit call.
const bool resetRegistered = Engine::ResetRegistry::Add(
    "BrixFramework::CustomDepthGen", [] { BrixFramework::CustomDepthGen::ResetForTests(); });

} // namespace
