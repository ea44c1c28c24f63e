/*
 * Turns each camera into a picture: it culls the renderers, clears the target, draws the opaque
 * and then the transparent materials, and runs the camera's command buffers and callbacks between
 * those steps. A render keeps its state in a Context on a stack, which lets a callback render
 * another camera and lets Execute join the render in progress. Callbacks may destroy the camera or
 * renderers, so references are looked at again after them. Camera renders are logged even when no
 * device drawer is active, while mesh draws reach the device only when one is.
 */
#include "engine/render/RenderDriver.h"

#include "engine/core/ComponentCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DeviceDrawer.h"
#include "engine/render/DeviceResources.h"
#include "engine/render/Graphics.h"
#include "engine/render/LODGroup.h"
#include "engine/render/ProjectionPass.h"
#include "engine/render/RenderHandler.h"
#include "engine/render/RenderImageHandler.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace Engine {

namespace {

// Registered again when needed, since a player loop reset drops every system.
int renderSystem = 0;
int endOfFrameSystem = 0;

// A render callback that renders its own camera again would never end.
constexpr int kMaxNesting = 8;
// Queues up to this one draw in the opaque pass.
constexpr int kLastOpaqueQueue = 2500;

// One command-buffer run's state: where it renders and its temporaries by property id.
struct Context {
    Ref<Camera> camera;
    RenderTexture* target = nullptr;
    // The camera render's own target (null: the screen; the scene texture with image effects), and the
    // texture of the camera's separate depth buffer that draws into it use (else null).
    RenderTexture* main = nullptr;
    RenderTexture* depth = nullptr;
    // What a draw on the device goes through, for the current target.
    DeviceDrawer::View View() const { return ViewOn(target); }
    // A null `on` stands for the back buffer. Without a camera the view covers the whole target
    // and has no shadows or separate depth.
    DeviceDrawer::View ViewOn(RenderTexture* on) const {
        RenderTexture& t = on != nullptr ? *on : Graphics::BackBuffer();
        if (Camera* cam = camera.Get()) {
            DeviceDrawer::View v = DeviceDrawer::ViewOf(*cam, t);
            // The camera's viewport is a rectangle within its own target. On any other texture,
            // such as a temporary or the scene texture for image effects, the view spans the full
            // texture instead.
            if (&t != (cam->ColorTarget() != nullptr ? cam->ColorTarget() : &Graphics::BackBuffer())) {
                v.viewport = {0, 0, t.Width(), t.Height()};
            }
            v.shadows = shadows.Active() ? &shadows : nullptr;
            // The separate depth buffer belongs to the camera's main target, so draws into a
            // buffer's own target must not use it.
            if (depth != nullptr && on == main) {
                v.depth = depth;
            }
            return v;
        }
        DeviceDrawer::View v;
        v.target = &t;
        v.viewport = {0, 0, t.Width(), t.Height()};
        return v;
    }
    std::map<int, RenderTexture*> temps;
    // The camera render being recorded, by index in the render log, or -1.
    int record = -1;
    ShadowMap shadows;

    // Temporaries that no buffer released go back to the pool here. They last as long as the
    // context, so a later buffer of the same render can still use what an earlier one made.
    ~Context() {
        for (auto& [id, rt] : temps) {
            RenderTexturePool::Release(rt);
        }
    }
};

// The renders in progress, innermost last. The pointers are to locals of Render, so each way out
// of Render after the push has to pop its entry.
std::vector<Context*> renders;

template <class Handler, class F> void ForEachHandler(const GameObject& go, F call) {
    // The loop runs over a copy of references, because a handler may add, remove or destroy
    // components. A destroyed one gives a null pointer, which fails the cast before its enabled
    // state is read.
    std::vector<Ref<Component>> comps(go.Components().begin(), go.Components().end());
    for (auto& ref : comps) {
        if (auto* h = dynamic_cast<Handler*>(ref.Get()); h != nullptr && ref->IsEnabled()) {
            call(*h);
        }
    }
}

// Tests a box against the six clip planes, each built by adding an axis row of the matrix to the w
// row or subtracting it. The test is conservative: a box near a corner of the frustum can pass
// although it lies outside.
bool Inside(const Matrix4x4& m, const Bounds& b) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector3 c = b.center;
    const Vector3 e = b.Extents();
    for (int i = 0; i < 6; ++i) {
        const Vector4& axis = i < 2 ? r0 : (i < 4 ? r1 : r2);
        const float s = i % 2 == 0 ? 1.0f : -1.0f;
        const float nx = r3[0] + s * axis[0], ny = r3[1] + s * axis[1], nz = r3[2] + s * axis[2];
        const float d = r3[3] + s * axis[3];
        // How far the box reaches along the plane's normal. With an identity matrix and extents of
        // 1, a centre at x = -3 gives -3 + 1 + 1 = -1 and is culled, while x = -2 gives 0 and
        // stays. The normal needs no normalising because only the sign counts.
        const float radius = std::abs(nx) * e.x + std::abs(ny) * e.y + std::abs(nz) * e.z;
        if (nx * c.x + ny * c.y + nz * c.z + d + radius < 0) {
            return false;
        }
    }
    return true;
}

bool WithinCullDistance(const Camera& cam, const Renderer& r, const Bounds& b) {
    const int layer = r.GetGameObject().Layer();
    // A distance of zero or less means the layer has no limit of its own.
    if (layer < 0 || layer >= 32 || cam.layerCullDistances[static_cast<size_t>(layer)] <= 0) {
        return true;
    }
    const float limit = cam.layerCullDistances[static_cast<size_t>(layer)];
    // Measured to the centre of the bounds, not their nearest point. The flat measure is the depth
    // ahead of the camera, negated because the view looks along negative z.
    const float measure = cam.layerCullSpherical ? Vector3::Distance(b.center, cam.GetTransform().Position())
                                                 : -cam.WorldToCameraMatrix().MultiplyPoint3x4(b.center).z;
    return measure <= limit;
}

// Decides whether a replacement shader draws a material. An empty tag accepts any material;
// otherwise the material's own shader must carry the tag, with a value found in the replacement's
// whitespace-separated list. A list of "A B" accepts an own value of "B" and rejects "C".
bool Replaces(const Shader& replacement, std::string_view tag, const Shader* own) {
    if (tag.empty()) {
        return true;
    }
    if (own == nullptr || own->GetTag(tag).empty()) {
        return false;
    }
    std::istringstream values{std::string(replacement.GetTag(tag))};
    for (std::string v; values >> v;) {
        if (v == own->GetTag(tag)) {
            return true;
        }
    }
    return false;
}

int QueueOf(const Renderer& r) {
    const Material* m = r.SharedMaterial();
    // A renderer without a material sorts as queue 2000, among the opaque ones.
    return m != nullptr ? m->RenderQueue() : 2000;
}

// Finds a target in a fixed order: an explicit texture, a name, the camera's target, then the
// current or active one. Under a name, the context's temporaries hide a global texture of the same
// id. Null stands for the back buffer when drawing, and is also the result for a texture that
// can't be rendered to.
RenderTexture* Resolve(const RenderTargetIdentifier& id, const Context& ctx) {
    if (Texture* t = id.texture.Get()) {
        return dynamic_cast<RenderTexture*>(t);
    }
    if (id.nameId >= 0) {
        auto it = ctx.temps.find(id.nameId);
        return it != ctx.temps.end() ? it->second
                                     : dynamic_cast<RenderTexture*>(Shader::GetGlobalTexture(id.nameId));
    }
    if (id.type == BuiltinRenderTextureType::CameraTarget) {
        return ctx.camera ? ctx.camera->ColorTarget() : nullptr;
    }
    return ctx.target != nullptr ? ctx.target : RenderTexture::Active();
}

Texture* ResolveSource(const RenderTargetIdentifier& id, const Context& ctx) {
    if (Texture* t = id.texture.Get()) {
        return t;
    }
    // A global may be an ordinary texture, which is a valid source but would become null in
    // Resolve's cast to a render texture. Temporaries still come first.
    if (id.nameId >= 0 && !ctx.temps.contains(id.nameId)) {
        return Shader::GetGlobalTexture(id.nameId);
    }
    RenderTexture* rt = Resolve(id, ctx);
    return rt != nullptr ? rt : &Graphics::BackBuffer();
}

// -1 asks for the camera's size and -2 for half of it, rounded down: a side of 1025 gives 512.
// Other values are taken as texels.
int TempSide(int requested, float cameraSide) {
    if (requested == -1) {
        return static_cast<int>(cameraSide);
    }
    return requested == -2 ? static_cast<int>(cameraSide) / 2 : requested;
}

// Carries out the commands in order against the context. Shader globals and keywords set here
// outlast the buffer, and so do temporaries in the context.
void Run(const CommandBuffer& buffer, Context& ctx) {
    using K = CommandBuffer::Kind;
    RenderLog::CommandBufferRun run;
    run.frame = Time::FrameCount();
    run.name = buffer.name;
    run.camera = ctx.camera;
    run.commandCount = static_cast<int>(buffer.Commands().size());
    for (const CommandBuffer::Command& c : buffer.Commands()) {
        switch (c.kind) {
        case K::SetRenderTarget:
            ctx.target = Resolve(c.target, ctx);
            break;
        case K::ClearRenderTarget:
            if (c.clearColor) {
                RenderTexture& t = ctx.target != nullptr ? *ctx.target : Graphics::BackBuffer();
                if (t.Create()) {
                    t.Fill(c.color);
                }
            }
            break;
        case K::DrawRenderer:
            // A log entry needs a camera render to belong to. In a context made by Execute the
            // index is -1, so the draw is made but not logged.
            if (Renderer* r = c.renderer.Get(); r != nullptr && ctx.record >= 0) {
                RenderLog::Renders()[static_cast<size_t>(ctx.record)].draws.push_back(RenderLog::Draw::Of(
                    *r, c.material.Get(), c.subMesh, c.pass, c.material ? c.material->PassCount() : 1));
            }
            if (Renderer* r = c.renderer.Get(); r != nullptr && c.material && DeviceDrawer::Active()) {
                // A pass of -1 draws pass 0 here, while the log entry keeps the -1.
                DeviceDrawer::DrawRenderer(ctx.View(), *r, *c.material, c.subMesh, nullptr,
                                           std::max(c.pass, 0));
            }
            break;
        case K::DrawMesh: {
            const Vector3 at = c.matrix.GetColumn3(3);
            RenderLog::MeshDraws().push_back({Time::FrameCount(), c.mesh, at, Quaternion::Identity(),
                                              RenderLog::MaterialState::Of(c.material.Get()), 0, ctx.camera,
                                              c.material});
            if (const Mesh* mesh = c.mesh.Get(); mesh != nullptr && DeviceDrawer::Active()) {
                DeviceDrawer::DrawMesh(ctx.View(), *mesh, c.matrix, c.material.Get());
            }
            break;
        }
        case K::Blit:
            Graphics::Blit(ResolveSource(c.source, ctx), Resolve(c.target, ctx), c.material.Get(), c.pass);
            break;
        case K::GetTemporaryRT: {
            const Rect px = ctx.camera ? ctx.camera->PixelRect()
                                       : Rect(0, 0, static_cast<float>(Graphics::BackBuffer().Width()),
                                              static_cast<float>(Graphics::BackBuffer().Height()));
            // The map holds one texture per id, so an earlier one under this id goes back to the
            // pool first; overwriting the entry would lose it. If the new request fails, the id
            // has no temporary.
            if (auto it = ctx.temps.find(c.nameId); it != ctx.temps.end()) {
                RenderTexturePool::Release(it->second);
                ctx.temps.erase(it);
            }
            RenderTexture* rt =
                RenderTexturePool::Get(TempSide(c.width, px.width), TempSide(c.height, px.height), c.depth,
                                       c.format, RenderTextureReadWrite::Default, 1);
            if (rt != nullptr) {
                rt->filterMode = c.filter;
                ctx.temps[c.nameId] = rt;
            }
            break;
        }
        case K::ReleaseTemporaryRT:
            if (auto it = ctx.temps.find(c.nameId); it != ctx.temps.end()) {
                RenderTexturePool::Release(it->second);
                // Without the erase, the context's destructor would release the same texture a
                // second time.
                ctx.temps.erase(it);
            }
            break;
        case K::SetGlobalFloat:
            Shader::SetGlobalFloat(c.nameId, c.value);
            break;
        case K::SetGlobalVector:
            Shader::SetGlobalVector(c.nameId, c.vector);
            break;
        case K::SetGlobalColor:
            Shader::SetGlobalColor(c.nameId, c.color);
            break;
        case K::SetGlobalTexture:
            Shader::SetGlobalTexture(c.nameId, ResolveSource(c.source, ctx));
            break;
        case K::SetGlobalMatrix:
            Shader::SetGlobalMatrix(c.nameId, c.matrix);
            break;
        case K::SetViewMatrix:
            run.view = c.matrix;
            break;
        case K::SetProjectionMatrix:
            run.projection = c.matrix;
            break;
        case K::EnableShaderKeyword:
            Shader::EnableKeyword(c.keyword);
            break;
        case K::DisableShaderKeyword:
            Shader::DisableKeyword(c.keyword);
            break;
        }
    }
    RenderLog::CommandBufferRuns().push_back(std::move(run));
}

// Needs ctx.record to point at this render's log entry, so it can be called only after Render has
// added that entry.
void RunEvent(Camera& cam, CameraEvent event, Context& ctx) {
    for (const auto& buffer : cam.GetCommandBuffers(event)) {
        RenderLog::Renders()[static_cast<size_t>(ctx.record)].commandBuffers.emplace_back(event,
                                                                                          buffer->name);
        Run(*buffer, ctx);
        // A buffer's render target is its own: the camera's passes after it draw on the camera's target.
        ctx.target = ctx.main;
    }
}

// Called once for the opaque and once for the transparent half of a render. The choice is made per
// material slot, so a renderer with both kinds takes part in both calls.
void Draw(const std::vector<Renderer*>& visible, bool opaque, Shader* replacement, std::string_view tag,
          Context& ctx) {
    for (Renderer* r : visible) {
        // A will-render call may have switched it off; a shadows-only renderer only casts.
        if (!r->IsActiveAndEnabled() || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) {
            continue;
        }
        const auto& slots = r->SharedMaterials();
        for (size_t i = 0; i < slots.size(); ++i) {
            Material* m = slots[i].Get();
            // Queue 2450 draws in the opaque call and 3000 in the other; an empty slot draws in
            // neither.
            if (m == nullptr || (m->RenderQueue() <= kLastOpaqueQueue) != opaque) {
                continue;
            }
            const Shader* shader = m->GetShader();
            if (replacement != nullptr) {
                if (!Replaces(*replacement, tag, shader)) {
                    continue;
                }
                // Only the shader is exchanged: the draw still passes the slot's own material
                // along with it.
                shader = replacement;
            }
            RenderLog::Renders()[static_cast<size_t>(ctx.record)].draws.push_back(RenderLog::Draw::Of(
                *r, m, static_cast<int>(i), -1, shader != nullptr ? shader->PassCount() : 1));
            if (DeviceDrawer::Active()) {
                const DeviceDrawer::View view = ctx.View();
                // A shader with no program for its first pass gets a single call, whatever its
                // pass count.
                const int passes =
                    shader != nullptr && shader->Program(0) != nullptr ? shader->PassCount() : 1;
                for (int p = 0; p < passes; ++p) {
                    DeviceDrawer::DrawRenderer(view, *r, *m, static_cast<int>(i), shader, p);
                }
            }
        }
    }
}

void Clear(const Camera& cam, const Context& ctx) {
    RenderTexture& target = ctx.target != nullptr ? *ctx.target : Graphics::BackBuffer();
    if (!target.Create()) {
        return;
    }
    if (DeviceDrawer::Active()) {
        DeviceDrawer::Clear(cam, ctx.View());
        return;
    }
    // Without an active drawer a skybox camera is filled with its background colour; the remaining
    // clear modes leave the target's colour alone.
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
        target.Fill(cam.backgroundColor);
    }
}

// The image effects on the camera, from the rendered scene in `scene` to the camera's target.
void RunImageEffects(Camera& cam, std::vector<RenderImageHandler*> chain, RenderTexture* scene) {
    RenderTexture* source = scene;
    for (size_t i = 0; i < chain.size(); ++i) {
        const bool last = i + 1 == chain.size();
        // With three effects the scene goes to A, A to B, and B to the camera's target. Only the
        // last effect writes where the camera renders.
        RenderTexture* destination =
            last ? cam.ColorTarget()
                 : RenderTexturePool::Get(scene->Width(), scene->Height(), 0, scene->Format(),
                                          RenderTextureReadWrite::Default, 1);
        chain[i]->OnRenderImage(source, destination);
        // An intermediate texture is free once the next effect has read it. The scene texture is
        // left out because Render releases it.
        if (source != scene) {
            RenderTexturePool::Release(source);
        }
        source = destination;
    }
}

} // namespace

void RenderDriver::EnsureSystems() {
    if (!PlayerLoop::HasSystem(renderSystem)) {
        renderSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::Render, [] { RenderFrame(); });
    }
    if (!PlayerLoop::HasSystem(endOfFrameSystem)) {
        endOfFrameSystem =
            PlayerLoop::AddSystem(PlayerLoop::Phase::EndOfFrame, [] { RenderTexturePool::EndFrame(); });
    }
}

void RenderDriver::RenderFrame() {
    RenderLog::Trim(Time::FrameCount());
    RenderDevice& device = RenderDevice::Current();
    device.ResetCounters();
    for (Camera* c : Camera::AllCameras()) {
        Render(*c, nullptr, {});
    }
    if (DeviceDrawer::Active()) {
        // The call with no camera comes after the cameras and before Present, so it draws over
        // their pictures on the screen. Render makes the calls for single cameras.
        if (overlayDrawer) {
            RenderTexture& screen = Graphics::BackBuffer();
            DeviceDrawer::View view;
            view.target = &screen;
            view.viewport = {0, 0, screen.Width(), screen.Height()};
            overlayDrawer(nullptr, view);
        }
        device.Present(Graphics::BackBuffer().DeviceTarget());
        DeviceResources::Sweep();
    }
}

// Collects the active renderers the camera sees by layer, frustum, layer distance and LOD, and
// puts them in draw order. One LOD group that hides a renderer is enough to leave it out.
std::vector<Renderer*> RenderDriver::Cull(const Camera& cam) {
    const Matrix4x4 frustum = cam.CullingMatrix();
    const std::vector<LODGroup*> groups = LODGroup::All();
    std::vector<Renderer*> out;
    for (Renderer* r : Renderer::All()) {
        if (!r->IsActiveAndEnabled() || !cam.SeesLayer(r->GetGameObject().Layer())) {
            continue;
        }
        const Bounds b = r->WorldBounds();
        if (!Inside(frustum, b) || !WithinCullDistance(cam, *r, b) ||
            std::ranges::any_of(groups, [&](const LODGroup* g) { return g->Hides(*r, cam); })) {
            continue;
        }
        out.push_back(r);
    }
    // Queue decides first, then sorting order: queue 2000 with order 5 comes before queue 3000
    // with order 0. The sort is stable, so equal renderers keep their order from Renderer::All()
    // and don't swap between frames.
    std::ranges::stable_sort(out, [](const Renderer* a, const Renderer* b) {
        const int qa = QueueOf(*a), qb = QueueOf(*b);
        return qa != qb ? qa < qb : a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void RenderDriver::Render(Camera& cam, Shader* replacement, std::string_view tag) {
    // The check comes before the push, so eight renders can be in progress and the ninth is
    // refused.
    if (Nesting() >= kMaxNesting) {
        Log::Error("Camera \"" + cam.GetGameObject().Name() + "\" not rendered: renders nested too deeply");
        return;
    }
    EnsureSystems();
    Context ctx;
    ctx.camera = &cam;
    // Pushed before the first callback, so that CurrentCamera and Execute already find this render
    // from within it.
    renders.push_back(&ctx);
    // The plain reference can't tell whether a callback destroyed the camera; this one turns null.
    Ref<Camera> alive(&cam);

    Camera::onPreCull.Invoke(&cam);
    ForEachHandler<RenderHandler>(cam.GetGameObject(), [](RenderHandler& h) { h.OnPreCull(); });
    const std::vector<Renderer*> visible = Cull(cam);
    // Will-render handlers may destroy renderers, including ones later in the list. The references
    // make that visible, and `drawn` is built below from those that are left.
    std::vector<Ref<Renderer>> seen(visible.begin(), visible.end());
    for (const Ref<Renderer>& r : seen) {
        if (r) {
            ForEachHandler<RenderHandler>(r->GetGameObject(),
                                          [](RenderHandler& h) { h.OnWillRenderObject(); });
        }
    }
    if (alive) {
        Camera::onPreRender.Invoke(&cam);
        ForEachHandler<RenderHandler>(cam.GetGameObject(), [](RenderHandler& h) { h.OnPreRender(); });
    }
    if (!alive) {
        renders.pop_back();
        return;
    }
    std::vector<Renderer*> drawn;
    for (const Ref<Renderer>& r : seen) {
        if (Renderer* p = r.Get()) {
            drawn.push_back(p);
        }
    }

    std::vector<RenderImageHandler*> effects;
    // Gathered after the pre-render callbacks, so an effect they switch on or off is counted
    // correctly for this render.
    ForEachHandler<RenderImageHandler>(cam.GetGameObject(),
                                       [&](RenderImageHandler& h) { effects.push_back(&h); });
    const Rect px = cam.PixelRect();
    RenderTexture* scene = nullptr;
    // Effects need a picture they can read, so the scene is drawn to a texture of the camera's
    // pixel size. If the pool gives none, the render goes straight to the camera's target and the
    // effects don't run.
    if (!effects.empty()) {
        scene = RenderTexturePool::Get(static_cast<int>(px.width), static_cast<int>(px.height), 24,
                                       RenderTextureFormat::Default, RenderTextureReadWrite::Default, 1);
    }
    // Geometry made for this camera has to be ready before the shadow map and the passes below
    // draw it.
    for (Renderer* r : drawn) {
        r->BuildGeometry(cam);
    }
    ctx.shadows.Render(cam, drawn);
    // `main` keeps the render's own target, which RunEvent restores after a buffer has chosen
    // another.
    ctx.target = ctx.main = scene != nullptr ? scene : cam.ColorTarget();
    ctx.depth = DeviceDrawer::SeparateDepth(cam);
    Clear(cam, ctx);

    RenderLog::CameraRender record;
    record.frame = Time::FrameCount();
    // This render is already on the stack, so the outermost one records 0.
    record.nesting = Nesting() - 1;
    record.camera = &cam;
    record.cameraName = cam.GetGameObject().Name();
    record.cullingMask = cam.cullingMask;
    record.target = cam.ColorTarget();
    record.replacementShader = replacement != nullptr ? replacement->Name() : std::string();
    record.replacementTag = tag;
    record.imageEffects = static_cast<int>(effects.size());
    RenderLog::Renders().push_back(std::move(record));
    // An index is kept, not a pointer, because nested renders add to the same log and can move its
    // entries.
    ctx.record = static_cast<int>(RenderLog::Renders().size()) - 1;

    using E = CameraEvent;
    // Both bits may be set, in which case the depth events run before the depth-normals ones.
    auto depthTextures = [&] {
        if ((cam.depthTextureMode & static_cast<int>(DepthTextureMode::Depth)) != 0) {
            RunEvent(cam, E::BeforeDepthTexture, ctx);
            RunEvent(cam, E::AfterDepthTexture, ctx);
        }
        if ((cam.depthTextureMode & static_cast<int>(DepthTextureMode::DepthNormals)) != 0) {
            RunEvent(cam, E::BeforeDepthNormalsTexture, ctx);
            RunEvent(cam, E::AfterDepthNormalsTexture, ctx);
        }
    };
    // The paths differ in when depth events run: after the opaque draw in deferred, before it in
    // forward. In deferred the lighting, final and forward-opaque events then follow one another
    // with no drawing of renderers between them.
    if (cam.ActualRenderingPath() == RenderingPath::DeferredShading) {
        RunEvent(cam, E::BeforeGBuffer, ctx);
        Draw(drawn, true, replacement, tag, ctx);
        RunEvent(cam, E::AfterGBuffer, ctx);
        depthTextures();
        for (E e : {E::BeforeLighting, E::AfterLighting, E::BeforeFinalPass, E::AfterFinalPass,
                    E::BeforeForwardOpaque, E::AfterForwardOpaque}) {
            RunEvent(cam, e, ctx);
        }
    } else {
        depthTextures();
        RunEvent(cam, E::BeforeForwardOpaque, ctx);
        Draw(drawn, true, replacement, tag, ctx);
        RunEvent(cam, E::AfterForwardOpaque, ctx);
    }
    // Projections go over the opaque surfaces and under the transparent ones. A replacement render
    // leaves them out, since they draw with materials of their own.
    if (DeviceDrawer::Active() && replacement == nullptr) {
        for (ProjectionPass* p : ProjectionPass::Enabled()) {
            p->DrawProjection(cam, ctx.View(), drawn);
        }
    }
    RunEvent(cam, E::BeforeImageEffectsOpaque, ctx);
    RunEvent(cam, E::AfterImageEffectsOpaque, ctx);
    RunEvent(cam, E::BeforeSkybox, ctx);
    RunEvent(cam, E::AfterSkybox, ctx);
    RunEvent(cam, E::BeforeForwardAlpha, ctx);
    Draw(drawn, false, replacement, tag, ctx);
    RunEvent(cam, E::AfterForwardAlpha, ctx);
    // Marks the whole list, including shadows-only renderers that Draw passed over.
    for (Renderer* r : drawn) {
        r->renderedFrame = Time::FrameCount();
    }

    if (overlayDrawer && DeviceDrawer::Active()) {
        // Canvases draw with the camera's depth and stencil buffer, its separate one included: their masks
        // need a stencil, which a separate colour target lacks.
        overlayDrawer(&cam, ctx.View());
    }
    // A separate depth texture gets what the render left in its depth buffer, for effects to sample.
    if (ctx.depth != nullptr && DeviceDrawer::Active()) {
        DeviceDrawer::ResolveDepth(ctx.ViewOn(ctx.main), *ctx.depth);
    }
    ForEachHandler<Component>(cam.GetGameObject(), [](Component& c) { ComponentCalls::PostRender(c); });
    if (alive) {
        Camera::onPostRender.Invoke(&cam);
    }
    // Checked again because the post-render callback itself may have destroyed the camera. In that
    // case the scene texture still has to go back to the pool.
    if (alive) {
        RunEvent(cam, E::BeforeImageEffects, ctx);
        if (scene != nullptr) {
            RunImageEffects(cam, std::move(effects), scene);
            RenderTexturePool::Release(scene);
        }
        RunEvent(cam, E::AfterImageEffects, ctx);
        RunEvent(cam, E::AfterEverything, ctx);
    } else if (scene != nullptr) {
        RenderTexturePool::Release(scene);
    }
    renders.pop_back();
}

void RenderDriver::Execute(CommandBuffer& buffer, Camera* camera) {
    // Called from within this camera's render, the buffer shares its context: it sees the same
    // temporaries and current target, and its draws join that log entry. Otherwise it gets a fresh
    // context whose temporaries are released on return.
    if (camera != nullptr && !renders.empty() && renders.back()->camera == camera) {
        Run(buffer, *renders.back());
        return;
    }
    Context ctx;
    ctx.camera = camera;
    Run(buffer, ctx);
}

Camera* RenderDriver::CurrentCamera() {
    return renders.empty() ? nullptr : renders.back()->camera.Get();
}

int RenderDriver::Nesting() {
    return static_cast<int>(renders.size());
}

// Clears the log that running renders index into, so it must not be called while one is in
// progress.
void RenderDriver::Reset() {
    RenderLog::Clear();
    RenderTexturePool::Reset();
    Shader::ResetGlobals();
    RenderSettings::Reset();
    RenderTexture::SetActive(nullptr);
    Graphics::invertCulling = false;
}

} // namespace Engine
