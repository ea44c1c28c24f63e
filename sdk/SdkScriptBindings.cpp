/*
 * Registers the script wrappers of the channel, agent and account classes in one Lua state. Bind
 * first lets ScriptHostScriptBindings do its own binding on that state, then opens modules through
 * a registrar and registers each wrapper in the module that is open at the time.
 */
#include "sdk/SdkScriptBindings.h"

#include "engine/script/LuaRegistrar.h"
#include "scripthost/ScriptHostScriptBindings.h"
#include "sdk/account/RillSDK_RillSDKAccountWrap.h"
#include "sdk/agents/RillSDK_BugReportAgentWrap.h"
#include "sdk/agents/RillSDK_CustomerServiceAgentWrap.h"
#include "sdk/agents/RillSDK_DataAnalysisAgentWrap.h"
#include "sdk/agents/RillSDK_GameVoiceAgentWrap.h"
#include "sdk/agents/RillSDK_LocalNotificationAgentWrap.h"
#include "sdk/agents/RillSDK_NativeUtilsWrap.h"
#include "sdk/agents/RillSDK_PermissionManagerWrap.h"
#include "sdk/agents/RillSDK_PluginAgentBaseWrap.h"
#include "sdk/agents/RillSDK_PushNotificationAgentWrap.h"
#include "sdk/agents/RillSDK_SocialShareAgentWrap.h"
#include "sdk/agents/RillSDK_WebViewAgentWrap.h"
#include "sdk/channel/Notify_Pylon_CommonWrap.h"
#include "sdk/channel/PylonSDKWrap.h"

namespace Quern {

void SdkScriptBindings::Bind(Engine::LuaState& state) {
    ScriptHostScriptBindings::Bind(state);
    Engine::LuaRegistrar r(state);
    r.BeginModule("");
    PylonSDKWrap::Register(r);
    Notify_Pylon_CommonWrap::Register(r);
    // Nested in the unnamed module, so the classes from here to the first EndModule land under
    // RillSDK, while the two channel classes above stay outside it. Both modules need their
    // EndModule, the inner one first.
    r.BeginModule("RillSDK");
    RillSDK_NativeUtilsWrap::Register(r);
    RillSDK_PermissionManagerWrap::Register(r);
    RillSDK_PluginAgentBaseWrap::Register(r);
    RillSDK_CustomerServiceAgentWrap::Register(r);
    RillSDK_DataAnalysisAgentWrap::Register(r);
    RillSDK_BugReportAgentWrap::Register(r);
    RillSDK_LocalNotificationAgentWrap::Register(r);
    RillSDK_PushNotificationAgentWrap::Register(r);
    RillSDK_WebViewAgentWrap::Register(r);
    RillSDK_GameVoiceAgentWrap::Register(r);
    RillSDK_SocialShareAgentWrap::Register(r);
    RillSDK_RillSDKAccountWrap::Register(r);
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
