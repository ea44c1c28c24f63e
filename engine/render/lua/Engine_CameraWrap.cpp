/*
 * Publishes Camera to Lua as a class with Behaviour as its base. Register is one bracketed
 * sequence: the functions and variables named between BeginClass and EndClass belong to Camera.
 */
#include "engine/render/lua/Engine_CameraWrap.h"

#include "engine/core/lua/Engine_RectWrap.h"
#include "engine/render/Camera.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_CameraWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Camera, Behaviour>("Camera");
    // The conversions bind straight to the member functions, so scripts get their parameters and
    // results as C++ declares them.
    r.Function("WorldToScreenPoint", &LuaFunctionOf<&Camera::WorldToScreenPoint>);
    r.Function("ScreenToWorldPoint", &LuaFunctionOf<&Camera::ScreenToWorldPoint>);
    r.Function("WorldToViewportPoint", &LuaFunctionOf<&Camera::WorldToViewportPoint>);
    r.Function("ViewportToWorldPoint", &LuaFunctionOf<&Camera::ViewportToWorldPoint>);
    r.Function("ScreenToViewportPoint", &LuaFunctionOf<&Camera::ScreenToViewportPoint>);
    r.Function("ViewportToScreenPoint", &LuaFunctionOf<&Camera::ViewportToScreenPoint>);
    // Main sits in the getter place, and the null after it means no setter is supplied.
    r.Var("main", &LuaGetter<&Camera::Main>, nullptr);
    // These are registered by name alone, with no accessor given here, unlike the variables below.
    r.Field("orthographic");
    r.Field("orthographicSize");
    r.Field("fieldOfView");
    r.Field("nearClipPlane");
    r.Field("farClipPlane");
    r.Field("depth");
    r.Field("cullingMask");
    r.Var("backgroundColor", &LuaGetter<&Camera::backgroundColor>, &LuaSetter<&Camera::backgroundColor>);
    r.Var("rect", &LuaGetter<&Camera::rect>, &LuaSetter<&Camera::rect>);
    // Size and aspect come from member functions and have no setter.
    r.Var("pixelWidth", &LuaGetter<&Camera::PixelWidth>, nullptr);
    r.Var("pixelHeight", &LuaGetter<&Camera::PixelHeight>, nullptr);
    r.Var("aspect", &LuaGetter<&Camera::Aspect>, nullptr);
    r.EndClass();
}

} // namespace Engine
