/*
 * Holds the player, offset and scale of the fast shadow in statics and passes each change to the
 * current controller, if there is one. The setters store before they forward, so a controller
 * whose clone is loaded later still picks up the same values.
 */
#include "render/shadow/ShadowReceiverMgr.h"

#include "engine/core/ResetRegistry.h"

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

void ShadowReceiverMgr::SetFastShadowTarget(Engine::Transform* target) {
    // Stored first, because the controller's start step reads the player from here and not from
    // its argument.
    playerTransform = target;
    if (ShadowReceiverController* controller = currController.Get()) {
        controller->SetProjectorTarget(target);
    }
}

void ShadowReceiverMgr::SetProjectorBound(float offsetX, float offsetY, float offsetZ, float scaleRatio) {
    porjecterCenterOffset = {offsetX, offsetY, offsetZ};
    boundScale = scaleRatio;
    if (ShadowReceiverController* controller = currController.Get()) {
        controller->UpdateProjectBound();
    }
}

void ShadowReceiverMgr::ResetProjectorBound() {
    porjecterCenterOffset = {0, 0, 0};
    boundScale = 1;
    if (ShadowReceiverController* controller = currController.Get()) {
        controller->UpdateProjectBound();
    }
}

void ShadowReceiverMgr::ResetForTests() {
    currController = nullptr;
    playerTransform = nullptr;
    // The controller is already cleared, so this only puts the offset and scale back to their
    // defaults.
    ResetProjectorBound();
}

} // namespace BrixFramework::Shadow

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("BrixFramework::Shadow::ShadowReceiverMgr", [] {
    BrixFramework::Shadow::ShadowReceiverMgr::ResetForTests();
});

} // namespace
