#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <memory>

namespace BrixFramework {

class CameraGroup;

// The world cameras: the loaded rig and its main camera. One per process (Instance).
class BrixCameraManager {
public:
    static BrixCameraManager& Instance() { return *SharedInstance(); }
    static std::shared_ptr<BrixCameraManager> SharedInstance();

    // The main world camera of the loaded rig; none when no rig is loaded.
    static Engine::Camera* GetMainCamera();
    // The current world camera: the loaded rig's main camera, or none.
    Engine::Camera* GetCurCamera();
    // The loaded rig, or none.
    static CameraGroup* CameraGrp();
    // Makes `group` the loaded rig (none unloads it).
    static void SetCameraGroup(CameraGroup* group);
    // The point battle cameras frame; none until the camera manager has made it.
    static Engine::Transform* BattleCenter() { return battleCenter.Get(); }
    static void SetBattleCenter(Engine::Transform* centre) { battleCenter = centre; }

private:
    static inline Engine::Ref<CameraGroup> cameraGroup;
    static inline Engine::Ref<Engine::Transform> battleCenter;
};

} // namespace BrixFramework
