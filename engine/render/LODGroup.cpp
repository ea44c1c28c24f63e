/*
 * Picks which level of detail a camera sees and tells whether a given renderer is hidden by that
 * choice. Hides asks ActiveLevel, which compares RelativeHeight with the transition heights unless
 * a level is forced. Enabled groups register themselves in a shared list that All prunes and
 * filters.
 */
#include "engine/render/LODGroup.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

std::vector<Ref<LODGroup>> groups;

} // namespace

std::vector<LODGroup*> LODGroup::All() {
    std::erase_if(groups, [](const Ref<LODGroup>& g) { return !g; });
    std::vector<LODGroup*> out;
    for (const auto& g : groups) {
        if (g->IsActiveAndEnabled()) {
            out.push_back(g.Get());
        }
    }
    return out;
}

// Registers once however often the group is enabled again; disabled groups stay listed and All
// leaves them out.
void LODGroup::OnEnable() {
    if (std::ranges::find(groups, Ref<LODGroup>(this)) == groups.end()) {
        groups.emplace_back(this);
    }
}

float LODGroup::RelativeHeight(const Camera& camera) const {
    const Transform& t = GetTransform();
    const Vector3 s = t.LossyScale();
    const float worldSize = size * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    float height = 0;
    if (camera.orthographic) {
        height = camera.orthographicSize > 0 ? worldSize / (2 * camera.orthographicSize) : 0;
    } else {
        const Vector3 centre =
            Matrix4x4::TRS(t.Position(), t.Rotation(), s).MultiplyPoint3x4(localReferencePoint);
        const float distance = Vector3::Distance(centre, camera.GetTransform().Position());
        // Dividing by 360 turns degrees into half the angle in radians. With size 2, scale 1,
        // distance 10 and a 60 degree view, the height is 2 / (2 * 10 * 0.577), about 0.17 of the
        // screen, before the bias.
        const float halfTan = std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
        height = distance > 0 && halfTan > 0 ? worldSize / (2 * distance * halfTan) : 1.0f;
    }
    return height * QualitySettings::lodBias;
}

int LODGroup::ActiveLevel(const Camera& camera) const {
    if (forcedLevel >= 0) {
        return forcedLevel < LodCount() ? forcedLevel : -1;
    }
    const float height = RelativeHeight(camera);
    // The first match wins, so levels must run from the largest transition height to the smallest.
    // With 0.6, 0.3 and 0.1, a height of 0.4 gives level 1 and 0.05 gives -1.
    for (int i = std::max(QualitySettings::maximumLODLevel, 0); i < LodCount(); ++i) {
        if (height >= lods[static_cast<size_t>(i)].screenRelativeTransitionHeight) {
            return i;
        }
    }
    return -1;
}

bool LODGroup::Hides(const Renderer& renderer, const Camera& camera) const {
    bool member = false;
    for (const LOD& lod : lods) {
        member = member ||
                 std::ranges::any_of(lod.renderers, [&](const Ref<Renderer>& r) { return r == &renderer; });
    }
    if (!member) {
        return false;
    }
    const int level = ActiveLevel(camera);
    if (level < 0) {
        return true;
    }
    // A renderer may belong to several levels; it stays visible as long as the shown level lists
    // it.
    const auto& shown = lods[static_cast<size_t>(level)].renderers;
    return std::ranges::none_of(shown, [&](const Ref<Renderer>& r) { return r == &renderer; });
}

} // namespace Engine
