/*
 * Forwards the animation event "OnAnimOver" to the static camera manager, through a handler
 * installed when the component is constructed.
 */
#include "camera/CameraAnimatorReceiver.h"

#include "camera/BrixCameraManager.h"

namespace BrixFramework {

CameraAnimatorReceiver::CameraAnimatorReceiver() {
    SetHandler("OnAnimOver", [this](const Engine::AnimationEvent&) { OnAnimOver(); });
}

void CameraAnimatorReceiver::OnAnimOver() {
    BrixCameraManager::OnCameraAnimatorOver();
}

} // namespace BrixFramework
