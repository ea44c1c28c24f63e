/*
 * Draws a target's shadow in two stages: its renderers are drawn as a silhouette seen along the
 * light, and that picture is projected onto the receiving renderers. WorldToClip builds the one
 * matrix that both stages share, which is what makes the shadow line up with its caster. Receivers
 * are gathered before the silhouette is made, so a frame with nothing to darken costs no texture.
 * The texture is borrowed from a pool for the length of one call, while the shading material is
 * kept.
 */
#include "kits/shadow/LightProjector.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderStateFields.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Renderer.h"
#include "kits/shadow/MeshShadowReceiver.h"

#include <algorithm>

namespace Kits {

namespace {

// The renderers that are enabled and have a mesh to draw. They serve both as the silhouette and,
// when no target bounds are set, as the source of the bounds.
std::vector<const Engine::Renderer*> Casters(const Engine::Transform& target) {
    std::vector<const Engine::Renderer*> out;
    for (Engine::Renderer* r : target.GetGameObject().GetComponentsInChildren<Engine::Renderer>()) {
        if (r->IsEnabled() && r->DrawnMesh() != nullptr) {
            out.push_back(r);
        }
    }
    return out;
}

} // namespace

bool LightProjector::WorldToClip(Engine::Matrix4x4& out) const {
    using Engine::Vector3;
    const Engine::Transform* t = target.Get();
    const Engine::Light* light = directionalLight.Get();
    if (t == nullptr || light == nullptr) {
        return false;
    }
    Engine::Bounds world;
    bool any = false;
    if (targetBounds.size.x > 0 || targetBounds.size.y > 0 || targetBounds.size.z > 0) {
        const Engine::Matrix4x4 m = t->LocalToWorldMatrix();
        const Vector3 lo = targetBounds.Min(), hi = targetBounds.Max();
        // The three low bits of i pick low or high on x, y and z, so 5 is high x, low y, high z.
        // All eight corners are transformed because a rotated box can have its world extremes at
        // any of them.
        for (int i = 0; i < 8; ++i) {
            const Vector3 c = m.MultiplyPoint3x4(
                {(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z});
            // The first corner seeds the box, so the default-constructed one never enters the
            // union.
            world = any ? world : Engine::Bounds{c, {}};
            world.Encapsulate(c);
            any = true;
        }
    } else {
        for (const Engine::Renderer* r : Casters(*t)) {
            const Engine::Bounds b = r->WorldBounds();
            world = any ? world : b;
            world.Encapsulate(b.Min());
            world.Encapsulate(b.Max());
            any = true;
        }
    }
    if (!any) {
        return false;
    }
    // Half the box's diagonal is the radius of a sphere around it, so the box fits whichever way
    // the light points: half sizes (1, 2, 2) give 3. The minimum keeps the projection from having
    // no width when the bounds are a single point.
    const float radius = std::max(world.Extents().Magnitude(), 0.01f);
    const Vector3 forward = light->GetTransform().Forward();
    const Vector3 eye = world.center - forward * (radius + nearClipPlane);
    // The flip turns the light's own space into a view space that looks the opposite way along z.
    const Engine::Matrix4x4 view =
        Engine::Matrix4x4::Scale({1, 1, -1}) *
        Engine::Matrix4x4::TRS(eye, light->GetTransform().Rotation(), Vector3::One()).Inverse();
    // With radius 3, near 0.1 and far 10 the eye is 3.1 before the centre and the depth runs from
    // 0.1 to 16.1. The sphere takes up 0.1 to 6.1, which leaves 10 behind it for receivers.
    out = Engine::Matrix4x4::Ortho(-radius, radius, -radius, radius, nearClipPlane,
                                   nearClipPlane + 2 * radius + std::max(farClipPlane, 0.0f)) *
          view;
    return true;
}

void LightProjector::DrawProjection(const Engine::Camera& /*camera*/, const Engine::DeviceDrawer::View& view,
                                    std::span<Engine::Renderer* const> visible) {
    Engine::Matrix4x4 worldToClip;
    if (!WorldToClip(worldToClip)) {
        return;
    }
    // WorldToClip has succeeded, so both the target and the light are set from here on.
    const Engine::Transform& caster = *target;
    std::vector<const Engine::Transform*> meshes;
    for (MeshShadowReceiver* m :
         GetTransform().Root().GetGameObject().GetComponentsInChildren<MeshShadowReceiver>()) {
        if (m->IsEnabled() && m->meshTransform) {
            meshes.push_back(m->meshTransform.Get());
        }
    }
    std::vector<Engine::Renderer*> receivers;
    for (Engine::Renderer* r : visible) {
        const Engine::Transform& at = r->GetTransform();
        // Masked to 0..31 so that the shift below stays within the 32 bits of the mask.
        const int layer = r->GetGameObject().Layer() & 31;
        const bool under = std::ranges::any_of(
            meshes, [&](const Engine::Transform* m) { return &at == m || at.IsChildOf(*m); });
        // Layer 3 is tested with the bit value 8. The target and its children are left out so that
        // it does not shade itself.
        if (under && (ignoreLayers & (1 << layer)) == 0 && &at != &caster && !at.IsChildOf(caster) &&
            Covers(worldToClip, *r)) {
            receivers.push_back(r);
        }
    }
    if (receivers.empty()) {
        return;
    }
    const std::vector<const Engine::Renderer*> casters = Casters(caster);
    Engine::RenderTexture* silhouette = Silhouette(casters, worldToClip, kSilhouetteSide);
    if (silhouette == nullptr) {
        return;
    }
    if (!shade) {
        shade = std::make_unique<Engine::Material>(nullptr);
    }
    // Set on every draw because the material is reused and the light's strength may have changed;
    // black with this alpha darkens by that strength.
    shade->SetMainColor({0, 0, 0, std::clamp(directionalLight->shadowStrength, 0.0f, 1.0f)});
    const Engine::Vector3 forward = directionalLight->GetTransform().Forward();
    for (const Engine::Renderer* r : receivers) {
        DrawOnto(view, *r, shade.get(), silhouette, worldToClip, forward);
    }
    // Given back only after the last receiver has been drawn with it.
    Engine::RenderTexturePool::Release(silhouette);
}

void LightProjector::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // A second call would append every field again, so a type already known ends it here.
    if (R::Find("LightProjector") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<LightProjector>("LightProjector");
    R::AddField(type, "nearClipPlane", &LightProjector::nearClipPlane);
    R::AddField(type, "farClipPlane", &LightProjector::farClipPlane);
    R::AddReference(type, "target", &LightProjector::target);
    R::AddReference(type, "directionalLight", &LightProjector::directionalLight);
    R::AddField(type, "ignoreLayers", &LightProjector::ignoreLayers);
    // The bounds go through their own pair of store and read functions, which convert them to and
    // from JSON.
    type.fields.push_back(
        {"targetBounds",
         [](const Engine::Component& c, const Engine::ObjectReferenceMap&) {
             return Engine::RenderStateFields::StoreBounds(
                 static_cast<const LightProjector&>(c).targetBounds);
         },
         [](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap&) {
             static_cast<LightProjector&>(c).targetBounds = Engine::RenderStateFields::ReadBounds(v);
         }});
}

} // namespace Kits
