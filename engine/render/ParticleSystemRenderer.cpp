/*
 * Turns the live particles of the system on the same object into camera-dependent quads. Each
 * build empties the shared geometry, sorts a list of particle indices into drawing order, and then
 * gives each particle a size, a colour and two half-edge vectors from which its corners follow.
 * The result stays in a member that the next build overwrites, so the returned pointer shows the
 * latest camera's quads only.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

// Looked up afresh on each call instead of being cached, and null when the object has no particle
// system, so callers must test it.
ParticleSystem* ParticleSystemRenderer::System() const {
    return GetGameObject().GetComponent<ParticleSystem>();
}

Bounds ParticleSystemRenderer::WorldBounds() const {
    const ParticleSystem* ps = System();
    return ps != nullptr && ps->ParticleCount() > 0 ? ps->ParticleBounds() : Renderer::WorldBounds();
}

const RenderGeometry* ParticleSystemRenderer::BuildGeometry(const Camera& camera) {
    // Emptied before the early return, so a system without particles gives empty geometry and not
    // the quads of the last build.
    geometry.Clear();
    const ParticleSystem* ps = System();
    if (ps == nullptr || ps->ParticleCount() == 0) {
        return &geometry;
    }
    const std::vector<ParticleSystem::Particle>& particles = ps->Particles();
    const Matrix4x4 toWorld = ps->SimulationToWorld();
    const float sizeScale = ps->SizeScale();
    const Matrix4x4 view = camera.CameraToWorldMatrix();
    // The camera's matrix holds its right, up and backward axes and its position in columns 0 to
    // 3. Normalizing keeps a scaled camera from changing the size of the quads.
    const Vector3 right = view.GetColumn3(0).Normalized();
    const Vector3 up = view.GetColumn3(1).Normalized();
    const Vector3 eye = view.GetColumn3(3);
    // Camera space looks along -Z.
    const Vector3 forward = view.GetColumn3(2).Normalized() * -1.0f;
    const Vector3 flatRight = Vector3::Cross(Vector3::Up(), Vector3{forward.x, 0, forward.z}).Normalized();

    // Indices are sorted in place of the particles, which belong to the system and are const here.
    order.resize(particles.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    // Later quads are drawn over earlier ones, so whatever should be in front is sorted to the
    // end: Distance puts the farthest first, and OldestInFront the youngest.
    switch (sortMode) {
    case ParticleSystemSortMode::Distance:
        std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) {
            const Vector3 da = toWorld.MultiplyPoint3x4(particles[a].position) - eye;
            const Vector3 db = toWorld.MultiplyPoint3x4(particles[b].position) - eye;
            return Vector3::Dot(da, da) > Vector3::Dot(db, db);
        });
        break;
    case ParticleSystemSortMode::OldestInFront:
        std::ranges::sort(
            order, [&](std::uint32_t a, std::uint32_t b) { return particles[a].age < particles[b].age; });
        break;
    case ParticleSystemSortMode::YoungestInFront:
        std::ranges::sort(
            order, [&](std::uint32_t a, std::uint32_t b) { return particles[a].age > particles[b].age; });
        break;
    case ParticleSystemSortMode::None:
        break;
    }

    const auto& sizeOver = ps->sizeOverLifetime;
    const auto& colorOver = ps->colorOverLifetime;
    geometry.vertices.reserve(particles.size() * 4);
    geometry.indices.reserve(particles.size() * 6);
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    for (const std::uint32_t index : order) {
        const ParticleSystem::Particle& p = particles[index];
        // A lifetime of zero counts as the end of life, which avoids a division by zero.
        const float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
        float size = p.size * sizeScale;
        if (sizeOver.enabled) {
            // The same p.random goes to the size and the colour, so a particle's random choice
            // does not change from frame to frame.
            size *= sizeOver.size.Evaluate(life, p.random, sizeOver.sizeMultiplier);
        }
        Color color = p.color;
        if (colorOver.enabled) {
            const Color over = colorOver.color.Evaluate(life, p.random);
            color = {color.r * over.r, color.g * over.g, color.b * over.b, color.a * over.a};
        }
        const Vector3 c = toWorld.MultiplyPoint3x4(p.position);
        const float h = size * 0.5f;
        Vector3 r;
        Vector3 u;
        const float cs = std::cos(p.rotation * kDegToRad), sn = std::sin(p.rotation * kDegToRad);
        switch (renderMode) {
        case ParticleSystemRenderMode::Stretch: {
            const Vector3 v = toWorld.MultiplyVector(p.velocity);
            const float speed = v.Magnitude();
            const Vector3 axis = speed > 1e-6f ? v / speed : up;
            // For size 0.5, lengthScale 2, speed 4 and velocityScale 0.1 the length is 0.5 * 2 + 4
            // * 0.1 = 1.4, so `u` is 0.7 long. A particle that hardly moves has no direction to
            // follow and uses the camera's up axis. Rotation is ignored in this mode.
            const float length = size * lengthScale + speed * velocityScale;
            u = axis * (length * 0.5f);
            r = Vector3::Cross(axis, forward).Normalized() * h;
            break;
        }
        case ParticleSystemRenderMode::HorizontalBillboard:
            r = Vector3{cs, 0, -sn} * h;
            u = Vector3{sn, 0, cs} * h;
            break;
        case ParticleSystemRenderMode::VerticalBillboard:
            r = flatRight * h;
            u = Vector3::Up() * h;
            break;
        case ParticleSystemRenderMode::Billboard:
            // Turns the camera's axes by the particle's rotation. At 90 degrees `u` points along
            // the camera's right, a clockwise quarter turn as seen on screen.
            r = (right * cs - up * sn) * h;
            u = (right * sn + up * cs) * h;
            break;
        }
        // `r` and `u` are half edges, so adding and subtracting them around the centre gives the
        // full size. The corners go round the outline in order.
        geometry.AddQuad(c - r - u, c - r + u, c + r + u, c + r - u, RenderGeometry::Pack(color));
    }
    return &geometry;
}

} // namespace Engine
