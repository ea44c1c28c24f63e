/*
 * Picks the node object and the "Cube" out of the loaded template and moves both to the same world
 * position, skipping either one that is absent.
 */
#include "camera/FreeControllerNode.h"

namespace BrixFramework {

void FreeControllerNode::LoadTemplateFinish() {
    if (Engine::GameObject* parent = Child(cloneGo.Get(), "CameraParentGo")) {
        nodeGo = parent;
    }
    cubeGo = Child(cloneGo.Get(), "Cube");
}

void FreeControllerNode::SetCameraPosition(Engine::Vector3 cameraPosition) {
    if (Engine::Transform* t = GetNodeTransform()) {
        t->SetPosition(cameraPosition);
    }
    if (Engine::GameObject* cube = cubeGo.Get()) {
        cube->GetTransform().SetPosition(cameraPosition);
    }
}

} // namespace BrixFramework
