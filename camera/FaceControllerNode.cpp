/*
 * Drives a camera node through a SmoothLookAtConstraint found in its loaded template.
 * LoadTemplateFinish must run first with a live clone, since it finds the constraint and the
 * object that acts as the node; the other methods skip the constraint while it is absent.
 */
#include "camera/FaceControllerNode.h"

#include "kits/constraints/SmoothLookAtConstraint.h"

namespace BrixFramework {

void FaceControllerNode::LoadTemplateFinish() {
    Engine::GameObject* clone = cloneGo.Get();
    lookComp = clone->GetComponentInChildren<SmoothLookAtConstraint>(true);
    if (SmoothLookAtConstraint* look = lookComp.Get()) {
        look->recordInitPosition();
    }
    Engine::GameObject* rotateGo = Child(clone, "RotateGo");
    if (rotateGo != nullptr) {
        nodeGo = rotateGo;
    }
    if (Engine::GameObject* distGo = Child(rotateGo != nullptr ? rotateGo : clone, "DistGo")) {
        // The deepest object found becomes the node: DistGo, else RotateGo, else whatever nodeGo
        // already was. Without DistGo, minDist keeps its value.
        nodeGo = distGo;
        minDist = distGo->GetTransform().LocalPosition().z;
    }
}

SmoothLookAtConstraint* FaceControllerNode::LookComp() const {
    return lookComp.Get();
}

void FaceControllerNode::SetTarget(Engine::Transform* tf, bool /*immidiate*/) {
    if (SmoothLookAtConstraint* look = lookComp.Get()) {
        look->target = tf;
    }
}

void FaceControllerNode::SetCameraPosition(Engine::Vector3 cameraPosition) {
    if (Engine::Transform* t = GetNodeTransform()) {
        t->SetPosition(cameraPosition);
    }
    if (SmoothLookAtConstraint* look = lookComp.Get()) {
        look->recordInitPosition();
    }
}

void FaceControllerNode::active(Engine::Transform* preNodeTransform, float fixedTime) {
    BaseControllerNode::active(preNodeTransform, fixedTime);
    SmoothLookAtConstraint* look = lookComp.Get();
    Engine::Transform* node = GetNodeTransform();
    if (fixedTime > 0 && look != nullptr && preNodeTransform != nullptr && node != nullptr) {
        // Shifts the start so that the node, not the constraint's object, begins at the previous
        // camera: with the constraint at 10, the node at 8 and the previous camera at 20, the
        // start is 22.
        const Engine::Vector3 start =
            preNodeTransform->Position() + look->GetTransform().Position() - node->Position();
        look->SmoothBackTransform(start, preNodeTransform->Rotation(), fixedTime, minDist);
    }
}

} // namespace BrixFramework
