/*
 * Publishes the static methods of PylonSDK to Lua. Each entry pairs a script name with a
 * LuaFunctionOf adapter for the C++ function, and the entries have to stand between BeginClass and
 * EndClass to belong to this class.
 */
#include "sdk/channel/PylonSDKWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/channel/PylonSDK.h"

void PylonSDKWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    // Notify_Pylon_Common is named as the base, as in the C++ inheritance.
    r.BeginClass<PylonSDK, Notify_Pylon_Common>("PylonSDK");
    r.Function("InitSDK", &LuaFunctionOf<&PylonSDK::InitSDK>);
    r.Function("GetChannelID", &LuaFunctionOf<&PylonSDK::GetChannelID>);
    r.Function("AddUserData", &LuaFunctionOf<&PylonSDK::AddUserData>);
    r.Function("GetUserValue", &LuaFunctionOf<&PylonSDK::GetUserValue>);
    r.Function("GetPlatformData", &LuaFunctionOf<&PylonSDK::GetPlatformData>);
    r.Function("IsTallreed", &LuaFunctionOf<&PylonSDK::IsTallreed>);
    r.Function("GetCurrentActivityType", &LuaFunctionOf<&PylonSDK::GetCurrentActivityType>);
    r.Function("GetCurrentActivityChannel", &LuaFunctionOf<&PylonSDK::GetCurrentActivityChannel>);
    r.Function("IsStockPackage", &LuaFunctionOf<&PylonSDK::IsStockPackage>);
    r.Function("IsUseRillHalloa", &LuaFunctionOf<&PylonSDK::IsUseRillHalloa>);
    // Login, Logout, SwitchAccount, ShowPersonCenter and ShowUpgradeGuest are gated: a script that
    // calls one before InitSDK gets the bridge initialised but no screen.
    r.Function("Login", &LuaFunctionOf<&PylonSDK::Login>);
    r.Function("Logout", &LuaFunctionOf<&PylonSDK::Logout>);
    r.Function("SwitchAccount", &LuaFunctionOf<&PylonSDK::SwitchAccount>);
    r.Function("ShowPersonCenter", &LuaFunctionOf<&PylonSDK::ShowPersonCenter>);
    r.Function("HidePersonCenter", &LuaFunctionOf<&PylonSDK::HidePersonCenter>);
    r.Function("ShowToolbar", &LuaFunctionOf<&PylonSDK::ShowToolbar>);
    r.Function("HideToolbar", &LuaFunctionOf<&PylonSDK::HideToolbar>);
    r.Function("ShowUpgradeGuest", &LuaFunctionOf<&PylonSDK::ShowUpgradeGuest>);
    r.Function("LogKeyEvent", &LuaFunctionOf<&PylonSDK::LogKeyEvent>);
    r.Function("SendRoleInfo", &LuaFunctionOf<&PylonSDK::SendRoleInfo>);
    r.Function("PickImage", &LuaFunctionOf<&PylonSDK::PickImage>);
    r.Function("GetLocation", &LuaFunctionOf<&PylonSDK::GetLocation>);
    r.Function("GetAppID", &LuaFunctionOf<&PylonSDK::GetAppID>);
    // The script name follows the C++ spelling; correcting one side alone would break the scripts
    // that look it up by this text.
    r.Function("Destory", &LuaFunctionOf<&PylonSDK::Destory>);
    r.Function("ExitGame", &LuaFunctionOf<&PylonSDK::ExitGame>);
    // Quits through the engine's Application, while ExitGame leaves the exit to the channel
    // bridge.
    r.Function("QuitApplication", &LuaFunctionOf<&PylonSDK::QuitApplication>);
    r.Function("SendException", &LuaFunctionOf<&PylonSDK::SendException>);
    r.Function("DoAnyFunction", &LuaFunctionOf<&PylonSDK::DoAnyFunction>);
    r.EndClass();
}
