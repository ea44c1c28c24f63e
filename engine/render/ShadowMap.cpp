/*
 * Renders the depth of shadow casters as seen from the sun into a temporary texture, then hands
 * that map, its matrix and its settings to the draws of receivers. Render has to come before
 * Uniforms: it sets the map as soon as the casters are drawn, and while the map is null Uniforms
 * adds nothing. The destructor gives back the one texture held, so an object serves a single
 * Render and should be gone before the pool's end-of-frame check.
 */
#include "engine/render/ShadowMap.h"

#include "engine/assets/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DeviceDrawer.h"
#include "engine/render/DeviceResources.h"
#include "engine/render/Light.h"
#include "engine/render/ProjectionPass.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Engine {

namespace {

// Boxes that merely touch count as overlapping.
bool Overlaps(const Bounds& a, const Bounds& b) {
    const Vector3 alo = a.Min(), ahi = a.Max(), blo = b.Min(), bhi = b.Max();
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
           blo.z <= ahi.z;
}

std::array<Vector3, 8> Corners(const Bounds& b) {
    const Vector3 lo = b.Min(), hi = b.Max();
    std::array<Vector3, 8> out;
    for (size_t i = 0; i < 8; ++i) {
        out[i] = {(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z};
    }
    return out;
}

} // namespace

ShadowMap::~ShadowMap() {
    if (map != nullptr) {
        RenderTexturePool::Release(map);
    }
}

// A sun with shadows off or with no strength counts as no caster at all.
Light* ShadowMap::Caster() {
    Light* sun = DeviceDrawer::Sun();
    return sun != nullptr && sun->shadows != LightShadows::None && sun->shadowStrength > 0 ? sun : nullptr;
}

void ShadowMap::Render(const Camera& camera, std::span<Renderer* const> drawn) {
    Light* sun = Caster();
    // The map is skipped when no drawn mesh would receive it. Renderers with geometry built per
    // camera count neither as receivers here nor as casters below.
    if (QualitySettings::shadows == ShadowQuality::Disable || sun == nullptr || !DeviceDrawer::Active() ||
        std::ranges::none_of(drawn, [](const Renderer* r) {
            return r->receiveShadows && r->DrawnGeometry() == nullptr && r->DrawnMesh() != nullptr;
        })) {
        return;
    }
    const float reach = std::max(QualitySettings::shadowDistance, 0.0f);
    // The size is twice the reach, so a shadow distance of 50 gives a box 100 wide, centred on the
    // camera.
    const Bounds near{camera.GetTransform().Position(), Vector3::One() * (2 * reach)};
    std::vector<const Renderer*> casters;
    Bounds fit;
    // Goes through all renderers and not just the drawn ones, since an object outside the view can
    // still throw a shadow into it.
    for (const Renderer* r : Renderer::All()) {
        // The mask keeps the shift below within 0 to 31.
        const int layer = r->GetGameObject().Layer() & 31;
        if (!r->IsActiveAndEnabled() || r->shadowCastingMode == ShadowCastingMode::Off ||
            r->DrawnGeometry() != nullptr || r->DrawnMesh() == nullptr ||
            (sun->cullingMask & (1 << layer)) == 0) {
            continue;
        }
        const Bounds b = r->WorldBounds();
        if (!Overlaps(b, near)) {
            continue;
        }
        // The first caster replaces the default box, which would otherwise pull the fit towards
        // the origin.
        if (casters.empty()) {
            fit = b;
        } else {
            fit.Encapsulate(b.Min());
            fit.Encapsulate(b.Max());
        }
        casters.push_back(r);
    }
    if (casters.empty()) {
        return;
    }
    // The light looks along its forward from the middle of what casts; camera space looks along -Z.
    const Matrix4x4 view =
        Matrix4x4::Scale({1, 1, -1}) *
        Matrix4x4::TRS(fit.center, sun->GetTransform().Rotation(), Vector3::One()).Inverse();
    constexpr float kInf = std::numeric_limits<float>::max();
    Vector3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    for (const Vector3& c : Corners(fit)) {
        const Vector3 p = view.MultiplyPoint3x4(c);
        // View space looks along -Z, so the sign is turned to get distance along the light: a
        // corner 3 units ahead of the centre has p.z = -3 and counts as 3. Corners behind the
        // centre give negative distances.
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, -p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, -p.z)};
    }
    // Keeps the outermost casters off the near and far planes: a depth of 10 gives a margin of
    // 0.11 at each end.
    const float margin = 0.01f + (hi.z - lo.z) * 0.01f;
    // The minimum extent of 0.001 keeps the projection from dividing by zero when the casters are
    // flat and seen edge-on.
    const Matrix4x4 projection = Matrix4x4::Ortho(lo.x, std::max(hi.x, lo.x + 1e-3f), lo.y,
                                                  std::max(hi.y, lo.y + 1e-3f), lo.z - margin, hi.z + margin);
    RenderTexture* target = RenderTexturePool::Get(kSize, kSize, 24, RenderTextureFormat::ARGB32,
                                                   RenderTextureReadWrite::Linear, 1);
    // BindTarget also gives 0 when there is no device target; the texture then goes back to the
    // pool and the map stays null.
    if (target == nullptr || target->BindTarget(0, 0, kSize, kSize) == 0) {
        if (target != nullptr) {
            RenderTexturePool::Release(target);
        }
        return;
    }
    RenderDevice& device = RenderDevice::Current();
    // Cleared to the farthest depth: nothing casts there.
    device.Clear(Color::White(), true, true, {0, 0, kSize, kSize});
    const Matrix4x4 viewProjection = projection * view;
    ProjectionPass::DrawCasters(casters, viewProjection, "ShadowDepth.frag");
    // Neither filtered nor repeated, so a lookup gets one stored texel and not a blend of
    // neighbouring depths.
    device.SetSampling(device.TargetTexture(target->DeviceTarget()), {false, false});
    map = target;
    // Moves clip coordinates from -1..1 to 0..1 for the lookup: each is halved, then shifted by
    // 0.5, so -1 becomes 0 and 1 stays 1.
    worldToShadow =
        Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f}) * viewProjection;
    strength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    const float depthRange = hi.z - lo.z + 2 * margin;
    // The light's bias is in world units and is divided by the depth range to match the map's 0..1
    // depth. With a range of 10.22, a bias of 0.05 becomes about 0.0049, plus the constant 1/4096,
    // which remains even for a bias of zero.
    bias = std::max(sun->shadowBias, 0.0f) / depthRange + 1.0f / 4096;
}

void ShadowMap::Uniforms(const Renderer& receiver, std::vector<DeviceUniform>& uniforms,
                         std::vector<DeviceSampler>& samplers) const {
    if (map == nullptr || !receiver.receiveShadows) {
        return;
    }
    // Strength travels in x and bias in y; the last two components are unused.
    uniforms.push_back({"_ShadowParams", DeviceUniform::Type::Vec4, 1, {strength, bias, 0, 0}});
    uniforms.push_back(DeviceDrawer::MatrixUniform("_ShadowMatrix", worldToShadow));
    samplers.push_back({"_ShadowMap", DeviceResources::TextureOf(map)});
}

} // namespace Engine
