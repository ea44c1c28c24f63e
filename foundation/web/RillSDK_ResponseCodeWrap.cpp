/*
 * Gives Lua the request results as an enum; the numbers repeat those of ResponseCode and must
 * change together with them.
 */
#include "foundation/web/RillSDK_ResponseCodeWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "foundation/web/ResponseCode.h"

void RillSDK_ResponseCodeWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginEnum<RillSDK::ResponseCode>("ResponseCode");
    r.EnumValue("SUCC", 0);
    r.EnumValue("FAIL", 1);
    r.EnumValue("TIME_OUT", 2);
    r.EnumValue("ABORT", 3);
    r.EnumValue("UNKNOWN", 4);
    r.EndEnum();
}
