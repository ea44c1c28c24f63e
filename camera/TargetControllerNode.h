#pragma once

#include "camera/BaseControllerNode.h"
#include "engine/core/Ref.h"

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
    void active(Engine::Transform* preNodeTransform, float fixedTime) override;

    // Activation on a switch from another target node: moves from that node's follow point.
    void TargetNodeSwitch(TargetControllerNode& preNode, Engine::Transform* preNodeTransform,
                          float fixedTime);
    // Places the camera at once on the pose of `cameraTransform`, looking at `lookTransform`.
    void ForceSetConfig(Engine::Transform* cameraTransform, Engine::Transform* lookTransform);

    Varlow::CameraController* Follow() const;

private:
    // Takes the pose of `preNodeTransform` at once.
    void CopyPose(Engine::Transform& preNodeTransform);

    Engine::Ref<Varlow::CameraController> cc;
};

} // namespace BrixFramework
