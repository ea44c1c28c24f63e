#include "camera/BrixCameraManager.h"

#include "camera/CameraGroup.h"

namespace BrixFramework {

std::shared_ptr<BrixCameraManager> BrixCameraManager::SharedInstance() {
    static const auto inst = std::make_shared<BrixCameraManager>();
    return inst;
}

Engine::Camera* BrixCameraManager::GetMainCamera() {
    CameraGroup* group = CameraGrp();
    return group != nullptr ? group->mainCamera.Get() : nullptr;
}

Engine::Camera* BrixCameraManager::GetCurCamera() {
    return GetMainCamera();
}

CameraGroup* BrixCameraManager::CameraGrp() {
    return cameraGroup.Get();
}

void BrixCameraManager::SetCameraGroup(CameraGroup* group) {
    cameraGroup = group;
}

} // namespace BrixFramework
