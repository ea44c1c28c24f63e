/*
 * Publishes PermissionManager to Lua, with requests for Android, iOS and voice permissions and a
 * check on notifications. Like NativeUtils it stands alone, without an agent parent or a strategy.
 */
#include "sdk/agents/RillSDK_PermissionManagerWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/PermissionManager.h"

void RillSDK_PermissionManagerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using RillSDK::PermissionManager;
    r.BeginClass<PermissionManager>("PermissionManager");
    r.Function("New", &LuaNew<PermissionManager, LuaCtor<>>);
    r.Function("SetRationale", &LuaFunctionOf<&PermissionManager::SetRationale>);
    r.Function("RequestAndroidPermission", &LuaFunctionOf<&PermissionManager::RequestAndroidPermission>);
    // The single and plural requests have separate Lua names, so each binds to one function and no
    // overload choice is needed.
    r.Function("RequestAndroidPermissions", &LuaFunctionOf<&PermissionManager::RequestAndroidPermissions>);
    r.Function("RequestIOSPermission", &LuaFunctionOf<&PermissionManager::RequestIOSPermission>);
    r.Function("IsVoiceReady", &LuaFunctionOf<&PermissionManager::IsVoiceReady>);
    r.Function("RequestVoice", &LuaFunctionOf<&PermissionManager::RequestVoice>);
    r.Function("CheckNotificationEnabled", &LuaFunctionOf<&PermissionManager::CheckNotificationEnabled>);
    r.EndClass();
}
