/*
 * Turns a list of layer names and distances into the 32-slot array that the camera on the same
 * object culls by. Enabling the component applies the list, and ResetCullDistance zeroes the
 * distances and applies again. RegisterFields and the JSON functions let the list be stored as
 * component data.
 */
#include "camera/CameraSettings.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"

namespace BrixFramework {

// Stored as {"name": layer name, "distance": world units}.
void to_json(nlohmann::json& j, const LayerCull& c) {
    j = {{"name", c.name}, {"distance", c.distance}};
}
void from_json(const nlohmann::json& j, LayerCull& c) {
    c.name = j.value("name", std::string());
    c.distance = j.value("distance", 0.0f);
}

void CameraSettings::ApplyCullLayerDistance() {
    auto* camera = GetGameObject().GetComponent<Engine::Camera>();
    if (camera == nullptr) {
        return;
    }
    // Cleared first, so a layer dropped from the list since the last call does not keep its old
    // distance.
    cullingDistance.fill(0);
    bool applied = false;
    for (const LayerCull& cull : LayerCulls) {
        // Written as a negated test so that NaN is skipped too.
        if (cull.name.empty() || !(cull.distance > 0)) {
            continue;
        }
        const int layer = Engine::LayerMask::NameToLayer(cull.name);
        if (layer < 0) {
            continue;
        }
        cullingDistance[static_cast<size_t>(layer)] = cull.distance;
        applied = true;
    }
    camera->layerCullDistances = applied ? cullingDistance : std::array<float, 32>{};
}

void CameraSettings::ResetCullDistance() {
    for (LayerCull& cull : LayerCulls) {
        cull.distance = 0;
    }
    ApplyCullLayerDistance();
}

void CameraSettings::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<CameraSettings>("CameraSettings");
    if (type.fields.empty()) {
        R::AddField(type, "LayerCulls", &CameraSettings::LayerCulls);
    }
}

} // namespace BrixFramework
