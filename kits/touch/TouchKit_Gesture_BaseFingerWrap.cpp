/*
 * Publishes TouchKit::Gesture::BaseFinger to Lua as a class whose seven fields scripts can both
 * read and write. Each field keeps its C++ name and goes through a getter and a setter
 * instantiated from the member pointer, so the accessors follow the member's type. No New function
 * is registered with it, unlike in the Gesture binding.
 */
#include "kits/touch/TouchKit_Gesture_BaseFingerWrap.h"

#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "kits/touch/BaseFinger.h"

void TouchKit_Gesture_BaseFingerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using TouchKit::Gesture::BaseFinger;
    r.BeginClass<BaseFinger>("BaseFinger");
    r.Var("fingerIndex", &LuaGetter<&BaseFinger::fingerIndex>, &LuaSetter<&BaseFinger::fingerIndex>);
    r.Var("touchCount", &LuaGetter<&BaseFinger::touchCount>, &LuaSetter<&BaseFinger::touchCount>);
    r.Var("startPosition", &LuaGetter<&BaseFinger::startPosition>, &LuaSetter<&BaseFinger::startPosition>);
    r.Var("position", &LuaGetter<&BaseFinger::position>, &LuaSetter<&BaseFinger::position>);
    r.Var("deltaPosition", &LuaGetter<&BaseFinger::deltaPosition>, &LuaSetter<&BaseFinger::deltaPosition>);
    r.Var("actionTime", &LuaGetter<&BaseFinger::actionTime>, &LuaSetter<&BaseFinger::actionTime>);
    r.Var("deltaTime", &LuaGetter<&BaseFinger::deltaTime>, &LuaSetter<&BaseFinger::deltaTime>);
    r.EndClass();
}
