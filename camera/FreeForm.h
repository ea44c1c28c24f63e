#pragma once

#include "camera/ChaseState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "kits/touch/Gesture.h"

#include <functional>
#include <string>
#include <vector>

namespace Varlow {

class CameraController;

// The touch orbit of the follow camera on the same object: swipes of the orbit finger turn yaw and pitch
// (within limits), pinches zoom within MinDistance..MaxDistance while the target is idle, and the chase
// swings the camera back behind a target that walks steadily. A monitor callback hears the zoom pass the
// near (kind 0) and far (kind 1) distances.
class FreeForm : public Engine::Behaviour {
public:
    using MonitorCallback = std::function<void(float distance, int kind)>;

    std::string_view TypeName() const override { return "FreeForm"; }

    bool cameraEnabled = true;
    int cameraMode = 1;
    bool controllerEnabled = false;
    bool controllerInvertY = true;
    bool mouseInvertY = false;
    bool lockMouseCursor = false;
    bool ChaseTargetBack = false;
    Engine::Vector2 controllerSensitivity{1, 0.7f};
    float MaxRotateDegreeX = 360;
    float MaxRotateDegreeY = 90;
    float ToNearDist = 0;
    float ToFarDist = 0;
    MonitorCallback MonitorEvent;
    float x = 0;
    std::string rightAxisXName;
    std::string rightAxisYName;
    bool limitHorizAngel = false;
    float horizMinAngel = 0;
    float horizMaxAngel = 0;
    bool EnableDistance = true;
    float MinDistance = 12;
    float MaxDistance = 20;
    float CurDistance = 15;
    float MinAngel = 135;
    float MaxAngel = 150;
    float CurAngel = 140;
    bool AutoLook = false;
    Engine::Vector3 AutoSqrtRatio;
    float deltaAngle = 0;
    std::vector<float> chaseDelayFirstTime{0.1f, 2.0f};
    std::vector<float> chaseThresholdFirstTime{100, 60};
    std::vector<float> chaseDelaySubsequent{1.5f, 3.0f, 5.0f};
    std::vector<float> chaseThresholdSubsequent{60, 45, 30};
    float chaseRecoverTime = 3;
    float chaseStopResistance = 100;
    float chaseInitSpeed = 10;
    float chaseMaxSpeed = 55;
    float chaseAccSpeed = 10;
    float stableAngleThreshold = 10;
    float speedChaseCamera = 0;
    int fingerIndex = -1;

    void RegEvent(int fIndex);
    void UnregEvent();
    void SetHorizAngelLimit(bool limitHoriz, float minAngel, float maxAngel);
    void SetMonitorEvent(MonitorCallback cb, float monitorMin, float monitorMax);
    void startAutoChaseTarget();
    void stopAutoChaseTarget() { chaseState = ChaseState::Stop; }
    void AutoCorrectCamera() { correctCamera(); }
    ChaseState GetChaseState() const { return chaseState; }
    bool IsTargetMovingAndStable() const { return isTargetMovingAndStable; }

    void Gesture_On_Swipe(const TouchKit::Gesture::GesturePtr& gesture);
    void Gesture_On_PinchIn(const TouchKit::Gesture::GesturePtr& gesture);
    void Gesture_On_PinchOut(const TouchKit::Gesture::GesturePtr& gesture);
    void Gesture_On_SwipeStart(const TouchKit::Gesture::GesturePtr& /*gesture*/) {}

    // The chase threshold `seconds` after the chase started (first phase) or detection began (later).
    float ChaseThreshold() const;

protected:
    void Start() override;
    void OnEnable() override { stopAutoChaseTarget(); }
    void Update() override;
    void OnDestroy() override { UnregEvent(); }

private:
    void SetChaseState(ChaseState state);
    void correctCamera();
    void UpdateChaseStableAngle();
    void UpdateChase();
    bool TargetIsIdle() const;
    // One wheel notch a frame: +1 up (nearer), -1 down (farther), 0 without scrolling.
    static int WheelStep();
    CameraController* Follow() const;

    Engine::Ref<CameraController> cameraController;
    bool smartPivotInit = true;
    float clampDistance = 0;
    float preControllerDistance = 0;
    float targetStableAngle = 0;
    float targetLastAngle = 0;
    Engine::Vector3 targetLastPos;
    bool isTargetMovingAndStable = false;
    float lastUpdateChaseStableTime = 0;
    float chaseStartTime = 0;
    float chaseDetectTime = 0;
    ChaseState chaseState = ChaseState::Stop;
    bool alreadyRegEvent = false;
    bool canNearCallBack = false;
};

} // namespace Varlow
