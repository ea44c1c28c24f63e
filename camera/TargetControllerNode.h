#pragma once

#include "camera/BaseControllerNode.h"
#include "camera/FreeForm.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Varlow {
class CameraController;
}

namespace BrixFramework {

// A node that follows a target with the follow camera found in its clone.
class TargetControllerNode : public BaseControllerNode {
public:
    using BaseControllerNode::BaseControllerNode;

    void LoadTemplateFinish() override;
    void SetTarget(Engine::Transform* tf, bool immidiate) override;
    void SaveCameraState() override;
    void SetCameraRotation(int type, float duration, float x, float y, float z, float distance) override;
    void OnSetDefault() override;
    void active(Engine::Transform* preNodeTransform, float fixedTime) override;
    void deactive() override;

    // Activation on a switch from another target node: moves from that node's follow point.
    void TargetNodeSwitch(TargetControllerNode& preNode, Engine::Transform* preNodeTransform,
                          float fixedTime);
    // Places the camera at once on the pose of `cameraTransform`, looking at `lookTransform`.
    void ForceSetConfig(Engine::Transform* cameraTransform, Engine::Transform* lookTransform);

    void StartChasePlayerBack();
    void StopChasePlayerBack();
    void SetMonitorEvent(Varlow::FreeForm::MonitorCallback cb, float monitorMin, float monitorMax);
    // Hands the orbit finger to the orbit component, only while the node is active.
    void RegEvent(int fingerIndex);
    void UnregEvent();
    void SetHorizAngelLimit(bool limit, float minAngel, float maxAngel);
    void DisableOpera(bool disable);

    Varlow::CameraController* Follow() const;
    Varlow::FreeForm* Orbit() const { return ff.Get(); }

private:
    // Takes the pose of `preNodeTransform` at once.
    void CopyPose(Engine::Transform& preNodeTransform);
    // Disables the orbit and gives it back after `dur` seconds of scaled time, on the follow camera's
    // object (the wait ends with it).
    void HoldOrbit(float dur);
    static Engine::Routine SetActiveCo(Engine::Ref<Varlow::FreeForm> orbit, float dur);

    Engine::Ref<Varlow::CameraController> cc;
    Engine::Ref<Varlow::FreeForm> ff;
};

} // namespace BrixFramework
