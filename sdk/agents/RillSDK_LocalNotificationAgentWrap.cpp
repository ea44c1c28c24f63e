/*
 * Publishes LocalNotificationAgent to Lua. Scheduling is offered under one Lua name with or
 * without user info, through two local adapters that differ by that one argument and both end in
 * the same agent function. The other entries bind directly to the agent.
 */
#include "sdk/agents/RillSDK_LocalNotificationAgentWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/LocalNotificationAgent.h"

namespace {

using RillSDK::LocalNotificationAgent;

// The form without user info. It passes nullopt, which the agent can tell apart from an empty
// text.
std::int32_t Schedule5(const std::string& title, const std::string& msg, std::int32_t timeSec, bool repeating,
                       std::int32_t repeatDelay) {
    return LocalNotificationAgent::ScheduleLocalNotification(title, msg, timeSec, repeating, repeatDelay,
                                                             std::nullopt);
}

// The form with user info. The text is wrapped in an optional, so passing "" gives an optional
// that holds an empty string, not an absent one.
std::int32_t Schedule6(const std::string& title, const std::string& msg, std::int32_t timeSec, bool repeating,
                       std::int32_t repeatDelay, const std::string& userInfo) {
    return LocalNotificationAgent::ScheduleLocalNotification(title, msg, timeSec, repeating, repeatDelay,
                                                             userInfo);
}

} // namespace

void RillSDK_LocalNotificationAgentWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using A = LocalNotificationAgent;
    // No New entry follows, so this registration gives scripts no constructor, unlike the other
    // agent wraps.
    r.BeginClass<A, RillSDK::PluginAgentBase>("LocalNotificationAgent");
    r.Function("SetLuaEventCallback", &LuaFunctionOf<&A::SetLuaEventCallback>);
    r.Function("SetStrategy", &LuaFunctionOf<&A::SetStrategy>);
    r.Function("Init", &LuaFunctionOf<&A::Init>);
    r.Function("Reset", &LuaFunctionOf<&A::Reset>);
    r.Function("HideAllNotifications", &LuaFunctionOf<&A::HideAllNotifications>);
    // Two functions share this name: five arguments fit Schedule5, and a sixth text argument fits
    // Schedule6. An adapter with the same argument types as one of these would leave nothing to
    // tell them apart.
    r.Function("ScheduleLocalNotification", &LuaOverloads<&Schedule5, &Schedule6>);
    r.Function("CancelLocalNotification", &LuaFunctionOf<&A::CancelLocalNotification>);
    r.Function("CancelAllLocalNotifications", &LuaFunctionOf<&A::CancelAllLocalNotifications>);
    r.Function("SetVibration", &LuaFunctionOf<&A::SetVibration>);
    r.Function("SetShowIfAppForeground", &LuaFunctionOf<&A::SetShowIfAppForeground>);
    r.Function("SetWakeLockTime", &LuaFunctionOf<&A::SetWakeLockTime>);
    r.Function("SetIconNames", &LuaFunctionOf<&A::SetIconNames>);
    r.Function("SetSound", &LuaFunctionOf<&A::SetSound>);
    r.Function("SetColor", &LuaFunctionOf<&A::SetColor>);
    r.Function("GetNotification", &LuaFunctionOf<&A::GetNotification>);
    r.Function("GetAllNotification", &LuaFunctionOf<&A::GetAllNotification>);
    r.Function("IsInited", &LuaFunctionOf<&A::IsInited>);
    r.EndClass();
}
