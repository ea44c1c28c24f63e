#pragma once

namespace BrixFramework {

// The kinds of camera controller nodes; scripts pass them as integers.
enum class CameraControllerNodeType : int {
    None = 0,
    TargetController = 1,
    TrackController = 2,
    FaceTargetController = 3,
    FreeTargetController = 4,
    AnimatorTargetController = 5,
};

} // namespace BrixFramework
