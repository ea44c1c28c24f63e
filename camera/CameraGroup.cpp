#include "camera/CameraGroup.h"

#include "camera/BrixCameraManager.h"
#include "engine/assets/ComponentFieldRegistry.h"

namespace BrixFramework {

void CameraGroup::Awake() {
    groupGo = &GetGameObject();
    if (!mainCamera) {
        mainCamera = GetGameObject().GetComponentInChildren<Engine::Camera>(true);
    }
    BrixCameraManager::SetCameraGroup(this);
}

void CameraGroup::OnDestroy() {
    if (BrixCameraManager::CameraGrp() == this) {
        BrixCameraManager::SetCameraGroup(nullptr);
    }
}

void CameraGroup::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("CameraGroup") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<CameraGroup>("CameraGroup");
    R::AddReference(type, "mainCamera", &CameraGroup::mainCamera);
}

} // namespace BrixFramework
