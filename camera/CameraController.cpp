/*
 * Moves a camera after its target once per Update. A running state change blends from the stored
 * start pose to the destination; otherwise FollowStep places the camera. ChaseStep runs last and
 * bends the pose just written, so its end point moves along with the target. SetTarget must come
 * first, because Update does nothing until it has run and the target still exists. The timed moves
 * share one pattern: a setter stores the start, duration and zero elapsed time, and Update counts
 * the time up.
 */
#include "camera/CameraController.h"

#include "engine/core/Time.h"

#include <cmath>

using Engine::Quaternion;
using Engine::Vector3;

namespace Varlow {

namespace {

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// Interpolates two position vectors as vectors: the direction by angle, the length linearly. A zero end
// falls back to a straight line.
Vector3 SlerpVector(Vector3 a, Vector3 b, float t) {
    // The lengths are needed as divisors below, so an end shorter than 1e-6 has no usable
    // direction and takes the straight line.
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    if (la < 1e-6f || lb < 1e-6f) {
        return Lerp(a, b, t);
    }
    const Vector3 na = a * (1 / la);
    const Vector3 nb = b * (1 / lb);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    const float cosAngle = std::fmax(-1.0f, std::fmin(1.0f, Vector3::Dot(na, nb)));
    const float angle = std::acos(cosAngle);
    Vector3 dir;
    // Nearly parallel vectors have a cross product close to zero, which gives no axis to turn
    // about.
    if (angle < 1e-5f) {
        dir = Lerp(na, nb, t);
    } else {
        Vector3 axis = Vector3::Cross(na, nb);
        if (axis.Magnitude() < 1e-6f) {
            // Opposite directions: turn about any axis at right angles to a.
            axis = Vector3::Cross(na, std::fabs(na.y) < 0.99f ? Vector3::Up() : Vector3::Right());
        }
        // The factor turns radians into degrees: ends at right angles with t = 0.5 give a turn of
        // 45 degrees.
        dir = Quaternion::AngleAxis(angle * t * 57.29578f, axis) * na;
    }
    const float len = la + (lb - la) * t;
    const float m = dir.Magnitude();
    // Rescales to the interpolated length, because the blended direction need not have length 1.
    // Lengths 2 and 4 at t = 0.5 give 3.
    return m > 0 ? dir * (len / m) : dir;
}

Vector3 Back(float distance) {
    return {0, 0, -distance};
}

} // namespace

// A null target is ignored and the previous one stays. The distance jumps to the desired one and
// the target's position is recorded, so the first follow step starts without a zoom or a leap from
// an old place.
void CameraController::SetTarget(Engine::Transform* tgtTrans) {
    if (tgtTrans == nullptr) {
        return;
    }
    target = tgtTrans;
    cameraNormalMode = true;
    distance = desiredDistance;
    prevTargetPos = tgtTrans->Position();
    prevPosition = GetTransform().Position();
    initDone = true;
}

void CameraController::SaveCameraState() {
    // Saves the distance being aimed for, not the current one, so a save during a zoom keeps its
    // goal.
    savedDistance = desiredDistance;
    savedRotation = GetTransform().Rotation();
}

// Type 0 returns to the saved state and ignores the other pose arguments, type 1 reads x, y, z as
// Euler angles, and type 2 reads them as a view direction. Another type keeps the destination of
// the previous change but still starts the timer. A destDistance of 0 or less means the current
// desired distance.
void CameraController::SetCameraState(int type, float duration, float x, float y, float z,
                                      float destDistance) {
    const float dist = destDistance > 0 ? destDistance : desiredDistance;
    if (type == 0) {
        setDestRotation = savedRotation;
        setDestDistance = savedDistance;
    } else if (type == 1) {
        setDestRotation = Quaternion::Euler(x, y, z);
        setDestDistance = dist;
    } else if (type == 2) {
        const Vector3 dir{x, y, z};
        setDestRotation = dir.Magnitude() > 0 ? Quaternion::LookRotation(dir) : Quaternion::Identity();
        setDestDistance = dist;
    }
    StartStateChange(duration);
}

void CameraController::SetCameraState(float duration, Quaternion lookAt, Vector3 pivotToCam) {
    const Vector3 f = lookAt * Vector3::Forward();
    // Splits pivotToCam into the distance along the view and a remainder at right angles to it.
    // With an identity rotation and (0, 2, -5), the distance is 5 and offsetVector becomes (0, 2,
    // 0).
    const float dist = Vector3::Dot(f, pivotToCam * -1.0f);
    setDestDistance = dist;
    setDestRotation = lookAt;
    offsetVector = pivotToCam + f * dist;
    StartStateChange(duration);
}

void CameraController::StartStateChange(float duration) {
    Engine::Transform& self = GetTransform();
    setStartPosition = self.Position();
    setStartRotation = self.Rotation();
    // A zero duration never enters the blend in Update, so the destination is applied here at
    // once. Without a target only the rotation and distances can be set, as there is no pivot to
    // place the camera behind.
    if (duration == 0) {
        distance = desiredDistance = setDestDistance;
        desiredRotation = setDestRotation;
        self.SetRotation(desiredRotation);
        if (Engine::Transform* t = target.Get()) {
            const Vector3 pivot = t->Position() + desiredRotation * offsetVector;
            self.SetPosition(pivot + desiredRotation * Back(distance));
            prevTargetPos = t->Position();
            prevPosition = self.Position();
        }
    }
    setDuration = duration;
    setElpasedTime = 0;
}

// Puts the camera at the start pose; ChaseStep then leads it to wherever the follow code wants it
// in each frame. A duration of 0 means no chase, and the next follow step takes the camera back.
void CameraController::ChaseToCamera(Engine::Transform& start, float duration) {
    Engine::Transform& self = GetTransform();
    chaseStartPosition = start.Position();
    chaseStartRotation = start.Rotation();
    chaseDuration = duration;
    chaseElpasedTime = 0;
    chaseToRotation = self.Rotation();
    self.SetPosition(chaseStartPosition);
    self.SetRotation(chaseStartRotation);
    switchMode = false;
}

void CameraController::TargetSwitch(Vector3 preChasePos, Engine::Transform& start, float duration) {
    Engine::Transform& self = GetTransform();
    preChaseTargetPosition = preChasePos;
    chaseStartRotation = start.Rotation();
    chaseDuration = duration;
    chaseElpasedTime = 0;
    // The camera's own rotation is the goal of the turn and has to be read before the start pose
    // overwrites it below.
    chaseToRotation = self.Rotation();
    preChaseDist = Vector3::Distance(preChasePos, start.Position());
    switchMode = true;
    self.SetPosition(start.Position());
    self.SetRotation(start.Rotation());
}

void CameraController::InitSmartPivot() {
    cameraNormalMode = false;
    // Despite its name, startingY holds the rotation about x. DisableSmartPivot puts it back and
    // keeps the other two angles.
    startingY = GetTransform().EulerAngles().x;
}

void CameraController::DisableSmartPivot() {
    cameraNormalMode = true;
    const Vector3 e = GetTransform().EulerAngles();
    GetTransform().SetRotation(Quaternion::Euler(startingY, e.y, e.z));
}

void CameraController::Update() {
    Engine::Transform* t = target.Get();
    if (!initDone || t == nullptr) {
        return;
    }
    const float dt = Engine::Time::DeltaTime();
    Engine::Transform& self = GetTransform();
    // Time is added after the blend, so a change of 1 second at 0.25 per frame uses k = 0, 0.25,
    // 0.5 and 0.75; FollowStep then takes over at the destination. The test also rules out a
    // division by zero.
    if (setDuration > setElpasedTime) {
        const float k = setElpasedTime / setDuration;
        desiredRotation = setDestRotation;
        // Both distances are set together, so no zoom is left over when following resumes.
        desiredDistance = distance = setDestDistance;
        self.SetRotation(Quaternion::Slerp(setStartRotation, setDestRotation, k));
        const Vector3 pivot = t->Position() + desiredRotation * offsetVector;
        self.SetPosition(Lerp(setStartPosition, pivot + desiredRotation * Back(distance), k));
        setElpasedTime += dt;
        prevTargetPos = t->Position();
        prevPosition = self.Position();
    } else {
        FollowStep(dt);
    }
    ChaseStep(dt);
}

// Needs a live target, which Update has checked. Rebuilds the pose for the target's previous
// position, then moves from there towards the pose for its present position.
void CameraController::FollowStep(float dt) {
    Engine::Transform& t = *target.Get();
    Engine::Transform& self = GetTransform();
    self.SetRotation(desiredRotation);
    if (distance < 0) {
        distance = 0;
    }
    const Quaternion targetRot = t.Rotation();
    const Vector3 snapped = prevTargetPos + targetRot * offsetVector + desiredRotation * Back(distance);
    self.SetPosition(snapped);
    if (cameraNormalMode || !smartPivot) {
        // The zoom step is scaled to 30 frames per second: the default 0.1 gives 0.1 per frame at
        // that rate, or 3 units per second. The fmin and fmax below stop it from overshooting.
        const float step = zoomOutStepValuePerFrame * dt * 30;
        if (distance < desiredDistance) {
            distance = std::fmin(distance + step, desiredDistance);
        } else if (distance > desiredDistance) {
            distance = std::fmax(distance - step, desiredDistance);
        }
    }
    Vector3 dest = snapped + (t.Position() - prevTargetPos);
    targetPosWithOffset = t.Position() + targetRot * offsetVector;
    if (cameraNormalMode || !smartPivot) {
        dest = targetPosWithOffset + desiredRotation * Back(distance);
    } else {
        const Vector3 e = desiredRotation.EulerAngles();
        const Vector3 smartOffset = Quaternion::Euler(startingY, e.y, e.z) * Back(distance);
        const float len = smartOffset.Magnitude();
        // With the smart pivot active, the camera backs off by one fixed step while it is closer
        // than the wanted distance by more than that step. At length 5 and a gap of 4.8 with a
        // step of 0.1, it moves by 0.1.
        if (len - Vector3::Distance(snapped, targetPosWithOffset) > zoomOutStepValuePerFrame && len > 0) {
            dest = dest + smartOffset * (zoomOutStepValuePerFrame / len);
        }
    }
    prevTargetPos = t.Position();
    prevPosition = snapped;
    const Vector3 way = dest - snapped;
    const float remaining = way.Magnitude();
    const float maxStep = followSpeed * dt;
    // Caps the move at followSpeed * dt. With speed 1 and dt 0.02, a way of 0.5 is covered by 0.02
    // in this frame; a shorter way ends exactly at dest.
    self.SetPosition(remaining > maxStep ? snapped + way * (maxStep / remaining) : dest);
}

void CameraController::ChaseStep(float dt) {
    if (!(chaseDuration > 0 && chaseDuration > chaseElpasedTime)) {
        return;
    }
    Engine::Transform& self = GetTransform();
    const float k = chaseElpasedTime / chaseDuration;
    if (switchMode) {
        // In a target switch the pivot travels from the old target to the new one, and the
        // distance and rotation blend around it. Halfway between distances 8 and 5 the camera is
        // 6.5 from the pivot.
        const Vector3 pivot = SlerpVector(preChaseTargetPosition, targetPosWithOffset, k);
        const float dist = k * distance + (1 - k) * preChaseDist;
        const Quaternion rot = Quaternion::Slerp(chaseStartRotation, chaseToRotation, k);
        self.SetPosition(pivot + rot * Back(dist));
        const Vector3 look = pivot - self.Position();
        // With the camera exactly on the pivot there is no direction to look in, so the blended
        // rotation is not applied.
        if (look.Magnitude() > 0) {
            self.SetRotation(Quaternion::LookRotation(look));
        }
    } else {
        // Blends towards the pose that Update wrote earlier in this frame, so this has to run
        // after the follow or state change step.
        self.SetRotation(Quaternion::Slerp(chaseStartRotation, self.Rotation(), k));
        self.SetPosition(SlerpVector(chaseStartPosition, self.Position(), k));
    }
    chaseElpasedTime += dt;
}

} // namespace Varlow
