/*
 * Makes gestures available to Lua: scripts create one with New, assign the onTouchUp handler
 * through a getter and setter pair, and can call TouchUp themselves.
 */
#include "kits/TouchKit_Gesture_GestureWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "kits/Gesture.h"

void TouchKit_Gesture_GestureWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using TouchKit::Gesture::Gesture;
    r.BeginClass<Gesture>("Gesture");
    r.Function("New", &LuaNew<Gesture, LuaCtor<>>);
    r.Var("onTouchUp", &LuaGetter<&Gesture::onTouchUp>, &LuaSetter<&Gesture::onTouchUp>);
    r.Function("TouchUp", &LuaFunctionOf<&Gesture::TouchUp>);
    r.EndClass();
}
