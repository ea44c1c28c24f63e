#include "render/shadow/ShadowReceiverController.h"

#include "render/shadow/ShadowReceiverMgr.h"
#include "scripthost/GameQualitySettings.h"

namespace BrixFramework::Shadow {

void ShadowReceiverController::Awake() {
    ShadowReceiverMgr::currController = this;
    if (GameQualitySettings::IsQualityMid()) {
        StartShadowMapReceiver();
    }
}

void ShadowReceiverController::OnDestroy() {
    if (ShadowReceiverMgr::currController.Get() == this) {
        ShadowReceiverMgr::currController = nullptr;
    }
}

void ShadowReceiverController::StartShadowMapReceiver() {
    isUsingShadowReceiver = true;
}

void ShadowReceiverController::StopShadowMapReceiver() {
    isUsingShadowReceiver = false;
}

} // namespace BrixFramework::Shadow
