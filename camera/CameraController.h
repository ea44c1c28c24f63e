#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace Varlow {

// The follow camera on a target node's camera object: keeps its object `distance` behind a pivot (the
// target plus a turned offset), looking along `desiredRotation`. On top: a timed state change, a chase from
// an earlier pose and a target switch that carries the pivot over.
class CameraController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CameraController"; }

    float followSpeed = 1;
    Engine::Ref<Engine::Transform> target;
    Engine::Vector3 offsetVector;
    bool smartPivot = true;
    float zoomOutStepValue = 3;
    float zoomOutStepValuePerFrame = 0.1f;
    bool cameraNormalMode = false;
    float startingY = 0;
    Engine::Quaternion desiredRotation;
    float desiredDistance = 5;
    bool initDone = false;

    void SetTarget(Engine::Transform* tgtTrans);
    Engine::Vector3 getTargetPosWithOffset() const { return targetPosWithOffset; }
    float Distance() const { return distance; }
    void SaveCameraState();
    void SetCameraState(int type, float duration, float x, float y, float z, float destDistance);
    void SetCameraState(float duration, Engine::Quaternion lookAt, Engine::Vector3 pivotToCam);
    void ChaseToCamera(Engine::Transform& start, float duration);
    void TargetSwitch(Engine::Vector3 preChasePos, Engine::Transform& start, float duration);
    void InitSmartPivot();
    void DisableSmartPivot();

protected:
    void Update() override;

private:
    void StartStateChange(float duration);
    void FollowStep(float dt);
    void ChaseStep(float dt);

    Engine::Vector3 prevTargetPos;
    Engine::Vector3 prevPosition;
    float distance = 0;
    Engine::Vector3 targetPosWithOffset;
    // Before any saved or valid destination, a state change goes to the identity at the starting distance.
    float savedDistance = 5;
    Engine::Quaternion savedRotation;
    float setElpasedTime = 0;
    float setDuration = 0;
    float setDestDistance = 5;
    Engine::Quaternion setDestRotation;
    Engine::Vector3 setStartPosition;
    Engine::Quaternion setStartRotation;
    Engine::Vector3 chaseStartPosition;
    Engine::Quaternion chaseStartRotation;
    float chaseDuration = 0;
    float chaseElpasedTime = 0;
    Engine::Quaternion chaseToRotation;
    bool switchMode = false;
    Engine::Vector3 preChaseTargetPosition;
    float preChaseDist = 0;
};

} // namespace Varlow
