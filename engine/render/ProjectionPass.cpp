/*
 * Keeps the list of active projection passes and gives them the drawing steps they share. Covers
 * tells whether a renderer's bounds reach into a projector's volume, Silhouette draws casters into
 * a pooled texture from the projector's view, and DrawOnto blends a projected texture over a
 * receiver already seen by a camera. Two matrices are at work: the camera's places the receiver on
 * screen, while the projector's worldToClip places the texture on it. Meshes without a device copy
 * are skipped.
 */
#include "engine/render/ProjectionPass.h"

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/render/DeviceResources.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {

// A function-local static, so the list exists by the first use, whatever order other static
// objects are set up in.
std::vector<Ref<ProjectionPass>>& Passes() {
    static std::vector<Ref<ProjectionPass>> passes;
    return passes;
}

} // namespace

// Passes leave the list here and not at the moment they are disabled: entries that are empty or
// inactive are dropped before the rest are returned, in the order they were enabled.
std::vector<ProjectionPass*> ProjectionPass::Enabled() {
    std::erase_if(Passes(), [](const Ref<ProjectionPass>& p) { return !p || !p->IsActiveAndEnabled(); });
    std::vector<ProjectionPass*> out;
    for (const Ref<ProjectionPass>& p : Passes()) {
        out.push_back(p.Get());
    }
    return out;
}

void ProjectionPass::OnEnable() {
    // A pass switched off and on again between two calls to Enabled is still in the list, so
    // without this search it would be entered twice and returned twice.
    if (std::ranges::find(Passes(), Ref<ProjectionPass>(this)) == Passes().end()) {
        Passes().emplace_back(this);
    }
}

bool ProjectionPass::Covers(const Matrix4x4& worldToClip, const Renderer& renderer) {
    // Only plain meshes take part. Renderers that supply built geometry, as particle renderers do,
    // are left out even if they lie inside the volume.
    if (renderer.DrawnGeometry() != nullptr || renderer.DrawnMesh() == nullptr) {
        return false;
    }
    const Bounds b = renderer.WorldBounds();
    const Vector3 lo = b.Min(), hi = b.Max();
    std::array<Vector4, 8> clip;
    for (size_t i = 0; i < 8; ++i) {
        // The three bits of `i` choose low or high for each axis, which gives all eight corners: 5
        // is binary 101, so it takes high x, low y and high z.
        const Vector3 c{(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z};
        clip[i] = worldToClip * Vector4{c.x, c.y, c.z, 1};
    }
    // Outside when every corner lies beyond the same clip plane.
    for (size_t axis = 0; axis < 3; ++axis) {
        for (const float side : {1.0f, -1.0f}) {
            // Compares with w instead of dividing by it. A corner at x = 3, w = 2 is beyond the
            // right plane, but the box is rejected only if all eight are. A box outside near a
            // corner of the volume, with no single plane separating it, still counts as covered.
            if (std::ranges::all_of(clip, [&](const Vector4& p) { return side * p[axis] > p[3]; })) {
                return false;
            }
        }
    }
    return true;
}

void ProjectionPass::DrawOnto(const DeviceDrawer::View& view, const Renderer& renderer,
                              const Material* material, const Texture* texture, const Matrix4x4& worldToClip,
                              Vector3 towards) {
    const Mesh* mesh = renderer.DrawnMesh();
    if (mesh == nullptr || view.Bind() == 0) {
        return;
    }
    DeviceDraw draw;
    draw.mesh = DeviceResources::MeshOf(*mesh);
    if (draw.mesh == 0) {
        return;
    }
    // Handed to Skin along with the uniforms, so it is uploaded only after that call.
    Matrix4x4 objectToWorld = renderer.GetTransform().LocalToWorldMatrix();
    std::vector<std::string> defines;
    if (DeviceDrawer::Skin(renderer, *mesh, objectToWorld, draw.uniforms)) {
        defines.emplace_back("SKINNED");
    }
    draw.program = DeviceResources::Builtin("Standard.vert", "Projector.frag", defines);
    ShaderProperties values;
    // Values are laid down from weakest to strongest: these defaults, then the material's
    // properties, then the texture argument. The material can thus override the white colour and
    // the zero falloff.
    values.SetColor("_Color", Color::White());
    values.SetFloat("_Falloff", 0);
    if (material != nullptr) {
        values.Overlay(material->Properties());
    }
    if (texture != nullptr) {
        // The given texture replaces the material's, and its scale and offset are reset so that
        // the material's tiling does not distort the projected image.
        values.SetTexture("_MainTex", const_cast<Texture*>(texture));
        values.SetTextureScale("_MainTex", {1, 1});
        values.SetTextureOffset("_MainTex", {0, 0});
    }
    DeviceDrawer::Uniforms(values, draw.uniforms, draw.samplers);
    const Matrix4x4 vp = view.projection * view.view;
    draw.uniforms.push_back(DeviceDrawer::MatrixUniform("_MatrixVP", vp));
    draw.uniforms.push_back(DeviceDrawer::MatrixUniform("_ObjectToWorld", objectToWorld));
    draw.uniforms.push_back(DeviceDrawer::MatrixUniform("_ProjectorMatrix", worldToClip));
    draw.uniforms.push_back(
        {"_ProjectorDirection", DeviceUniform::Type::Vec4, 1, {towards.x, towards.y, towards.z, 0}});
    // The receiver has already been drawn at the same depth, so the test must accept equal values.
    // Depth is not written, as this only lays colour over an existing surface.
    draw.state.blend = DeviceBlend::Alpha;
    draw.state.depthWrite = false;
    draw.state.depthTest = DeviceCompare::LessEqual;
    draw.state.cull = DeviceCull::Off;
    RenderDevice::Current().Draw(draw);
}

// Draws into whatever target is bound, so the caller must bind and clear it first. The casters'
// materials are not used: `fragment` alone decides the output. The pointers in `casters` must not
// be null.
void ProjectionPass::DrawCasters(std::span<const Renderer* const> casters, const Matrix4x4& worldToClip,
                                 std::string_view fragment) {
    RenderDevice& device = RenderDevice::Current();
    for (const Renderer* r : casters) {
        const Mesh* mesh = r->DrawnMesh();
        DeviceDraw draw;
        draw.mesh = mesh != nullptr ? DeviceResources::MeshOf(*mesh) : 0;
        if (draw.mesh == 0) {
            // One caster without a usable mesh is passed over, and the others are still drawn.
            continue;
        }
        Matrix4x4 objectToWorld = r->GetTransform().LocalToWorldMatrix();
        std::vector<std::string> defines;
        if (DeviceDrawer::Skin(*r, *mesh, objectToWorld, draw.uniforms)) {
            defines.emplace_back("SKINNED");
        }
        draw.program = DeviceResources::Builtin("Standard.vert", fragment, defines);
        draw.uniforms.push_back(DeviceDrawer::MatrixUniform("_MatrixVP", worldToClip));
        draw.uniforms.push_back(DeviceDrawer::MatrixUniform("_ObjectToWorld", objectToWorld));
        draw.state.cull = DeviceCull::Off;
        device.Draw(draw);
    }
}

RenderTexture* ProjectionPass::Silhouette(std::span<const Renderer* const> casters,
                                          const Matrix4x4& worldToClip, int side) {
    RenderTexture* target = RenderTexturePool::Get(side, side, 24, RenderTextureFormat::ARGB32,
                                                   RenderTextureReadWrite::Linear, 1);
    // Null means that no silhouette could be made. A target that was obtained but cannot be bound
    // goes back to the pool first, or it would stay taken.
    if (target == nullptr || target->BindTarget(0, 0, side, side) == 0) {
        if (target != nullptr) {
            RenderTexturePool::Release(target);
        }
        return nullptr;
    }
    RenderDevice& device = RenderDevice::Current();
    // Cleared to transparent black after binding, because a pooled texture may hold an earlier
    // image. What no caster covers then keeps an alpha of zero.
    device.Clear(Color{0, 0, 0, 0}, true, true, {0, 0, side, side});
    DrawCasters(casters, worldToClip, "Silhouette.frag");
    device.SetSampling(device.TargetTexture(target->DeviceTarget()), {true, false});
    // The texture is still taken from the pool at this point, so giving it back is left to the
    // caller.
    return target;
}

} // namespace Engine
