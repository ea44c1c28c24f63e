/*
 * Fills one script state with the camera wrappers in a single Bind call. The widgets bindings go
 * in first, then the component fields, and only then are the wrappers registered through one
 * registrar. The registrar keeps the current module as state, so each Register call lands in the
 * module that is open at that moment.
 */
#include "camera/CameraScriptBindings.h"

#include "camera/BezierControlPointModeWrap.h"
#include "camera/BezierWrap.h"
#include "camera/BrixFramework_BrixCameraManagerWrap.h"
#include "camera/BrixFramework_CameraControllerNodeTypeWrap.h"
#include "camera/BrixFramework_CameraGroupWrap.h"
#include "camera/BrixFramework_RolePreviewControlWrap.h"
#include "camera/BrixFramework_ShakeMonitorWrap.h"
#include "camera/BrixFramework_SingletonManagerBehaviour_BrixFramework_ShakeMonitorWrap.h"
#include "camera/CamTrackSplineWrap.h"
#include "camera/CameraComponentFields.h"
#include "engine/script/LuaRegistrar.h"
#include "widgets/WidgetsScriptBindings.h"

namespace Quern {

void CameraScriptBindings::Bind(Engine::LuaState& state) {
    WidgetsScriptBindings::Bind(state);
    CameraComponentFields::Register();
    Engine::LuaRegistrar r(state);
    r.BeginModule("");
    BezierControlPointModeWrap::Register(r);
    BezierWrap::Register(r);
    CamTrackSplineWrap::Register(r);
    // Nested inside the module opened above, so the two EndModule calls at the end must stay
    // paired with the two BeginModule calls.
    r.BeginModule("BrixFramework");
    BrixFramework_BrixCameraManagerWrap::Register(r);
    BrixFramework_CameraGroupWrap::Register(r);
    BrixFramework_CameraControllerNodeTypeWrap::Register(r);
    BrixFramework_ShakeMonitorWrap::Register(r);
    BrixFramework_RolePreviewControlWrap::Register(r);
    BrixFramework_SingletonManagerBehaviour_BrixFramework_ShakeMonitorWrap::Register(r);
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
