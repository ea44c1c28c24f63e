/*
 * Drives a follow camera and an orbit component, both looked up in the node's clone once the
 * template is loaded. Activation either moves the camera over a given time or copies the previous
 * pose at once; during a timed move the orbit is held off so that it does not work against the
 * move. Most other calls are passed on to one of the two components and do nothing when it is
 * absent.
 */
#include "camera/TargetControllerNode.h"

#include "camera/CameraController.h"
#include "engine/core/RoutineRunner.h"

namespace BrixFramework {

void TargetControllerNode::LoadTemplateFinish() {
    // The clone must exist by now. Either lookup may come back empty, which is why later calls
    // test the reference first.
    cc = cloneGo->GetComponentInChildren<Varlow::CameraController>(true);
    ff = cloneGo->GetComponentInChildren<Varlow::FreeForm>(true);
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
    // The offset runs from the look point to the camera: a camera at (0, 5, -10) looking at (0, 1,
    // 0) gives (0, 4, -10).
    c->SetCameraState(0, cameraTransform->Rotation(),
                      cameraTransform->Position() - lookTransform->Position());
}

void TargetControllerNode::CopyPose(Engine::Transform& preNodeTransform) {
    // The follow camera is used unchecked here; callers must have tested it.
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
    // An orbit that is already off is left alone, because the end of the hold would switch it on.
    if (fixedTime > 0 && ff.Get() != nullptr && ff->IsEnabled()) {
        HoldOrbit(fixedTime);
    }
}

void TargetControllerNode::TargetNodeSwitch(TargetControllerNode& preNode,
                                            Engine::Transform* preNodeTransform, float fixedTime) {
    // The flag and the object are set directly, since going through active would start a chase
    // from the previous transform instead of a target switch.
    inActive = true;
    SetNodeActive(true);
    if (cc.Get() == nullptr || preNodeTransform == nullptr) {
        return;
    }
    if (fixedTime > 0) {
        const Varlow::CameraController* pre = preNode.cc.Get();
        // A previous node without a follow camera has no follow point, so the position of its
        // transform stands in.
        cc->TargetSwitch(pre != nullptr ? pre->getTargetPosWithOffset() : preNodeTransform->Position(),
                         *preNodeTransform, fixedTime);
    } else {
        CopyPose(*preNodeTransform);
    }
    if (fixedTime > 0 && ff.Get() != nullptr) {
        HoldOrbit(fixedTime);
    }
}

void TargetControllerNode::HoldOrbit(float dur) {
    // Both components must exist here. The orbit goes off at once, and only the return is delayed.
    ff->SetEnabled(false);
    Engine::RoutineRunner::Start(*cc.Get(), SetActiveCo(ff, dur));
}

// The routine is static and takes its arguments by value, so it does not depend on this node
// during the wait. The orbit is looked up again afterwards because it may have been destroyed
// meanwhile.
Engine::Routine TargetControllerNode::SetActiveCo(Engine::Ref<Varlow::FreeForm> orbit, float dur) {
    co_await Engine::WaitForSeconds{dur};
    if (Varlow::FreeForm* f = orbit.Get()) {
        f->SetEnabled(true);
    }
}

void TargetControllerNode::OnSetDefault() {
    if (Varlow::FreeForm* f = ff.Get()) {
        f->GetTransform().SetRotation(Engine::Quaternion::Identity());
    }
}

void TargetControllerNode::deactive() {
    BaseControllerNode::deactive();
    // Gives up the orbit finger, matching the check in RegEvent that accepts one only while the
    // node is active.
    UnregEvent();
}

void TargetControllerNode::StartChasePlayerBack() {
    if (Varlow::FreeForm* f = ff.Get()) {
        f->startAutoChaseTarget();
    }
}

void TargetControllerNode::StopChasePlayerBack() {
    if (Varlow::FreeForm* f = ff.Get()) {
        f->stopAutoChaseTarget();
    }
}

void TargetControllerNode::SetMonitorEvent(Varlow::FreeForm::MonitorCallback cb, float monitorMin,
                                           float monitorMax) {
    if (Varlow::FreeForm* f = ff.Get()) {
        f->SetMonitorEvent(std::move(cb), monitorMin, monitorMax);
    }
}

void TargetControllerNode::RegEvent(int fingerIndex) {
    if (Varlow::FreeForm* f = ff.Get(); f != nullptr && inActive) {
        f->RegEvent(fingerIndex);
    }
}

void TargetControllerNode::UnregEvent() {
    if (Varlow::FreeForm* f = ff.Get()) {
        f->UnregEvent();
    }
}

void TargetControllerNode::SetHorizAngelLimit(bool limit, float minAngel, float maxAngel) {
    if (Varlow::FreeForm* f = ff.Get()) {
        f->SetHorizAngelLimit(limit, minAngel, maxAngel);
    }
}

void TargetControllerNode::DisableOpera(bool disable) {
    if (Varlow::FreeForm* f = ff.Get()) {
        // active reads this enabled state to decide whether there is an orbit to hold.
        f->SetEnabled(!disable);
    }
}

} // namespace BrixFramework
