#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector3.h"
#include "render/shadow/ShadowReceiverController.h"

namespace BrixFramework::Shadow {

// Reaches the current scene's shadow-receiver controller for the scripts and the quality settings. The
// player, offset and scale outlive scenes.
class ShadowReceiverMgr {
public:
    static inline Engine::Ref<ShadowReceiverController> currController;
    static inline Engine::Ref<Engine::Transform> playerTransform;
    static inline Engine::Vector3 porjecterCenterOffset{0, 0, 0};
    static inline float boundScale = 1;

    // Starts or stops the current controller's fast shadow; nothing without a current controller.
    static void EnableFastShadow(bool enable);
    static void SetFastShadowTarget(Engine::Transform* target);
    static void SetProjectorBound(float offsetX, float offsetY, float offsetZ, float scaleRatio);
    static void ResetProjectorBound();

    static void ResetForTests();
};

} // namespace BrixFramework::Shadow
