#include "camera/TargetControllerNode.h"

#include "camera/CameraController.h"

namespace BrixFramework {

void TargetControllerNode::LoadTemplateFinish() {
    cc = cloneGo->GetComponentInChildren<Varlow::CameraController>(true);
}

Varlow::CameraController* TargetControllerNode::Follow() const {
    return cc.Get();
}

void TargetControllerNode::SetTarget(Engine::Transform* tf, bool /*immidiate*/) {
    if (Varlow::CameraController* c = cc.Get()) {
        c->SetTarget(tf);
    }
}

void TargetControllerNode::SaveCameraState() {
    if (Varlow::CameraController* c = cc.Get()) {
        c->SaveCameraState();
    }
}

void TargetControllerNode::SetCameraRotation(int type, float duration, float x, float y, float z,
                                             float distance) {
    if (Varlow::CameraController* c = cc.Get()) {
        c->SetCameraState(type, duration, x, y, z, distance);
    }
}

void TargetControllerNode::ForceSetConfig(Engine::Transform* cameraTransform,
                                          Engine::Transform* lookTransform) {
    Varlow::CameraController* c = cc.Get();
    if (c == nullptr || cameraTransform == nullptr || lookTransform == nullptr) {
        return;
    }
    c->target = lookTransform;
    c->SetCameraState(0, cameraTransform->Rotation(),
                      cameraTransform->Position() - lookTransform->Position());
}

void TargetControllerNode::CopyPose(Engine::Transform& preNodeTransform) {
    Engine::Transform& t = cc->GetTransform();
    t.SetPosition(preNodeTransform.Position());
    t.SetRotation(preNodeTransform.Rotation());
}

void TargetControllerNode::active(Engine::Transform* preNodeTransform, float fixedTime) {
    BaseControllerNode::active(preNodeTransform, fixedTime);
    if (cc.Get() == nullptr || preNodeTransform == nullptr) {
        return;
    }
    if (fixedTime > 0) {
        cc->ChaseToCamera(*preNodeTransform, fixedTime);
    } else {
        CopyPose(*preNodeTransform);
    }
}

void TargetControllerNode::TargetNodeSwitch(TargetControllerNode& preNode,
                                            Engine::Transform* preNodeTransform, float fixedTime) {
    inActive = true;
    SetNodeActive(true);
    if (cc.Get() == nullptr || preNodeTransform == nullptr) {
        return;
    }
    if (fixedTime > 0) {
        const Varlow::CameraController* pre = preNode.cc.Get();
        cc->TargetSwitch(pre != nullptr ? pre->getTargetPosWithOffset() : preNodeTransform->Position(),
                         *preNodeTransform, fixedTime);
    } else {
        CopyPose(*preNodeTransform);
    }
}

} // namespace BrixFramework
