/*
 * Publishes the camera node types to Lua under their C++ names. Each value is cast from the enum
 * itself, so the integers a script hands to AddControllerNode convert back to the same type even
 * if the enum is renumbered.
 */
#include "camera/BrixFramework_CameraControllerNodeTypeWrap.h"

#include "camera/CameraControllerNodeType.h"
#include "engine/script/LuaRegistrar.h"

void BrixFramework_CameraControllerNodeTypeWrap::Register(Engine::LuaRegistrar& r) {
    using T = BrixFramework::CameraControllerNodeType;
    r.BeginEnum<T>("CameraControllerNodeType");
    r.EnumValue("None", static_cast<int>(T::None));
    r.EnumValue("TargetController", static_cast<int>(T::TargetController));
    r.EnumValue("TrackController", static_cast<int>(T::TrackController));
    r.EnumValue("FaceTargetController", static_cast<int>(T::FaceTargetController));
    r.EnumValue("FreeTargetController", static_cast<int>(T::FreeTargetController));
    r.EnumValue("AnimatorTargetController", static_cast<int>(T::AnimatorTargetController));
    r.EndEnum();
}
