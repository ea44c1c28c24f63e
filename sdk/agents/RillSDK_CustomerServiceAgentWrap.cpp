/*
 * Publishes CustomerServiceAgent to Lua with its strategy choice, setup, two display calls and the
 * setters for user and server details. It only registers functions; none of them runs here.
 */
#include "sdk/agents/RillSDK_CustomerServiceAgentWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/CustomerServiceAgent.h"

void RillSDK_CustomerServiceAgentWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using A = RillSDK::CustomerServiceAgent;
    r.BeginClass<A, RillSDK::PluginAgentBase>("CustomerServiceAgent");
    r.Function("New", &LuaNew<A, LuaCtor<>>);
    r.Function("SetStrategy", &LuaFunctionOf<&A::SetStrategy>);
    r.Function("Init", &LuaFunctionOf<&A::Init>);
    r.Function("ShowMain", &LuaFunctionOf<&A::ShowMain>);
    // Lua names are case-sensitive, so scripts have to write showFAQs with a small s, unlike the
    // other entries here.
    r.Function("showFAQs", &LuaFunctionOf<&A::showFAQs>);
    r.Function("SetName", &LuaFunctionOf<&A::SetName>);
    r.Function("SetUserId", &LuaFunctionOf<&A::SetUserId>);
    r.Function("SetUserName", &LuaFunctionOf<&A::SetUserName>);
    r.Function("SetServerId", &LuaFunctionOf<&A::SetServerId>);
    r.EndClass();
}
