/*
 * Orbits and zooms the follow camera around its target. Swipes, the controller axes and the chase
 * all reduce to two steps, x for yaw and deltaAngle for pitch, which correctCamera limits and
 * applies to the transform and to the controller's desiredRotation. Zoom goes through the
 * controller's desiredDistance, which Update clamps every frame before it runs the chase. Gestures
 * arrive only between RegEvent and UnregEvent, and fingerIndex decides their use: a swipe needs
 * the registered finger, a pinch needs -1. The chase moves between its states on timers that
 * swipes push back.
 */
#include "camera/FreeForm.h"

#include "camera/CameraController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "kits/touch/TouchGestures.h"

#include <algorithm>
#include <cmath>

using Engine::Quaternion;
using Engine::Vector3;
using TouchKit::Gesture::GestureHandler;
using TouchKit::Gesture::GesturePtr;
using TouchKit::Gesture::TouchGestures;

namespace Varlow {

namespace {

constexpr float kRadToDeg = 57.29578f;

// Zero counts as positive, so the result is never 0 and two signs can be compared directly.
float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

// The angle wrapped to -180..180 (180 itself reads -180).
float WrapAngle(float a) {
    float w = std::fmod(a + 180.0f, 360.0f);
    // fmod keeps the sign of its input: -190 gives -10, so 360 is added and the result is 170.
    if (w < 0) {
        w += 360.0f;
    }
    return w - 180.0f;
}

// Degrees between `forward` and world up: 90 is level and larger values look down, so 135 is 45
// degrees below the horizon. The clamp keeps rounding from pushing acos out of its domain.
float AngleToUp(Vector3 forward) {
    const float m = forward.Magnitude();
    if (m == 0) {
        return 0;
    }
    return std::acos(std::clamp(forward.y / m, -1.0f, 1.0f)) * kRadToDeg;
}

// Turns `t` about `pivot` by `q`.
void TurnAbout(Engine::Transform& t, Vector3 pivot, Quaternion q) {
    t.SetPosition(pivot + q * (t.Position() - pivot));
    t.SetRotation(q * t.Rotation());
}

// The threshold of one chase phase `s` seconds in: 360 while paused (s < 0), else the entry at the last
// delay not above s (the first one before any); 30 beyond the thresholds.
float PhaseThreshold(const std::vector<float>& delays, const std::vector<float>& thresholds, float s) {
    if (s < 0) {
        return 360;
    }
    int index = 0;
    // The scan does not stop at the first match, so the delays must ascend. With delays 1.5, 3, 5
    // and s = 3.5 the index ends at 1, the second threshold.
    for (int i = 0; i < static_cast<int>(delays.size()); ++i) {
        if (delays[i] <= s) {
            index = i;
        }
    }
    return index < static_cast<int>(thresholds.size()) ? thresholds[index] : 30.0f;
}

} // namespace

CameraController* FreeForm::Follow() const {
    return cameraController.Get();
}

void FreeForm::Start() {
    cameraController = GetGameObject().GetComponent<CameraController>();
    // A range of 0 switches the AutoLook pitch off. It is taken once here, so later changes to
    // either distance do not alter it.
    clampDistance = MaxDistance - MinDistance;
    smartPivotInit = true;
    x = 0;
    const bool desktop = Engine::Application::Platform() == Engine::RuntimePlatform::LinuxPlayer;
    rightAxisXName = desktop ? "Right_4" : "Right_3";
    rightAxisYName = desktop ? "Right_5" : "Right_4";
    // The pitch step from the present view to the configured CurAngel. It is kept before
    // correctCamera overwrites CurAngel with the measured angle.
    deltaAngle = CurAngel - AngleToUp(GetTransform().Forward());
}

int FreeForm::WheelStep() {
    const float scroll = Engine::Input::MouseScrollDelta().y;
    return scroll > 0 ? 1 : (scroll < 0 ? -1 : 0);
}

void FreeForm::RegEvent(int fIndex) {
    // Set before the early return, so a later call hands the orbit to another finger without
    // subscribing twice.
    fingerIndex = fIndex;
    if (alreadyRegEvent) {
        return;
    }
    TouchGestures::PinchIn().Add(GestureHandler(this, &FreeForm::Gesture_On_PinchIn));
    TouchGestures::PinchOut().Add(GestureHandler(this, &FreeForm::Gesture_On_PinchOut));
    TouchGestures::Swipe().Add(GestureHandler(this, &FreeForm::Gesture_On_Swipe));
    TouchGestures::SwipeStart().Add(GestureHandler(this, &FreeForm::Gesture_On_SwipeStart));
    TouchGestures::SetAlwaysSendSwipe(true);
    alreadyRegEvent = true;
    // Arms the near callback only if the camera is already inside ToNearDist at registration; a
    // pinch in disarms it.
    canNearCallBack = ToNearDist > 0 && CurDistance < ToNearDist;
}

void FreeForm::UnregEvent() {
    if (!alreadyRegEvent) {
        return;
    }
    TouchGestures::PinchIn().Remove(GestureHandler(this, &FreeForm::Gesture_On_PinchIn));
    TouchGestures::PinchOut().Remove(GestureHandler(this, &FreeForm::Gesture_On_PinchOut));
    TouchGestures::Swipe().Remove(GestureHandler(this, &FreeForm::Gesture_On_Swipe));
    TouchGestures::SwipeStart().Remove(GestureHandler(this, &FreeForm::Gesture_On_SwipeStart));
    TouchGestures::SetAlwaysSendSwipe(false);
    alreadyRegEvent = false;
    fingerIndex = -1;
}

void FreeForm::SetHorizAngelLimit(bool limitHoriz, float minAngel, float maxAngel) {
    limitHorizAngel = limitHoriz;
    horizMinAngel = minAngel;
    horizMaxAngel = maxAngel;
}

// A negative distance keeps the one already set, and 0 silences that side, as both checks require
// a distance above 0.
void FreeForm::SetMonitorEvent(MonitorCallback cb, float monitorMin, float monitorMax) {
    if (monitorMin >= 0) {
        ToNearDist = monitorMin;
    }
    if (monitorMax >= 0) {
        ToFarDist = monitorMax;
    }
    MonitorEvent = std::move(cb);
}

void FreeForm::startAutoChaseTarget() {
    CameraController* follow = Follow();
    if (!ChaseTargetBack || follow == nullptr || follow->target.Get() == nullptr ||
        chaseState != ChaseState::Stop) {
        return;
    }
    // Must come before the sampling below: leaving Stop zeroes lastUpdateChaseStableTime, which
    // makes that call take a fresh first sample.
    SetChaseState(ChaseState::Detecting);
    UpdateChaseStableAngle();
}

void FreeForm::SetChaseState(ChaseState state) {
    const float now = Engine::Time::TimeSinceStart();
    // Only leaving Stop restarts the first-phase clock. Going back to Detecting from CameraMoving
    // restarts just the detection clock below.
    if (chaseState == ChaseState::Stop && state != ChaseState::Stop) {
        chaseStartTime = now;
        isTargetMovingAndStable = false;
        lastUpdateChaseStableTime = 0;
    }
    if (state == ChaseState::Detecting) {
        chaseDetectTime = now;
    }
    chaseState = state;
}

void FreeForm::Gesture_On_Swipe(const GesturePtr& gesture) {
    CameraController* follow = Follow();
    if (!IsEnabled() || gesture->touchCount > 2 || follow == nullptr || follow->target.Get() == nullptr ||
        !cameraEnabled || fingerIndex == -1 || gesture->fingerIndex != fingerIndex) {
        return;
    }
    const bool orbiting = cameraMode == 0 || cameraMode == 1;
    if (orbiting) {
        // A swipe across the full width turns MaxRotateDegreeX: at 360 degrees and a 1920 pixel
        // screen, 192 pixels give 36 degrees.
        x = gesture->deltaPosition.x * MaxRotateDegreeX / static_cast<float>(Engine::Screen::Width());
        deltaAngle =
            gesture->deltaPosition.y * MaxRotateDegreeY / static_cast<float>(Engine::Screen::Height());
        if (!mouseInvertY) {
            deltaAngle = -deltaAngle;
        }
    } else {
        x = 0;
        deltaAngle = 0;
    }
    if (lockMouseCursor) {
        Engine::Cursor::lockState = orbiting ? Engine::CursorLockMode::Locked : Engine::CursorLockMode::None;
        Engine::Cursor::visible = !orbiting;
    }
    // The controller axes count only when the swipe itself gave no movement.
    if (controllerEnabled && x == 0 && deltaAngle == 0) {
        x = Engine::Input::GetAxis(rightAxisXName) * controllerSensitivity.x;
        deltaAngle = Engine::Input::GetAxis(rightAxisYName) * controllerSensitivity.y;
        if (!controllerInvertY) {
            deltaAngle = -deltaAngle;
        }
    }
    if (chaseState == ChaseState::CameraMoving) {
        SetChaseState(ChaseState::Detecting);
        speedChaseCamera = 0;
    }
    if (chaseState != ChaseState::Stop) {
        // Puts the start in the future, so the elapsed time is negative and a non-empty first
        // phase answers 360. A deviation within 180 degrees cannot exceed that, so the chase waits
        // chaseRecoverTime seconds after the last swipe.
        chaseStartTime = Engine::Time::TimeSinceStart() + chaseRecoverTime;
    }
    correctCamera();
}

void FreeForm::correctCamera() {
    CameraController* follow = Follow();
    Engine::Transform* target = follow != nullptr ? follow->target.Get() : nullptr;
    if (target == nullptr) {
        return;
    }
    Engine::Transform& self = GetTransform();
    const Vector3 pivot = target->Position() + target->Rotation() * follow->offsetVector;
    const float yaw = self.EulerAngles().y;
    if (limitHorizAngel) {
        // Outside the allowed arc the yaw snaps to the nearer end, measured around the circle.
        // With limits 30 to 90, a = 350 is 260 past the upper end but only 40 short of the lower
        // one, so it goes to 30. When the lower limit is the larger, the arc runs through 0: with
        // 300 to 60, a = 100 goes to 60.
        const float a = std::fmod(yaw + x, 360.0f);
        const float lo = horizMinAngel;
        const float hi = horizMaxAngel;
        bool chosen = false;
        float end = 0;
        if (hi > lo) {
            if (a < lo) {
                end = (lo - a) >= (a + 360 - hi) ? hi : lo;
                chosen = true;
            } else if (a > hi) {
                end = (a - hi) >= (lo + 360 - a) ? lo : hi;
                chosen = true;
            }
        } else if (a >= hi && a <= lo) {
            // Equal distances to both ends leave the yaw where it lands.
            if ((lo - a) > (a - hi)) {
                end = hi;
                chosen = true;
            } else if ((lo - a) < (a - hi)) {
                end = lo;
                chosen = true;
            }
        }
        if (chosen) {
            x = end - yaw;
        }
    }
    // Yaw comes first, because the pitch below turns about the right axis that results from it.
    // Turning about world up leaves the angle to up unchanged.
    TurnAbout(self, pivot, Quaternion::AngleAxis(x, Vector3::Up()));
    follow->desiredRotation = self.Rotation();
    CurAngel = AngleToUp(self.Forward());
    if (AutoLook && clampDistance != 0) {
        preControllerDistance = follow->Distance();
        const float t = preControllerDistance - MinDistance;
        // Under AutoLook the pitch follows a quadratic of the distance beyond MinDistance and
        // replaces the swipe's step; MinAngel and MaxAngel are not applied.
        const float wanted = AutoSqrtRatio.x * t * t + AutoSqrtRatio.y * t + AutoSqrtRatio.z;
        deltaAngle = wanted - CurAngel;
        CurAngel = wanted;
    } else {
        const float next = deltaAngle > 0 ? std::min(CurAngel + deltaAngle, MaxAngel)
                                          : std::max(CurAngel + deltaAngle, MinAngel);
        // Keeps only the part of the step that fits: from 145 with a step of 10 and a maximum of
        // 150, 5 degrees remain.
        deltaAngle = next - CurAngel;
        CurAngel = next;
    }
    if (!follow->smartPivot || follow->cameraNormalMode) {
        TurnAbout(self, pivot, Quaternion::AngleAxis(deltaAngle, self.Right()));
        follow->desiredRotation = self.Rotation();
        return;
    }
    // InitSmartPivot runs once per spell: the flag is cleared on entry and set again below when
    // the pitch leaves the range from 90 to startingY. Meanwhile the camera pitches in place
    // instead of around the target.
    if (smartPivotInit) {
        smartPivotInit = false;
        follow->InitSmartPivot();
    }
    TurnAbout(self, self.Position(), Quaternion::AngleAxis(deltaAngle, self.Right()));
    follow->desiredRotation = self.Rotation();
    const float pitch = self.EulerAngles().x;
    if (pitch > follow->startingY || pitch < 90) {
        smartPivotInit = true;
        follow->DisableSmartPivot();
    }
}

// A missing target or animator counts as idle, so neither blocks the pinch zoom.
bool FreeForm::TargetIsIdle() const {
    CameraController* follow = Follow();
    Engine::Transform* target = follow != nullptr ? follow->target.Get() : nullptr;
    if (target == nullptr) {
        return true;
    }
    const Engine::Animator* anim = target->GetGameObject().GetComponent<Engine::Animator>();
    return anim == nullptr || anim->GetCurrentAnimatorStateInfo(0).IsName("idle");
}

void FreeForm::Gesture_On_PinchOut(const GesturePtr& gesture) {
    CameraController* follow = Follow();
    if (follow == nullptr || !EnableDistance || !TargetIsIdle() || fingerIndex != -1) {
        return;
    }
    // Scales the pinch to zoom steps: a deltaPinch of 100 moves 0.3 of zoomOutStepValue.
    const float d = gesture->deltaPinch * 0.003f;
    if (d > 0) {
        follow->desiredDistance -= d * follow->zoomOutStepValue;
    }
    if (WheelStep() > 0) {
        follow->desiredDistance -= follow->zoomOutStepValue;
    }
    CurDistance = std::max(MinDistance, follow->desiredDistance);
    follow->desiredDistance = CurDistance;
    if (canNearCallBack && MonitorEvent && ToNearDist > 0 && CurDistance < ToNearDist) {
        // Called through a copy, because the callback may replace MonitorEvent through
        // SetMonitorEvent, which would destroy the function while it runs.
        MonitorCallback cb = MonitorEvent;
        cb(CurDistance, 0);
    }
}

void FreeForm::Gesture_On_PinchIn(const GesturePtr& gesture) {
    CameraController* follow = Follow();
    if (follow == nullptr || !EnableDistance || !TargetIsIdle() || fingerIndex != -1) {
        return;
    }
    const float d = gesture->deltaPinch * 0.003f;
    if (d > 0) {
        follow->desiredDistance += d * follow->zoomOutStepValue;
    }
    if (WheelStep() < 0) {
        follow->desiredDistance += follow->zoomOutStepValue;
    }
    canNearCallBack = false;
    CurDistance = std::min(MaxDistance, follow->desiredDistance);
    follow->desiredDistance = CurDistance;
}

void FreeForm::Update() {
    CameraController* follow = Follow();
    if (follow == nullptr || follow->target.Get() == nullptr || !cameraEnabled) {
        return;
    }
    if (EnableDistance) {
        follow->desiredDistance -= static_cast<float>(WheelStep()) * follow->zoomOutStepValue;
    }
    // std::clamp requires its upper bound not to be below the lower one, hence the inner max when
    // MaxDistance is under MinDistance.
    CurDistance = std::clamp(follow->desiredDistance, MinDistance, std::max(MinDistance, MaxDistance));
    follow->desiredDistance = CurDistance;
    if (AutoLook && clampDistance != 0 && preControllerDistance != follow->Distance()) {
        // Only the pitch has to follow the new distance; a leftover x would repeat the last yaw
        // step. The zoom also holds the chase back, as a swipe does.
        x = 0;
        correctCamera();
        chaseStartTime = Engine::Time::TimeSinceStart() + chaseRecoverTime;
    }
    UpdateChase();
    // Repeats every frame while the camera is beyond ToFarDist. CurDistance stops at MaxDistance,
    // so a ToFarDist equal to it is never passed.
    if (MonitorEvent && ToFarDist > 0 && CurDistance > ToFarDist) {
        MonitorCallback cb = MonitorEvent;
        cb(CurDistance, 1);
    }
}

// With the default lists, 1 second after the start gives 100. Past 2 seconds the clock of the
// current detection takes over, and 4 seconds into it the threshold is 45.
float FreeForm::ChaseThreshold() const {
    const float now = Engine::Time::TimeSinceStart();
    const float s = now - chaseStartTime;
    // An empty delay list skips its phase.
    if (!chaseDelayFirstTime.empty() && s <= chaseDelayFirstTime.back()) {
        return PhaseThreshold(chaseDelayFirstTime, chaseThresholdFirstTime, s);
    }
    if (chaseDelaySubsequent.empty()) {
        return 30;
    }
    return PhaseThreshold(chaseDelaySubsequent, chaseThresholdSubsequent, now - chaseDetectTime);
}

void FreeForm::UpdateChaseStableAngle() {
    CameraController* follow = Follow();
    Engine::Transform* target = follow != nullptr ? follow->target.Get() : nullptr;
    if (target == nullptr) {
        return;
    }
    const float now = Engine::Time::TimeSinceStart();
    const float yaw = target->EulerAngles().y;
    const Vector3 pos = target->Position();
    // Zero means no sample yet: this call only stores the reference to compare with.
    if (lastUpdateChaseStableTime == 0) {
        targetLastAngle = targetStableAngle = yaw;
        targetLastPos = pos;
        lastUpdateChaseStableTime = now;
        isTargetMovingAndStable = false;
        return;
    }
    if (now - lastUpdateChaseStableTime < 0.5f) {
        return;
    }
    lastUpdateChaseStableTime = now;
    const Vector3 moved = pos - targetLastPos;
    const bool moving =
        std::fabs(moved.x) > 0.01f || std::fabs(moved.y) > 0.01f || std::fabs(moved.z) > 0.01f;
    const float deviation = WrapAngle(yaw - targetLastAngle);
    // The reference heading stays put while the check passes, so slow turning adds up. At 4
    // degrees a sample and a threshold of 10, the third sample is 12 degrees off, fails and
    // becomes the new reference.
    if (moving && std::fabs(deviation) <= stableAngleThreshold) {
        targetStableAngle = yaw;
        isTargetMovingAndStable = true;
    } else {
        targetLastAngle = yaw;
        targetLastPos = pos;
        isTargetMovingAndStable = false;
    }
}

void FreeForm::UpdateChase() {
    CameraController* follow = Follow();
    Engine::Transform* target = follow != nullptr ? follow->target.Get() : nullptr;
    if (target == nullptr) {
        return;
    }
    UpdateChaseStableAngle();
    const float dt = Engine::Time::DeltaTime();
    const float dev = WrapAngle(target->EulerAngles().y - GetTransform().EulerAngles().y);
    // The deviation that would be left if braking began now, as stopping takes speed squared over
    // twice the resistance. At speed 50 and resistance 100 that is 12.5 degrees, so 30 degrees
    // leave 17.5.
    const float predicted = dev - speedChaseCamera * std::fabs(speedChaseCamera) / (2 * chaseStopResistance);
    if (chaseState == ChaseState::Detecting) {
        if (std::fabs(predicted) > ChaseThreshold() && isTargetMovingAndStable) {
            speedChaseCamera += Sign(predicted) * chaseInitSpeed;
            SetChaseState(ChaseState::CameraMoving);
        }
    } else if (chaseState == ChaseState::CameraMoving) {
        // A changed sign means that braking now would already carry the camera past the heading,
        // or that it moves the wrong way. Detecting then lets the branch below slow it down.
        if (Sign(dev) != Sign(predicted) || Sign(dev) != Sign(speedChaseCamera)) {
            SetChaseState(ChaseState::Detecting);
        }
    }
    if (chaseState == ChaseState::CameraMoving) {
        // Farther off means harder acceleration: at 49 degrees and chaseAccSpeed 10 it is 10 * (7
        // + 2) = 90 degrees per second squared.
        speedChaseCamera += chaseAccSpeed * dt * Sign(predicted) * (std::sqrt(std::fabs(predicted)) + 2);
        speedChaseCamera = std::clamp(speedChaseCamera, -chaseMaxSpeed, chaseMaxSpeed);
    } else if (speedChaseCamera != 0) {
        const float braked = speedChaseCamera - Sign(speedChaseCamera) * chaseStopResistance * dt;
        // A sign change means the brake went through zero, so the speed ends at exactly 0 instead
        // of swinging back and forth.
        speedChaseCamera = Sign(braked) != Sign(speedChaseCamera) ? 0 : braked;
    } else {
        return;
    }
    x = speedChaseCamera * dt;
    correctCamera();
}

} // namespace Varlow
