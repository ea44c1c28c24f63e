#include "scripthost/HardwareInformationWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "scripthost/HardwareInformation.h"

void HardwareInformationWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("HardwareInformation");
    r.Function("GetBattery", &LuaFunctionOf<&HardwareInformation::GetBattery>);
    r.EndStaticLib();
}
