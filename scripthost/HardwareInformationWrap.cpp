/*
 * Publishes the three device queries to Lua as a static library, called without an object.
 */
#include "scripthost/HardwareInformationWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "scripthost/HardwareInformation.h"

void HardwareInformationWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("HardwareInformation");
    r.Function("GetBattery", &LuaFunctionOf<&HardwareInformation::GetBattery>);
    // The result comes back through an int reference, not as a return value.
    r.Function("GetNetWork", &LuaFunctionOf<&HardwareInformation::GetNetWork>);
    r.Function("GetServerDelay", &LuaFunctionOf<&HardwareInformation::GetServerDelay>);
    r.EndStaticLib();
}
