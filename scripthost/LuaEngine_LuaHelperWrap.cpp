#include "scripthost/LuaEngine_LuaHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "scripthost/LuaHelper.h"

void LuaEngine_LuaHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("LuaHelper");
    r.Function("OnCallLuaFunc", &LuaFunctionOf<&LuaEngine::LuaHelper::OnCallLuaFunc>);
    r.EndStaticLib();
}
