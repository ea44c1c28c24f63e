/*
 * Exposes TouchDelegate to Lua scripts under the class name "TouchDelegate". Register binds
 * methods through the LuaFunctionOf template, apart from the constructor and GetDownwardHitOnNav,
 * which has its own adapter because its position is both argument and result. The small getter and
 * setter functions adapt the two script variables.
 */
#include "touch/BrixFramework_TouchDelegateWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "kits/touch/Joystick.h"
#include "touch/TouchDelegate.h"

namespace {

using BrixFramework::TouchDelegate;

const Engine::LuaTable& GetTouchManager(TouchDelegate* self) {
    return self->TouchManager;
}
// Replaces the table only. The callbacks already read from the old table stay in use until
// TouchDelegate::UpdateLuaFunction runs again, as it does in GetInstance.
void SetTouchManager(TouchDelegate* self, Engine::LuaTable table) {
    self->TouchManager = std::move(table);
}
TouchControl* GetJoystickControl() {
    return TouchDelegate::JoystickControl();
}
// A control that isn't a Joystick becomes null in the cast, which clears the stored joystick.
void SetJoystickControl(TouchControl* control) {
    TouchDelegate::SetJoystickControl(dynamic_cast<Joystick*>(control));
}

// The position is passed in and comes back, after the flag, as three results.
int GetDownwardHitOnNav(lua_State* L) {
    return Engine::LuaBindDetail::Guarded(L, [L] {
        // The seven are x, y, z, height, radius, the navmesh mask and the direction search limit,
        // without optional ones.
        if (lua_gettop(L) != 7) {
            throw Engine::LuaException(Engine::LuaBindDetail::Upvalue(L, 1) + ": expected 7 arguments, got " +
                                       std::to_string(lua_gettop(L)));
        }
        using Engine::LuaTypeOf;
        float x = LuaTypeOf<float>::Check(L, 1);
        float y = LuaTypeOf<float>::Check(L, 2);
        float z = LuaTypeOf<float>::Check(L, 3);
        // x, y and z are passed by reference. On a miss they keep their values, so the script gets
        // its own position back next to a false flag.
        const bool hit = TouchDelegate::GetDownwardHitOnNav(
            x, y, z, LuaTypeOf<float>::Check(L, 4), LuaTypeOf<float>::Check(L, 5),
            LuaTypeOf<int>::Check(L, 6), LuaTypeOf<float>::Check(L, 7));
        // Push order is result order: the flag, then x, y and z; the returned 4 must match the
        // number of pushes.
        Engine::LuaPush(L, hit);
        Engine::LuaPush(L, x);
        Engine::LuaPush(L, y);
        Engine::LuaPush(L, z);
        return 4;
    });
}

} // namespace

void BrixFramework_TouchDelegateWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using T = TouchDelegate;
    r.BeginClass<T>("TouchDelegate");
    r.Function("New", &LuaNew<T, LuaCtor<LuaTable>>);
    r.Function("GetInstance", &LuaFunctionOf<&T::GetInstance>);
    r.Function("DelegateRefineTouchUpEvent", &LuaFunctionOf<&T::DelegateRefineTouchUpEvent>);
    r.Function("DelegateTouchUpEvent", &LuaFunctionOf<&T::DelegateTouchUpEvent>);
    r.Function("UpdateNavMeshBound", &LuaFunctionOf<&T::UpdateNavMeshBound>);
    r.Function("SetNavMeshBound", &LuaFunctionOf<&T::SetNavMeshBound>);
    r.Function("revokeNavMeshBound", &LuaFunctionOf<&T::revokeNavMeshBound>);
    r.Function("GetHitPosByNavmeshRay", &LuaFunctionOf<&T::GetHitPosByNavmeshRay>);
    // Bound directly, since the plain C function reads and pushes its values itself.
    r.Function("GetDownwardHitOnNav", &GetDownwardHitOnNav);
    r.Function("GetCapsuleTargetsInWorld", &LuaFunctionOf<&T::GetCapsuleTargetsInWorld>);
    r.Function("RayPositionInWorld", &LuaFunctionOf<&T::RayPositionInWorld>);
    r.Function("GetEntitiesInWorld", &LuaFunctionOf<&T::GetEntitiesInWorld>);
    r.Function("RayTargetInWorld", &LuaFunctionOf<&T::RayTargetInWorld>);
    r.Function("RayTarget", &LuaFunctionOf<&T::RayTarget>);
    r.Function("unregistEvent", &LuaFunctionOf<&T::unregistEvent>);
    r.Function("SetEnable", &LuaFunctionOf<&T::SetEnable>);
    r.Function("GetTimeSinceLastTouch", &LuaFunctionOf<&T::GetTimeSinceLastTouch>);
    r.Function("GetLastTouchTime", &LuaFunctionOf<&T::GetLastTouchTime>);
    r.Function("MoveTowardsDest", &LuaFunctionOf<&T::MoveTowardsDest>);
    r.Function("OnCheckDragOpera", &LuaFunctionOf<&T::OnCheckDragOpera>);
    r.Function("OnPinchRaise", &LuaFunctionOf<&T::OnPinchRaise>);
    // TouchManager belongs to an object, so its accessors take self; joystickControl is static and
    // its accessors take none.
    r.Var("TouchManager", &LuaGetter<&GetTouchManager>, &LuaSetter<&SetTouchManager>);
    r.Var("joystickControl", &LuaGetter<&GetJoystickControl>, &LuaSetter<&SetJoystickControl>);
    r.EndClass();
}
