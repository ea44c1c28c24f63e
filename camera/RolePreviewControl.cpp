/*
 * Lets a finger turn a previewed object while pinches move the main camera along its preview
 * track. SetPreviewTrack stores the target, starts the track and enables the component, which then
 * listens for drags. A drag start subscribes the swipe and pinch handlers for that finger, and the
 * drag end removes them. ClearPreviewTrack undoes all of it.
 */
#include "camera/RolePreviewControl.h"

#include "camera/BrixCameraManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "kits/touch/TouchGestures.h"

namespace BrixFramework {

using TouchKit::Gesture::GestureHandler;
using TouchKit::Gesture::TouchGestures;

void RolePreviewControl::SetPreviewTrack(const std::string& trackPath, Engine::Transform* target,
                                         float initTF) {
    Target = target;
    // Must be set before SetEnabled, because OnEnable returns without listening for drags while it
    // is false.
    isPreviewActive = true;
    BrixCameraManager::MainCameraPreviewTrackInit(trackPath, target, initTF);
    SetEnabled(true);
}

void RolePreviewControl::ClearPreviewTrack() {
    if (Engine::Transform* target = Target.Get()) {
        // The swipes turned the target itself, so its local rotation is zeroed before the
        // reference is dropped.
        target->SetLocalEulerAngles({0, 0, 0});
    }
    Target = nullptr;
    SetEnabled(false);
    isPreviewActive = false;
    BrixCameraManager::MainCameraPreviewTrackClear();
}

void RolePreviewControl::OnEnable() {
    if (!isPreviewActive) {
        return;
    }
    TouchGestures::SetEnabled(true);
    TouchGestures::DragStart().Add(GestureHandler(this, &RolePreviewControl::OnDragStart));
    TouchGestures::DragEnd().Add(GestureHandler(this, &RolePreviewControl::OnDragEnd));
}

void RolePreviewControl::OnDisable() {
    // Disabling in the middle of a drag must also end the inner subscriptions, since no drag end
    // will be heard afterwards.
    UnRegEvent();
    TouchGestures::DragStart().Remove(GestureHandler(this, &RolePreviewControl::OnDragStart));
    TouchGestures::DragEnd().Remove(GestureHandler(this, &RolePreviewControl::OnDragEnd));
}

void RolePreviewControl::OnDragStart(const GesturePtr& gesture) {
    RegEvent(gesture->fingerIndex);
}

void RolePreviewControl::OnDragEnd(const GesturePtr& /*gesture*/) {
    UnRegEvent();
}

void RolePreviewControl::RegEvent(int fIndex) {
    // A further drag start only changes the finger; hasRegEvent keeps the handlers from being
    // added twice.
    fingerIndex = fIndex;
    if (hasRegEvent) {
        return;
    }
    hasRegEvent = true;
    TouchGestures::PinchIn().Add(GestureHandler(this, &RolePreviewControl::OnPinchIn));
    TouchGestures::PinchOut().Add(GestureHandler(this, &RolePreviewControl::OnPinchOut));
    TouchGestures::Swipe().Add(GestureHandler(this, &RolePreviewControl::OnSwipe));
    TouchGestures::SetAlwaysSendSwipe(true);
}

void RolePreviewControl::UnRegEvent() {
    hasRegEvent = false;
    fingerIndex = -1;
    TouchGestures::PinchIn().Remove(GestureHandler(this, &RolePreviewControl::OnPinchIn));
    TouchGestures::PinchOut().Remove(GestureHandler(this, &RolePreviewControl::OnPinchOut));
    TouchGestures::Swipe().Remove(GestureHandler(this, &RolePreviewControl::OnSwipe));
    TouchGestures::SetAlwaysSendSwipe(false);
}

// Both pinch directions share this path, with the sign choosing the way along the track. Gestures
// that carry a finger index are ignored.
void RolePreviewControl::Warp(const GesturePtr& gesture, float sign) {
    if (gesture->fingerIndex == -1 && isPreviewActive) {
        BrixCameraManager::MainCameraPreviewTrackWarp(sign * Engine::Time::DeltaTime() * gesture->deltaPinch *
                                                      TrackMoveSpeed);
    }
}

void RolePreviewControl::OnPinchIn(const GesturePtr& gesture) {
    Warp(gesture, -1);
}

void RolePreviewControl::OnPinchOut(const GesturePtr& gesture) {
    Warp(gesture, 1);
}

void RolePreviewControl::OnSwipe(const GesturePtr& gesture) {
    Engine::Transform* target = Target.Get();
    if (gesture->touchCount > 1 || fingerIndex == -1 || fingerIndex != gesture->fingerIndex ||
        target == nullptr) {
        return;
    }
    // At RotateSpeed 1, a swipe of half the screen width to positive x turns the target by -90
    // degrees.
    const float turn =
        RotateSpeed * -180 * gesture->deltaPosition.x / static_cast<float>(Engine::Screen::Width());
    target->SetLocalEulerAngles(target->LocalEulerAngles() + Engine::Vector3{0, turn, 0});
}

} // namespace BrixFramework
