/*
 * Registers the two base classes that the agent wraps name as parents in BeginClass.
 */
#include "sdk/agents/RillSDK_PluginAgentBaseWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/PluginAgentBase.h"
#include "sdk/agents/PluginAgentListBase.h"

void RillSDK_PluginAgentBaseWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<RillSDK::PluginAgentBase>("PluginAgentBase");
    r.Function("GetCurStratNo", &LuaFunctionOf<&RillSDK::PluginAgentBase::GetCurStratNo>);
    r.EndClass();
    // Has no functions of its own; it gives DataAnalysisAgent a parent class to name.
    r.BeginClass<RillSDK::PluginAgentListBase>("PluginAgentListBase");
    r.EndClass();
}
