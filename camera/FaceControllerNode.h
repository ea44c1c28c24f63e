#pragma once

#include "camera/BaseControllerNode.h"
#include "engine/core/Ref.h"

class SmoothLookAtConstraint;

namespace BrixFramework {

// A node that looks at a target from a placed point, gliding back to that point when it takes over.
class FaceControllerNode : public BaseControllerNode {
public:
    using BaseControllerNode::BaseControllerNode;

    void LoadTemplateFinish() override;
    void SetTarget(Engine::Transform* tf, bool immidiate) override;
    void SetCameraPosition(Engine::Vector3 cameraPosition) override;
    void active(Engine::Transform* preNodeTransform, float fixedTime) override;

    SmoothLookAtConstraint* LookComp() const;
    float minDist = 0;

private:
    Engine::Ref<SmoothLookAtConstraint> lookComp;
};

} // namespace BrixFramework
