#pragma once

#include "engine/core/Ref.h"
#include "render/shadow/ShadowReceiverController.h"

namespace BrixFramework::Shadow {

// Reaches the current scene's shadow-receiver controller for the scripts and the quality settings.
class ShadowReceiverMgr {
public:
    static inline Engine::Ref<ShadowReceiverController> currController;

    // Starts or stops the current controller's fast shadow; nothing without a current controller.
    static void EnableFastShadow(bool enable);
};

} // namespace BrixFramework::Shadow
