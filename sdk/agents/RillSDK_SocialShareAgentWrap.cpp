/*
 * Publishes SocialShareAgent to Lua, including the callback through which results come back to the
 * script.
 */
#include "sdk/agents/RillSDK_SocialShareAgentWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/SocialShareAgent.h"

void RillSDK_SocialShareAgentWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using A = RillSDK::SocialShareAgent;
    r.BeginClass<A, RillSDK::PluginAgentBase>("SocialShareAgent");
    r.Function("New", &LuaNew<A, LuaCtor<>>);
    r.Function("SetStrategy", &LuaFunctionOf<&A::SetStrategy>);
    r.Function("SetLuaEventCallback", &LuaFunctionOf<&A::SetLuaEventCallback>);
    r.Function("Init", &LuaFunctionOf<&A::Init>);
    r.Function("ShareContent", &LuaFunctionOf<&A::ShareContent>);
    // Has its own name because its arguments differ from ShareContent's and because it returns a
    // number to the script, which ShareContent does not.
    r.Function("ShareContentFull", &LuaFunctionOf<&A::ShareContentFull>);
    r.EndClass();
}
