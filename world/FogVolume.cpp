/*
 * Ties a fog box to the fog manager: enabling registers it, disabling removes it, and the check
 * repairs its numbers.
 */
#include "world/FogVolume.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "world/FogManager.h"

#include <algorithm>

namespace BrixFramework {

void FogVolume::Validate() {
    fogParam.fogStart = std::max(fogParam.fogStart, 0.0f);
    // A start of 50 with an end of 20 becomes 50 to 50.1.
    if (fogParam.fogEnd <= fogParam.fogStart) {
        fogParam.fogEnd = fogParam.fogStart + 0.1f;
    }
    transitionDist = std::max(transitionDist, 1.0f);
    FogManager::ScheduleUpdate();
}

void FogVolume::OnEnable() {
    auto* box = GetGameObject().GetComponent<Engine::BoxCollider>();
    // Without a box there is no shape, so the volume stays unregistered.
    if (box == nullptr) {
        return;
    }
    // The box is a shape only: it never takes part in physics.
    box->SetEnabled(false);
    box->isTrigger = true;
    FogManager::RegisterVolume(this);
}

void FogVolume::OnDisable() {
    FogManager::UnRegisterVolume(this);
}

} // namespace BrixFramework
