/*
 * Publishes BugReportAgent to Lua as a class of the same name, one table entry per function. The
 * calls between BeginClass and EndClass all add to that class.
 */
#include "sdk/agents/RillSDK_BugReportAgentWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/BugReportAgent.h"

void RillSDK_BugReportAgentWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using A = RillSDK::BugReportAgent;
    // The second template argument names the parent class, whose own Lua entry GetCurStratNo is
    // registered in RillSDK_PluginAgentBaseWrap. The string is the name scripts use, independent
    // of the C++ name.
    r.BeginClass<A, RillSDK::PluginAgentBase>("BugReportAgent");
    r.Function("New", &LuaNew<A, LuaCtor<>>);
    r.Function("SetStrategy", &LuaFunctionOf<&A::SetStrategy>);
    r.Function("Init", &LuaFunctionOf<&A::Init>);
    r.Function("SetUserId", &LuaFunctionOf<&A::SetUserId>);
    r.Function("SetScene", &LuaFunctionOf<&A::SetScene>);
    r.Function("ConfigDebugMode", &LuaFunctionOf<&A::ConfigDebugMode>);
    r.Function("ConfigCrashReporter", &LuaFunctionOf<&A::ConfigCrashReporter>);
    r.Function("ReportException", &LuaFunctionOf<&A::ReportException>);
    r.Function("AddSceneData", &LuaFunctionOf<&A::AddSceneData>);
    r.EndClass();
}
