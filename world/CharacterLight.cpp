/*
 * Each frame, walks from the camera group to its object, to the camera controller on it or a
 * parent, and to that controller's target, then moves this object there.
 */
#include "world/CharacterLight.h"

#include "camera/BrixCameraManager.h"
#include "camera/CameraController.h"
#include "camera/CameraGroup.h"
#include "foundation/EngineUtils.h"

namespace BrixFramework {

void CharacterLight::Update() {
    CameraGroup* group = BrixCameraManager::CameraGrp();
    Engine::GameObject* rig = group != nullptr ? group->groupGo.Get() : nullptr;
    auto* follow = rig != nullptr
                       ? EngineUtils::GetComponentInParent<Varlow::CameraController>(*rig, true, true)
                       : nullptr;
    Engine::Transform* target = follow != nullptr ? follow->target.Get() : nullptr;
    // A missing link anywhere in the chain ends here as null, and the light keeps its last
    // position. Offset is added unrotated, so it does not turn with the target.
    if (target != nullptr) {
        GetTransform().SetPosition(target->Position() + Offset);
    }
}

} // namespace BrixFramework
