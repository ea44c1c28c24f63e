/*
 * Publishes CamTrackSpline to Lua under the same name, with Behaviour as its base. Register works
 * in a fixed order: BeginClass opens the class, the calls after it add variables, fields and
 * functions, and EndClass closes it. The string in each call is the name handed to the registrar,
 * so renaming a C++ member leaves the script name as it is, while editing the string changes it
 * for scripts.
 */
#include "camera/CamTrackSplineWrap.h"

#include "camera/CamTrackSpline.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace {

using BrixFramework::CamTrackSpline;

// The counts go through free functions that take the object as a pointer, since LuaGetter is given
// a plain function here and not a member function.
int ControlPointCount(const CamTrackSpline* self) {
    return self->ControlPointCount();
}
int CurveCount(const CamTrackSpline* self) {
    return self->CurveCount();
}

} // namespace

void CamTrackSplineWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using S = CamTrackSpline;
    r.BeginClass<S, Behaviour>("CamTrackSpline");
    // Each count is registered with a getter only; the argument after it stays null.
    r.Var("ControlPointCount", &LuaGetter<&ControlPointCount>, nullptr);
    r.Var("CurveCount", &LuaGetter<&CurveCount>, nullptr);
    // These two are registered by name alone, without an accessor.
    r.Field("Target");
    r.Field("TargetPosInCurve");
    r.Function("GetLocalPoint", &LuaFunctionOf<&S::GetLocalPoint>);
    r.Function("GetPoint", &LuaFunctionOf<&S::GetPoint>);
    r.Function("GetLocalVelocity", &LuaFunctionOf<&S::GetLocalVelocity>);
    r.Function("GetVelocity", &LuaFunctionOf<&S::GetVelocity>);
    r.Function("GetLocalDirection", &LuaFunctionOf<&S::GetLocalDirection>);
    r.Function("GetDirection", &LuaFunctionOf<&S::GetDirection>);
    r.Function("GetLocalLookRotation", &LuaFunctionOf<&S::GetLocalLookRotation>);
    r.Function("GetLookRotation", &LuaFunctionOf<&S::GetLookRotation>);
    r.Function("GetLocalNearestPoint", &LuaFunctionOf<&S::GetLocalNearestPoint>);
    r.Function("AlignTargetOnCurve", &LuaFunctionOf<&S::AlignTargetOnCurve>);
    r.Function("SetTargetOnCurve", &LuaFunctionOf<&S::SetTargetOnCurve>);
    r.Function("MoveTargetOnCurve", &LuaFunctionOf<&S::MoveTargetOnCurve>);
    r.Function("GetControlPoint", &LuaFunctionOf<&S::GetControlPoint>);
    r.Function("SetControlPoint", &LuaFunctionOf<&S::SetControlPoint>);
    r.Function("GetControlRotation", &LuaFunctionOf<&S::GetControlRotation>);
    r.Function("SetControlRotation", &LuaFunctionOf<&S::SetControlRotation>);
    r.Function("GetControlPointMode", &LuaFunctionOf<&S::GetControlPointMode>);
    r.Function("SetControlPointMode", &LuaFunctionOf<&S::SetControlPointMode>);
    r.Function("AddCurve", &LuaFunctionOf<&S::AddCurve>);
    r.Function("RemoveCurve", &LuaFunctionOf<&S::RemoveCurve>);
    r.Function("Reset", &LuaFunctionOf<&S::Reset>);
    r.EndClass();
}
