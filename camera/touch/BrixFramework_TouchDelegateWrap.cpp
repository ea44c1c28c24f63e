/*
 * Publishes the touch bridge to Lua as the class TouchDelegate, pairing each script name with a
 * C++ function. The two variables go through the small accessors above Register, which read and
 * write either the object's table or the joystick shared by the class.
 */
#include "camera/touch/BrixFramework_TouchDelegateWrap.h"

#include "camera/touch/TouchDelegate.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "kits/touch/Joystick.h"

namespace {

using BrixFramework::TouchDelegate;

const Engine::LuaTable& GetTouchManager(TouchDelegate* self) {
    return self->TouchManager;
}
void SetTouchManager(TouchDelegate* self, Engine::LuaTable table) {
    // Replaces only the table. The functions cached from the old one stay in use until
    // UpdateLuaFunction runs, as GetInstance makes it do.
    self->TouchManager = std::move(table);
}
TouchControl* GetJoystickControl() {
    return TouchDelegate::JoystickControl();
}
void SetJoystickControl(TouchControl* control) {
    // The cast gives null for a control that is not a Joystick, so assigning one clears the shared
    // joystick.
    TouchDelegate::SetJoystickControl(dynamic_cast<Joystick*>(control));
}

} // namespace

void BrixFramework_TouchDelegateWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using T = TouchDelegate;
    r.BeginClass<T>("TouchDelegate");
    // The constructor only stores the table; reading its functions is left to GetInstance.
    r.Function("New", &LuaNew<T, LuaCtor<LuaTable>>);
    r.Function("GetInstance", &LuaFunctionOf<&T::GetInstance>);
    r.Function("DelegateRefineTouchUpEvent", &LuaFunctionOf<&T::DelegateRefineTouchUpEvent>);
    r.Function("DelegateTouchUpEvent", &LuaFunctionOf<&T::DelegateTouchUpEvent>);
    r.Function("unregistEvent", &LuaFunctionOf<&T::unregistEvent>);
    r.Function("SetEnable", &LuaFunctionOf<&T::SetEnable>);
    r.Function("GetTimeSinceLastTouch", &LuaFunctionOf<&T::GetTimeSinceLastTouch>);
    r.Function("GetLastTouchTime", &LuaFunctionOf<&T::GetLastTouchTime>);
    r.Function("MoveTowardsDest", &LuaFunctionOf<&T::MoveTowardsDest>);
    r.Function("OnCheckDragOpera", &LuaFunctionOf<&T::OnCheckDragOpera>);
    r.Function("OnPinchRaise", &LuaFunctionOf<&T::OnPinchRaise>);
    r.Var("TouchManager", &LuaGetter<&GetTouchManager>, &LuaSetter<&SetTouchManager>);
    r.Var("joystickControl", &LuaGetter<&GetJoystickControl>, &LuaSetter<&SetJoystickControl>);
    r.EndClass();
}
