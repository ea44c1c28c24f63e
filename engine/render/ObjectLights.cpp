/*
 * Picks the few point and spot lights that matter most to one renderer and packs them into
 * fixed-size uniform arrays for the mesh program. Uniforms calls Select, which filters the enabled
 * lights, ranks the survivors with the help of Attenuation and cuts the list to the limit. No
 * results are kept between calls, so each call reads the lights and the renderer as they are at
 * that moment.
 */
#include "engine/render/ObjectLights.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

// Distance from a point to a box, zero inside.
float DistanceTo(const Bounds& b, Vector3 p) {
    const Vector3 lo = b.Min(), hi = b.Max();
    // Clamping each axis gives the box's nearest point to p; a point inside clamps to itself,
    // hence the zero.
    const Vector3 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
    return Vector3::Distance(p, q);
}

} // namespace

float ObjectLights::Attenuation(float distance, float range) {
    // A zero range would divide by zero below, and a negative one would square to a positive and
    // light as if valid.
    if (range <= 0) {
        return 0;
    }
    // At distance 5 and range 10 this is 1 - 0.25 = 0.75, squared to 0.5625. Without the clamp,
    // distances past the range would go negative and the square would brighten them again.
    const float t = std::clamp(1 - (distance * distance) / (range * range), 0.0f, 1.0f);
    return t * t;
}

std::vector<Light*> ObjectLights::Select(const Renderer& renderer) {
    const int layer = renderer.GetGameObject().Layer();
    const Bounds bounds = renderer.WorldBounds();
    struct Candidate {
        Light* light;
        bool forced;
        float weight;
    };
    std::vector<Candidate> candidates;
    for (const Ref<Light>& ref : Light::Enabled()) {
        Light* l = ref.Get();
        if ((l->type != LightType::Point && l->type != LightType::Spot) || l->intensity <= 0 ||
            (l->cullingMask & (1 << (layer & 31))) == 0) {
            continue;
        }
        const Vector3 at = l->GetTransform().Position();
        // Reach is tested at the box's nearest point but weight at its centre, so a light touching
        // only the edge of large bounds stays in with weight 0. The test also drops ranges of zero
        // or less, which keeps 1 / range^2 in Uniforms finite.
        if (DistanceTo(bounds, at) >= l->range) {
            continue;
        }
        const float weight = l->intensity * Attenuation(Vector3::Distance(at, bounds.center), l->range);
        candidates.push_back({l, l->renderMode == LightRenderMode::ForcePixel, weight});
    }
    // Lights of equal rank keep their order from Light::Enabled(), which then decides who makes
    // the cut.
    std::ranges::stable_sort(candidates, [](const Candidate& a, const Candidate& b) {
        return a.forced != b.forced ? a.forced : a.weight > b.weight;
    });
    const auto limit = static_cast<size_t>(std::clamp(QualitySettings::pixelLightCount, 0, kMax));
    std::vector<Light*> out;
    for (const Candidate& c : candidates) {
        // Forced lights may exceed the quality limit up to kMax. With a limit of 2 and three
        // forced lights, all three are taken and no unforced one is.
        if (out.size() < limit || (c.forced && out.size() < static_cast<size_t>(kMax))) {
            out.push_back(c.light);
        }
    }
    return out;
}

void ObjectLights::Uniforms(const Renderer& renderer, std::vector<DeviceUniform>& out) {
    const std::vector<Light*> lights = Select(renderer);
    using U = DeviceUniform;
    U position{"_LightPosition", U::Type::Vec4, kMax, std::vector<float>(kMax * 4, 0.0f)};
    U tint{"_LightTint", U::Type::Vec4, kMax, std::vector<float>(kMax * 4, 0.0f)};
    U spot{"_LightSpot", U::Type::Vec4, kMax, std::vector<float>(kMax * 4, 0.0f)};
    for (size_t i = 0; i < lights.size(); ++i) {
        const Light& l = *lights[i];
        const Vector3 p = l.GetTransform().Position();
        const Vector3 d = l.GetTransform().Forward();
        const float halfAngle =
            std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * std::numbers::pi_v<float> / 180;
        // A real cosine is never below -1, so -2 cannot be mistaken for a cone. For a spot, a 60
        // degree angle gives cos(30) = 0.866.
        const float cosine = l.type == LightType::Spot ? std::cos(halfAngle) : -2.0f;
        const float values[3][4] = {
            {p.x, p.y, p.z, 1 / (l.range * l.range)},
            {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1},
            {d.x, d.y, d.z, cosine}};
        U* targets[3] = {&position, &tint, &spot};
        for (size_t k = 0; k < 3; ++k) {
            // Light i fills floats 4i to 4i + 3 of each array; slots past the last light keep
            // their zeros.
            std::copy(std::begin(values[k]), std::end(values[k]), targets[k]->values.begin() + i * 4);
        }
    }
    out.push_back(std::move(position));
    out.push_back(std::move(tint));
    out.push_back(std::move(spot));
    out.push_back({"_LightCount", U::Type::Float, 1, {static_cast<float>(lights.size())}});
}

} // namespace Engine
