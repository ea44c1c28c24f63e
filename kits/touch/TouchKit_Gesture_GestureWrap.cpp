/*
 * Publishes the Gesture class to Lua with BaseFinger named as its base, adding three fields of its
 * own, each with a getter and a setter.
 */
#include "kits/touch/TouchKit_Gesture_GestureWrap.h"

#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "kits/touch/Gesture.h"

void TouchKit_Gesture_GestureWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using TouchKit::Gesture::Gesture;
    r.BeginClass<Gesture, TouchKit::Gesture::BaseFinger>("Gesture");
    // LuaCtor<> lists no argument types, so scripts create a Gesture without arguments.
    r.Function("New", &LuaNew<Gesture, LuaCtor<>>);
    r.Var("swipeVector", &LuaGetter<&Gesture::swipeVector>, &LuaSetter<&Gesture::swipeVector>);
    r.Var("swipeLength", &LuaGetter<&Gesture::swipeLength>, &LuaSetter<&Gesture::swipeLength>);
    r.Var("deltaPinch", &LuaGetter<&Gesture::deltaPinch>, &LuaSetter<&Gesture::deltaPinch>);
    r.EndClass();
}
