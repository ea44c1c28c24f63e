/*
 * Binds four static calls of the fast-shadow manager to Lua, so that scripts can switch the
 * shadow, choose its target and shift, scale or reset the projector's bounds. The manager's shared
 * fields and its test reset are not bound here.
 */
#include "render/shadow/BrixFramework_Shadow_ShadowReceiverMgrWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "render/shadow/ShadowReceiverMgr.h"

void BrixFramework_Shadow_ShadowReceiverMgrWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::Shadow::ShadowReceiverMgr;
    r.BeginClass<ShadowReceiverMgr>("ShadowReceiverMgr");
    r.Function("EnableFastShadow", &LuaFunctionOf<&ShadowReceiverMgr::EnableFastShadow>);
    r.Function("SetFastShadowTarget", &LuaFunctionOf<&ShadowReceiverMgr::SetFastShadowTarget>);
    r.Function("SetProjectorBound", &LuaFunctionOf<&ShadowReceiverMgr::SetProjectorBound>);
    r.Function("ResetProjectorBound", &LuaFunctionOf<&ShadowReceiverMgr::ResetProjectorBound>);
    r.EndClass();
}
