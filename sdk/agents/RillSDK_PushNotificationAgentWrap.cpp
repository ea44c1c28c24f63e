/*
 * Publishes PushNotificationAgent to Lua. Each entry except New leads to an agent function, and
 * the push operations go on from there to the chosen strategy.
 */
#include "sdk/agents/RillSDK_PushNotificationAgentWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/PushNotificationAgent.h"

void RillSDK_PushNotificationAgentWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using A = RillSDK::PushNotificationAgent;
    r.BeginClass<A, RillSDK::PluginAgentBase>("PushNotificationAgent");
    r.Function("New", &LuaNew<A, LuaCtor<>>);
    // Scripts need this before the other calls, as the agent starts without a strategy: 0 selects
    // the dummy, 1 the push helper.
    r.Function("SetStrategy", &LuaFunctionOf<&A::SetStrategy>);
    r.Function("Init", &LuaFunctionOf<&A::Init>);
    r.Function("BindAccount", &LuaFunctionOf<&A::BindAccount>);
    r.Function("UnbindAccount", &LuaFunctionOf<&A::UnbindAccount>);
    r.Function("BindTag", &LuaFunctionOf<&A::BindTag>);
    r.Function("UnbindTag", &LuaFunctionOf<&A::UnbindTag>);
    r.Function("StopNotification", &LuaFunctionOf<&A::StopNotification>);
    r.EndClass();
}
