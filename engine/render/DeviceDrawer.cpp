/*
 * Turns cameras, renderers, meshes and blits into DeviceDraw records for the current render
 * device. ViewOf captures a camera's matrices, viewport and targets in a View; the drawing methods
 * bind that view, pick a program from shader and keywords, collect uniforms and samplers, derive
 * the fixed state and submit. Property values are layered by Values and flattened by Uniforms,
 * then SceneValues adds camera, sun, ambient and fog. Results also depend on shared settings read
 * at draw time: RenderSettings, the shader globals, the lightmap list and Graphics::invertCulling.
 * If the device does not draw or the target cannot be bound, nothing is submitted.
 */
#include "engine/render/DeviceDrawer.h"

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DeviceResources.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LightmapSettings.h"
#include "engine/render/ObjectLights.h"
#include "engine/render/RenderGeometry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/shaders/BuiltinPasses.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Engine {

namespace {

// Length of the _Bones array sent with a skinned draw; bones from index 48 on are not sent.
constexpr int kMaxBones = 48;
// Queues 2450 to 2500, both included, get the CUTOUT define; from 2501 on a material blends and
// stops writing depth by default.
constexpr int kAlphaTestQueue = 2450;
constexpr int kLastOpaqueQueue = 2500;

using U = DeviceUniform;

U Vec4(std::string name, float x, float y, float z, float w) {
    return {std::move(name), U::Type::Vec4, 1, {x, y, z, w}};
}

U Vec4(std::string name, Color c) {
    return Vec4(std::move(name), c.r, c.g, c.b, c.a);
}

U Float(std::string name, float v) {
    return {std::move(name), U::Type::Float, 1, {v}};
}

// Flattens row by row, so m[r][c] lands at index r * 4 + c; m[1][3], for instance, is value 7.
// Matrix arrays are built from this too, which keeps one layout throughout.
U Mat4(std::string name, const Matrix4x4& m) {
    U u{std::move(name), U::Type::Mat4, 1, {}};
    u.values.reserve(16);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            u.values.push_back(m.m[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
    }
    return u;
}

// Whether a keyword can be used as a preprocessor name: letters, digits and underscores, not
// starting with a digit and not empty. The casts to unsigned char matter because the character
// tests are undefined for negative values.
bool Identifier(std::string_view k) {
    return !k.empty() && std::isdigit(static_cast<unsigned char>(k[0])) == 0 &&
           std::ranges::all_of(
               k, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

// No material, or a negative queue, counts as 2000, which is below both thresholds above and so
// gives plain opaque drawing.
int QueueOf(const Material* m) {
    const int q = m != nullptr ? m->RenderQueue() : -1;
    return q < 0 ? 2000 : q;
}

// Matches exact lower-case names; an empty or unknown name keeps the state the caller already has.
DeviceCompare CompareNamed(std::string_view name, DeviceCompare fallback) {
    if (name == "less") {
        return DeviceCompare::Less;
    }
    if (name == "lequal") {
        return DeviceCompare::LessEqual;
    }
    if (name == "equal") {
        return DeviceCompare::Equal;
    }
    if (name == "greater") {
        return DeviceCompare::Greater;
    }
    if (name == "gequal") {
        return DeviceCompare::GreaterEqual;
    }
    if (name == "notequal") {
        return DeviceCompare::NotEqual;
    }
    if (name == "always") {
        return DeviceCompare::Always;
    }
    if (name == "never") {
        return DeviceCompare::Never;
    }
    return fallback;
}

// (1, near, far, 1 / far) of the camera's clip planes.
U ProjectionParams(float nearPlane, float farPlane) {
    // With a near plane of 0.3 and a far plane of 1000 this gives (1, 0.3, 1000, 0.001). A far
    // plane of 0 or less yields 0 in the last place instead of a division by zero.
    return Vec4("_ProjectionParams", 1, nearPlane, farPlane, farPlane > 0 ? 1 / farPlane : 0);
}

// Camera, light, ambient and fog values every draw gets.
void SceneValues(const DeviceDrawer::View& view, const Matrix4x4& objectToWorld, std::vector<U>& out) {
    // The rightmost matrix applies first: object to world, world to camera, then projection.
    const Matrix4x4 vp = view.projection * view.view;
    out.push_back(Mat4("_MatrixVP", vp));
    out.push_back(Mat4("_MatrixMVP", vp * objectToWorld));
    out.push_back(Mat4("_ObjectToWorld", objectToWorld));
    out.push_back(Vec4("_CameraPosition", view.position.x, view.position.y, view.position.z, 1));
    out.push_back(ProjectionParams(view.nearPlane, view.farPlane));
    const float ambient = RenderSettings::ambientIntensity;
    const Color a = RenderSettings::ambientSkyColor;
    out.push_back(Vec4("_AmbientColor", a.r * ambient, a.g * ambient, a.b * ambient, 1));
    if (Light* sun = DeviceDrawer::Sun(); sun != nullptr) {
        // The light shines along its forward axis, while the shader value points towards the
        // light, hence the sign change.
        const Vector3 toLight = sun->GetTransform().Forward() * -1.0f;
        out.push_back(Vec4("_LightDirection", toLight.x, toLight.y, toLight.z, 1));
        const Color c = sun->color;
        out.push_back(
            Vec4("_LightColor", c.r * sun->intensity, c.g * sun->intensity, c.b * sun->intensity, 1));
    } else {
        // With no sun the w components are 0 as well, where a sun sets them to 1, so the two cases
        // can be told apart.
        out.push_back(Vec4("_LightDirection", 0, 0, 0, 0));
        out.push_back(Vec4("_LightColor", 0, 0, 0, 0));
    }
    // No point or spot lights and no shadow unless the renderer's draw adds them.
    out.push_back(Float("_LightCount", 0));
    out.push_back(Vec4("_ShadowParams", 0, 0, 0, 0));
    out.push_back(Vec4("_FogColor", RenderSettings::fogColor));
    // Fog that is off is sent as mode 0; the density and distances are sent either way.
    out.push_back(Vec4("_FogParams", RenderSettings::fog ? static_cast<float>(RenderSettings::fogMode) : 0.0f,
                       RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                       RenderSettings::fogEndDistance));
}

// Builds the values for a draw in layers, where a later one overrides an earlier: built-in
// defaults, shader globals, the material, then the renderer's property block. A _Cutoff of 0.3 in
// the material thus replaces the default 0.5, and one in the block replaces both. Material and
// block may be null.
ShaderProperties Values(const Material* material, const ShaderProperties* block) {
    ShaderProperties values;
    values.SetColor("_Color", Color::White());
    values.SetFloat("_Cutoff", 0.5f);
    values.SetVector("_RendererColor", {1, 1, 1, 1});
    values.Overlay(Shader::Globals());
    if (material != nullptr) {
        values.Overlay(material->Properties());
    }
    if (block != nullptr) {
        values.Overlay(*block);
    }
    return values;
}

void Submit(DeviceDraw& draw) {
    RenderDevice::Current().Draw(draw);
}

} // namespace

DeviceUniform DeviceDrawer::MatrixUniform(std::string name, const Matrix4x4& m) {
    return Mat4(std::move(name), m);
}

// The light named in the settings counts only while it is active, enabled and directional;
// otherwise the first directional light takes over. The result can still be null, which
// SceneValues handles.
Light* DeviceDrawer::Sun() {
    Light* sun = RenderSettings::sun.Get();
    if (sun == nullptr || !sun->IsActiveAndEnabled() || sun->type != LightType::Directional) {
        sun = Light::FirstDirectional();
    }
    return sun;
}

// Adds the bone matrices of a skinned renderer and returns true. For other renderers, or when
// bones, bind poses or weights are empty, it returns false and changes neither output. On success
// objectToWorld becomes identity, so call this before building uniforms from that matrix.
bool DeviceDrawer::Skin(const Renderer& renderer, const Mesh& mesh, Matrix4x4& objectToWorld,
                        std::vector<DeviceUniform>& uniforms) {
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    if (skinned == nullptr || skinned->bones.empty() || mesh.bindposes.empty() || mesh.boneWeights.empty()) {
        return false;
    }
    U bones{"_Bones", U::Type::Mat4, kMaxBones, {}};
    bones.values.reserve(static_cast<size_t>(kMaxBones) * 16);
    for (int i = 0; i < kMaxBones; ++i) {
        // The array is always filled to 48 matrices (768 floats). A slot without a bone or bind
        // pose keeps the renderer's own matrix, so vertices weighted to it move rigidly with the
        // object.
        Matrix4x4 m = objectToWorld;
        const auto at = static_cast<size_t>(i);
        if (at < skinned->bones.size() && at < mesh.bindposes.size() && skinned->bones[at]) {
            // The bind pose takes a vertex from mesh space to bone space, then the bone takes it
            // to world space.
            m = skinned->bones[at]->LocalToWorldMatrix() * mesh.bindposes[at];
        }
        const U one = Mat4({}, m);
        bones.values.insert(bones.values.end(), one.values.begin(), one.values.end());
    }
    uniforms.push_back(std::move(bones));
    // The bone matrices already end in world space; keeping the object's matrix would apply its
    // transform twice.
    objectToWorld = Matrix4x4::Identity();
    return true;
}

// Makes the view's target current, limited to its viewport and with the separate depth texture if
// there is one. Callers take 0 as failure and skip the draw. The target must be set, as it is not
// checked for null.
std::uint32_t DeviceDrawer::View::Bind() const {
    return target->BindTarget(viewport.x, viewport.y, viewport.width, viewport.height, depth);
}

bool DeviceDrawer::Active() {
    return RenderDevice::Current().Draws();
}

DeviceDrawer::View DeviceDrawer::ViewOf(const Camera& camera, RenderTexture& target) {
    View v;
    v.target = &target;
    const Rect px = camera.PixelRect();
    const auto x0 = static_cast<int>(std::lround(px.x));
    const auto y0 = static_cast<int>(std::lround(px.y));
    // Rounds both edges and subtracts, rather than rounding the width, so that neighbouring
    // viewports meet without gap or overlap. Two halves of a 101-pixel screen, each 50.5 wide,
    // become 0 to 51 and 51 to 101, widths 51 and 50; rounding the widths would give 51 twice.
    v.viewport = {x0, y0, static_cast<int>(std::lround(px.x + px.width)) - x0,
                  static_cast<int>(std::lround(px.y + px.height)) - y0};
    v.view = camera.WorldToCameraMatrix();
    v.projection = camera.ProjectionMatrix();
    v.position = camera.GetTransform().Position();
    v.nearPlane = camera.nearClipPlane;
    v.farPlane = camera.farClipPlane;
    // The camera's separate depth buffer goes only with its own colour target, or with the back
    // buffer when it has none. A view onto another texture leaves depth at its default.
    if (&target == (camera.ColorTarget() != nullptr ? camera.ColorTarget() : &Graphics::BackBuffer())) {
        v.depth = SeparateDepth(camera);
    }
    return v;
}

// The depth texture to bind beside the colour target, or null when none is needed: the camera has
// no depth target, it is the same texture as the colour one, or it carries no depth.
RenderTexture* DeviceDrawer::SeparateDepth(const Camera& camera) {
    RenderTexture* depth = camera.DepthTarget();
    return depth != camera.ColorTarget() && depth != nullptr && depth->Depth() > 0 ? depth : nullptr;
}

// Prepares the view's viewport according to the clear flags, then paints the sky over it if there
// is one. It has to run before the scene is drawn, because the sky ignores depth and would cover
// what is already there.
void DeviceDrawer::Clear(const Camera& camera, const View& view) {
    if (!Active() || view.Bind() == 0) {
        return;
    }
    RenderDevice& device = RenderDevice::Current();
    const Material* sky = nullptr;
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        const Skybox* own = camera.GetGameObject().GetComponent<Skybox>();
        // An enabled Skybox component with a material on the camera's own object wins over the
        // scene-wide sky. Both may be absent, which leaves sky null.
        sky = own != nullptr && own->IsEnabled() && own->material ? own->material.Get()
                                                                  : RenderSettings::skybox.Get();
    }
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        // Skybox mode fills with the background colour first, so that colour remains when no sky
        // material is found.
        device.Clear(camera.backgroundColor, true, true, view.viewport);
        break;
    case CameraClearFlags::Depth:
        // No colour is passed, so the picture already in the target stays.
        device.Clear(std::nullopt, true, true, view.viewport);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    if (sky == nullptr) {
        return;
    }
    DeviceDraw draw;
    draw.mesh = DeviceResources::Quad();
    const Shader* shader = sky->GetShader();
    // A sky shader with its own program for pass 0 is used as it is; otherwise the built-in sky is
    // drawn, fed by the fallback colours below.
    draw.program = shader != nullptr && shader->Program(0) != nullptr
                       ? DeviceResources::ProgramOf(shader, 0, Defines(sky, shader))
                       : DeviceResources::Builtin("Blit.vert", "Skybox.frag");
    ShaderProperties values = Values(sky, nullptr);
    if (!values.Has("_SkyTint")) {
        // Without _SkyTint the material's _Tint is used if its alpha is above 0, else the camera's
        // background colour.
        values.SetColor("_SkyTint",
                        sky->GetColor("_Tint").a > 0 ? sky->GetColor("_Tint") : camera.backgroundColor);
    }
    if (!values.Has("_GroundColor")) {
        values.SetColor("_GroundColor", {0.37f, 0.35f, 0.34f, 1});
    }
    Uniforms(values, draw.uniforms, draw.samplers);
    // The sky's camera at the origin: only the direction counts.
    Matrix4x4 rotationOnly = view.view;
    for (int r = 0; r < 3; ++r) {
        rotationOnly.m[static_cast<size_t>(r)][3] = 0;
    }
    draw.uniforms.push_back(Mat4("_InverseViewProjection", (view.projection * rotationOnly).Inverse()));
    draw.state.cull = DeviceCull::Off;
    // Leaving depth unwritten keeps the cleared depth, so geometry drawn later passes its depth
    // test against the sky.
    draw.state.depthWrite = false;
    draw.state.depthTest = DeviceCompare::Always;
    Submit(draw);
}

// Collects the keywords to compile a program with, from the material and the global set. The
// result depends only on which keywords are on, not on the order they were enabled in.
std::vector<std::string> DeviceDrawer::Defines(const Material* material, const Shader* shader) {
    // An ordered set removes duplicates between the two sources and sorts the names.
    std::set<std::string> on;
    if (material != nullptr) {
        for (const std::string& k : material->ShaderKeywords()) {
            on.insert(k);
        }
    }
    for (const std::string& k : Shader::GlobalKeywords()) {
        on.insert(k);
    }
    std::vector<std::string> out;
    for (const std::string& k : on) {
        // A null shader or one that declares no keywords accepts them all; otherwise undeclared
        // keywords are dropped.
        const bool declared = shader == nullptr || shader->keywords.empty() ||
                              std::ranges::find(shader->keywords, k) != shader->keywords.end();
        if (declared && Identifier(k)) {
            out.push_back(k);
        }
    }
    const int queue = QueueOf(material);
    if (queue >= kAlphaTestQueue && queue <= kLastOpaqueQueue) {
        // CUTOUT follows from the queue alone and is added after the filter, so a shader need not
        // declare it.
        out.emplace_back("CUTOUT");
    }
    return out;
}

// Derives the fixed state in layers, later ones winning: the material's queue, the shader pass's
// own settings, then the material's state properties. For example, a queue of 3000 turns on alpha
// blending and stops depth writes, but a _ZWrite of 1 in the material turns the writes back on.
DeviceState DeviceDrawer::StateOf(const Material* material, const Shader* shader, int pass) {
    DeviceState s;
    if (QueueOf(material) > kLastOpaqueQueue) {
        s.blend = DeviceBlend::Alpha;
        s.depthWrite = false;
    }
    // A negative pass, such as the command default of -1, reads the settings of pass 0.
    if (const Shader::PassProgram* p = shader != nullptr ? shader->Program(std::max(pass, 0)) : nullptr) {
        if (p->blend == "off") {
            s.blend = DeviceBlend::Off;
        } else if (p->blend == "alpha") {
            s.blend = DeviceBlend::Alpha;
        } else if (p->blend == "additive") {
            s.blend = DeviceBlend::Additive;
        } else if (p->blend == "premultiplied") {
            s.blend = DeviceBlend::Premultiplied;
        }
        // Names other than "off" and "front" keep the default culling; likewise a negative zwrite
        // below means the pass does not set it.
        s.cull = p->cull == "off" ? DeviceCull::Off : p->cull == "front" ? DeviceCull::Front : s.cull;
        if (p->zwrite >= 0) {
            s.depthWrite = p->zwrite != 0;
        }
        s.depthTest = CompareNamed(p->ztest, s.depthTest);
    }
    if (material != nullptr) {
        const ShaderProperties& v = material->Properties();
        if (v.Has("_Cull")) {
            const int c = material->GetInt("_Cull");
            s.cull = c == 0 ? DeviceCull::Off : c == 1 ? DeviceCull::Front : DeviceCull::Back;
        }
        if (v.Has("_ZWrite")) {
            s.depthWrite = material->GetInt("_ZWrite") != 0;
        }
        if (v.Has("_ZTest")) {
            // The number is cast directly to the enumerator, so it is first held to 1..8; a 12
            // becomes 8.
            s.depthTest = static_cast<DeviceCompare>(std::clamp(material->GetInt("_ZTest"), 1, 8));
        }
        // Either property switches the stencil on. With only _Stencil set to 3, the reference is
        // 3, the comparison falls back to 8, and both masks default to 255, which covers eight
        // bits.
        if (v.Has("_StencilComp") || v.Has("_Stencil")) {
            const int comp = v.Has("_StencilComp") ? material->GetInt("_StencilComp") : 8;
            s.stencil = true;
            s.stencilCompare = static_cast<DeviceCompare>(std::clamp(comp == 0 ? 8 : comp, 1, 8));
            s.stencilRef = material->GetInt("_Stencil");
            s.stencilPass = static_cast<DeviceStencilOp>(std::clamp(material->GetInt("_StencilOp"), 0, 5));
            s.stencilReadMask = v.Has("_StencilReadMask") ? material->GetInt("_StencilReadMask") : 255;
            s.stencilWriteMask = v.Has("_StencilWriteMask") ? material->GetInt("_StencilWriteMask") : 255;
        }
        if (v.Has("_ColorMask")) {
            s.colorMask = std::clamp(material->GetInt("_ColorMask"), 0, 15);
        }
    }
    // Swaps front and back last, so the inversion also applies to culling chosen by the pass or
    // material. Two-sided drawing stays two-sided.
    if (Graphics::invertCulling && s.cull != DeviceCull::Off) {
        s.cull = s.cull == DeviceCull::Back ? DeviceCull::Front : DeviceCull::Back;
    }
    return s;
}

// Appends the values as named uniforms and samplers without clearing the lists, so callers can add
// their own before or after. Empty arrays are skipped, and _MainTex is supplied even if no value
// names it.
void DeviceDrawer::Uniforms(const ShaderProperties& values, std::vector<DeviceUniform>& uniforms,
                            std::vector<DeviceSampler>& samplers) {
    for (const auto& [id, v] : values.Floats()) {
        uniforms.push_back(Float(PropertyId::NameOf(id), v));
    }
    for (const auto& [id, c] : values.Colors()) {
        uniforms.push_back(Vec4(PropertyId::NameOf(id), c));
    }
    for (const auto& [id, v] : values.Vectors()) {
        uniforms.push_back(Vec4(PropertyId::NameOf(id), v[0], v[1], v[2], v[3]));
    }
    for (const auto& [id, m] : values.Matrices()) {
        uniforms.push_back(Mat4(PropertyId::NameOf(id), m));
    }
    for (const auto& [id, a] : values.FloatArrays()) {
        if (!a.empty()) {
            uniforms.push_back({PropertyId::NameOf(id), U::Type::Float, static_cast<int>(a.size()), a});
        }
    }
    for (const auto& [id, a] : values.VectorArrays()) {
        U u{PropertyId::NameOf(id), U::Type::Vec4, static_cast<int>(a.size()), {}};
        for (const Vector4& v : a) {
            u.values.insert(u.values.end(), v.begin(), v.end());
        }
        if (!a.empty()) {
            uniforms.push_back(std::move(u));
        }
    }
    for (const auto& [id, a] : values.MatrixArrays()) {
        U u{PropertyId::NameOf(id), U::Type::Mat4, static_cast<int>(a.size()), {}};
        for (const Matrix4x4& m : a) {
            const U one = Mat4({}, m);
            u.values.insert(u.values.end(), one.values.begin(), one.values.end());
        }
        if (!a.empty()) {
            uniforms.push_back(std::move(u));
        }
    }
    bool mainSet = false;
    for (const auto& [id, slot] : values.Textures()) {
        const std::string& name = PropertyId::NameOf(id);
        mainSet = mainSet || name == "_MainTex";
        const Texture* t = slot.texture.Get();
        samplers.push_back({name, DeviceResources::TextureOf(t)});
        // Scale goes in x and y, offset in z and w.
        uniforms.push_back(Vec4(name + "_ST", slot.scale[0], slot.scale[1], slot.offset[0], slot.offset[1]));
        // The size check avoids dividing by zero. A 256 by 128 texture gives (1/256, 1/128, 256,
        // 128).
        if (t != nullptr && t->Width() > 0 && t->Height() > 0) {
            const auto w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
            uniforms.push_back(Vec4(name + "_TexelSize", 1 / w, 1 / h, w, h));
        }
    }
    if (!mainSet) {
        samplers.push_back({"_MainTex", DeviceResources::TextureOf(nullptr)});
        uniforms.push_back(Vec4("_MainTex_ST", 1, 1, 0, 0));
    }
}

// Draws an index range of an uploaded mesh with pass 0 of the material's shader. Material and
// block may be null. A given state replaces the derived one entirely, so neither the material's
// state properties nor inverted culling affect it.
void DeviceDrawer::DrawGeometry(const View& view, RenderDevice::Handle mesh, int firstIndex, int indexCount,
                                const Matrix4x4& objectToWorld, const Material* material,
                                const ShaderProperties* block, const DeviceState* state,
                                std::string_view family) {
    // Binding comes last in the test, so a draw with no mesh leaves the current target alone.
    if (!Active() || mesh == 0 || view.Bind() == 0) {
        return;
    }
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    DeviceDraw draw;
    draw.mesh = mesh;
    draw.firstIndex = firstIndex;
    draw.indexCount = indexCount;
    draw.program = DeviceResources::ProgramOf(shader, 0, Defines(material, shader), family);
    Uniforms(Values(material, block), draw.uniforms, draw.samplers);
    SceneValues(view, objectToWorld, draw.uniforms);
    draw.state = state != nullptr ? *state : StateOf(material, shader, 0);
    Submit(draw);
}

// Draws one submesh of a renderer, from geometry built for it or from its mesh. A given shader
// replaces the material's, while property values, keywords and queue still come from the material.
// Skinning, lightmap, nearby lights and shadows are added here and not in DrawGeometry.
void DeviceDrawer::DrawRenderer(const View& view, const Renderer& renderer, const Material& material,
                                int subMesh, const Shader* shader, int pass) {
    if (!Active()) {
        return;
    }
    // Particles, lines and trails build their triangles in world space for each camera.
    const RenderGeometry* built = renderer.DrawnGeometry();
    const Mesh* mesh = built != nullptr ? &built->DeviceMesh() : renderer.DrawnMesh();
    if (mesh == nullptr) {
        return;
    }
    const RenderDevice::Handle handle = DeviceResources::MeshOf(*mesh);
    const DeviceResources::Range range = DeviceResources::SubMeshRange(*mesh, subMesh);
    if (handle == 0 || range.count == 0 || view.Bind() == 0) {
        return;
    }
    if (shader == nullptr) {
        shader = material.GetShader();
    }
    std::vector<std::string> defines = Defines(&material, shader);
    Matrix4x4 objectToWorld =
        built != nullptr ? Matrix4x4::Identity() : renderer.GetTransform().LocalToWorldMatrix();
    DeviceDraw draw;
    // Runs before the program is chosen and before SceneValues, because it adds a define and may
    // reset objectToWorld.
    if (Skin(renderer, *mesh, objectToWorld, draw.uniforms)) {
        defines.emplace_back("SKINNED");
    }
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    ShaderProperties values = Values(&material, &block);
    const int lightmap = renderer.lightmapIndex;
    // The lightmap is used only if the index lies within the list and that entry has a colour
    // texture. An index of -1, or one equal to the list's size, leaves these three values
    // untouched.
    if (lightmap >= 0 && static_cast<size_t>(lightmap) < LightmapSettings::lightmaps.size() &&
        LightmapSettings::lightmaps[static_cast<size_t>(lightmap)].lightmapColor) {
        values.SetTexture("_Lightmap",
                          LightmapSettings::lightmaps[static_cast<size_t>(lightmap)].lightmapColor.Get());
        values.SetFloat("_UseLightmap", 1);
        values.SetVector("_LightmapST", renderer.lightmapScaleOffset);
    }
    draw.mesh = handle;
    draw.firstIndex = range.first;
    draw.indexCount = range.count;
    draw.program =
        DeviceResources::ProgramOf(shader, pass, defines, built != nullptr ? "Particle" : "Standard");
    Uniforms(values, draw.uniforms, draw.samplers);
    SceneValues(view, objectToWorld, draw.uniforms);
    // Built geometry gets the sun, ambient and fog but no per-object lights or shadows. The
    // additions come after SceneValues, which has put in the zero defaults for both.
    if (built == nullptr) {
        ObjectLights::Uniforms(renderer, draw.uniforms);
        if (view.shadows != nullptr) {
            view.shadows->Uniforms(renderer, draw.uniforms, draw.samplers);
        }
    }
    draw.state = StateOf(&material, shader, pass);
    if (built != nullptr) {
        // Quads and strips are seen from both sides.
        draw.state.cull = DeviceCull::Off;
    }
    Submit(draw);
}

// Issues one draw per submesh, all with the same material; triangles has one entry for each. A
// failed upload needs no test here, as DrawGeometry skips a zero handle.
void DeviceDrawer::DrawMesh(const View& view, const Mesh& mesh, const Matrix4x4& objectToWorld,
                            const Material* material) {
    const RenderDevice::Handle handle = DeviceResources::MeshOf(mesh);
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
        const DeviceResources::Range r = DeviceResources::SubMeshRange(mesh, static_cast<int>(i));
        DrawGeometry(view, handle, r.first, r.count, objectToWorld, material, nullptr, nullptr, "Standard");
    }
}

// Draws a full-target pass that reads the device depth buffer of this texture and writes the
// result to its colour. The view is copied so that the caller's target and separate depth stay as
// they were.
void DeviceDrawer::ResolveDepth(const View& view, RenderTexture& depth) {
    View into = view;
    into.target = &depth;
    into.depth = nullptr;
    if (!Active() || into.Bind() == 0) {
        return;
    }
    DeviceDraw draw;
    draw.mesh = DeviceResources::Quad();
    draw.program = DeviceResources::Builtin("Blit.vert", "ResolveDepth.frag");
    draw.samplers.push_back(
        {"_DepthBuffer", RenderDevice::Current().TargetDepthTexture(depth.DeviceTarget())});
    // Without a program or a readable depth texture the colour is left unchanged.
    if (draw.program == 0 || draw.samplers[0].texture == 0) {
        return;
    }
    draw.uniforms.push_back(Mat4("_InverseProjection", view.projection.Inverse()));
    draw.uniforms.push_back(ProjectionParams(view.nearPlane, view.farPlane));
    draw.state.cull = DeviceCull::Off;
    // The depth buffer being sampled belongs to the target being drawn to, so this pass must not
    // write depth.
    draw.state.depthWrite = false;
    draw.state.depthTest = DeviceCompare::Always;
    Submit(draw);
}

// Draws source over the whole destination and returns whether a program for the requested pass was
// found. False means either that nothing was drawn or that a plain copy was drawn instead.
// Programs are tried in this order: the shader's own, the built-in for its name and pass, one
// known by pass name, then the copy.
bool DeviceDrawer::Blit(const Texture& source, RenderTexture& destination, const Material* material,
                        int pass) {
    if (!Active() || destination.BindTarget() == 0) {
        return false;
    }
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    // No material or no shader means an ordinary copy, which counts as computed.
    const std::string_view name = shader == nullptr ? std::string_view("Copy") : shader->PassName(pass);
    DeviceDraw draw;
    draw.mesh = DeviceResources::Quad();
    bool computed = true;
    std::vector<DeviceUniform> extra;
    if (shader != nullptr && shader->Program(pass) != nullptr) {
        draw.program = DeviceResources::ProgramOf(shader, pass, Defines(material, shader));
    } else if (const BuiltinPasses::Pass* builtin =
                   shader != nullptr ? BuiltinPasses::Find(shader->Name(), pass) : nullptr) {
        std::vector<std::string> defines = Defines(material, shader);
        for (std::string_view d : builtin->defines) {
            if (!d.empty()) {
                defines.emplace_back(d);
            }
        }
        draw.program = DeviceResources::Builtin("Blit.vert", builtin->fragment, defines);
        // Depth passes read the clip planes of the camera rendering (or the main one).
        const Camera* camera = Camera::Current() != nullptr ? Camera::Current() : Camera::Main();
        // With no camera at all the clip planes are 0.3 and 1000, the defaults of Camera.
        extra.push_back(camera != nullptr ? ProjectionParams(camera->nearClipPlane, camera->farClipPlane)
                                          : ProjectionParams(0.3f, 1000));
    } else if (name == "Copy" || name == "CopyFlipY" || name == "ColorTint") {
        // The pass name completes the file name: "CopyFlipY" selects BlitCopyFlipY.frag.
        draw.program = DeviceResources::Builtin("Blit.vert", "Blit" + std::string(name) + ".frag");
    } else if (name == "BlurX" || name == "BlurY") {
        draw.program = DeviceResources::Builtin("Blit.vert", "Blur.frag");
        const bool x = name == "BlurX";
        // The step is one source texel along the blur axis and 0 along the other: BlurX on a
        // source 200 wide gives (0.005, 0).
        extra.push_back({"_BlurStep",
                         U::Type::Vec2,
                         1,
                         {x ? 1.0f / static_cast<float>(source.Width()) : 0.0f,
                          x ? 0.0f : 1.0f / static_cast<float>(source.Height())}});
        if (material == nullptr || !material->Properties().Has("_BlurWeight")) {
            extra.push_back(Vec4("_BlurWeight", 1, 0, 0, 0));
        }
    } else {
        draw.program = DeviceResources::Builtin("Blit.vert", "BlitCopy.frag");
        computed = false;
    }
    ShaderProperties values = Values(material, nullptr);
    // Set after the material's values are layered in, so the source replaces any _MainTex of the
    // material, along with its scale and offset. The const_cast is there because the property
    // takes a non-const pointer.
    values.SetTexture("_MainTex", const_cast<Texture*>(&source));
    values.SetTextureScale("_MainTex", {1, 1});
    values.SetTextureOffset("_MainTex", {0, 0});
    Uniforms(values, draw.uniforms, draw.samplers);
    draw.uniforms.insert(draw.uniforms.end(), extra.begin(), extra.end());
    // Blits sample with the edge clamped.
    for (const DeviceSampler& s : draw.samplers) {
        if (s.name == "_MainTex") {
            // Filtering follows the source's own mode, with Point turning it off; the material's
            // other textures keep their sampling.
            RenderDevice::Current().SetSampling(s.texture, {source.filterMode != FilterMode::Point, false});
        }
    }
    draw.state.cull = DeviceCull::Off;
    draw.state.depthWrite = false;
    draw.state.depthTest = DeviceCompare::Always;
    // Only a shader with its own program brings its blending, stencil and colour mask to the blit.
    // Depth and culling are forced again afterwards, since StateOf may have changed them and the
    // quad must cover the target regardless.
    if (shader != nullptr && shader->Program(pass) != nullptr) {
        draw.state = StateOf(material, shader, pass);
        draw.state.depthTest = DeviceCompare::Always;
        draw.state.depthWrite = false;
        draw.state.cull = DeviceCull::Off;
    }
    Submit(draw);
    return computed;
}

} // namespace Engine
