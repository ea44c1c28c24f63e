#include "render/shadow/ShadowReceiverMgr.h"

namespace BrixFramework::Shadow {

void ShadowReceiverMgr::EnableFastShadow(bool enable) {
    ShadowReceiverController* controller = currController.Get();
    if (controller == nullptr) {
        return;
    }
    if (enable) {
        controller->StartShadowMapReceiver();
    } else {
        controller->StopShadowMapReceiver();
    }
}

} // namespace BrixFramework::Shadow
