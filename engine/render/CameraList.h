#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace Engine {

// The cameras a game's camera rig draws its world with, entered by the rig itself, so that effects, UI and
// widgets find them without knowing who owns the rig. Unlike `Camera::Main` (found by tag), the rig's
// main camera is whichever camera the rig names. A destroyed camera reads as none.
class CameraList {
public:
    // The rig's main camera; none before a rig enters one and after it leaves.
    static Camera* RigMain() { return rigMain.Get(); }
    static void SetRigMain(Camera* camera) { rigMain = camera; }

private:
    static inline Ref<Camera> rigMain;
};

} // namespace Engine
