#pragma once

#include "camera/BaseControllerNode.h"

namespace BrixFramework {

// A node at a fixed point that scripts move.
class FreeControllerNode : public BaseControllerNode {
public:
    using BaseControllerNode::BaseControllerNode;

    void LoadTemplateFinish() override;
    // Moves the camera object and the "Cube" to `cameraPosition`.
    void SetCameraPosition(Engine::Vector3 cameraPosition) override;

    Engine::Ref<Engine::GameObject> cubeGo;
};

} // namespace BrixFramework
