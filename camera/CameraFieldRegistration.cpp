#include "camera/CameraFieldRegistration.h"

#include "camera/CameraController.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "kits/constraints/SmoothLookAtConstraint.h"

namespace BrixFramework {

void CameraFieldRegistration::Register() {
    using R = Engine::ComponentFieldRegistry;
    using Varlow::CameraController;
    R::Type& follow = R::RegisterType<CameraController>("CameraController");
    if (follow.fields.empty()) {
        R::AddField(follow, "followSpeed", &CameraController::followSpeed);
        R::AddField(follow, "smartPivot", &CameraController::smartPivot);
        R::AddField(follow, "zoomOutStepValue", &CameraController::zoomOutStepValue);
        R::AddField(follow, "zoomOutStepValuePerFrame", &CameraController::zoomOutStepValuePerFrame);
        R::AddField(follow, "desiredDistance", &CameraController::desiredDistance);
    }
    R::RegisterType<SmoothLookAtConstraint>("SmoothLookAtConstraint");
}

} // namespace BrixFramework
