/*
 * Publishes NativeUtils to Lua, with entries for battery, Wi-Fi, screen brightness, gallery, and
 * leaving or restarting the app. It only fills in the script class; nothing on the device is read
 * or changed during registration.
 */
#include "sdk/agents/RillSDK_NativeUtilsWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/NativeUtils.h"

void RillSDK_NativeUtilsWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using RillSDK::NativeUtils;
    // No parent class is given, since this is not an agent and has no strategy, so GetCurStratNo
    // is not inherited here.
    r.BeginClass<NativeUtils>("NativeUtils");
    r.Function("New", &LuaNew<NativeUtils, LuaCtor<>>);
    r.Function("GetBatteryState", &LuaFunctionOf<&NativeUtils::GetBatteryState>);
    r.Function("GetBatteryLevel", &LuaFunctionOf<&NativeUtils::GetBatteryLevel>);
    r.Function("GetWIFIStrength", &LuaFunctionOf<&NativeUtils::GetWIFIStrength>);
    r.Function("ExitApp", &LuaFunctionOf<&NativeUtils::ExitApp>);
    r.Function("RestartApp", &LuaFunctionOf<&NativeUtils::RestartApp>);
    r.Function("GetScreenBrightness", &LuaFunctionOf<&NativeUtils::GetScreenBrightness>);
    r.Function("SetScreenBrightness", &LuaFunctionOf<&NativeUtils::SetScreenBrightness>);
    r.Function("AddToGallery", &LuaFunctionOf<&NativeUtils::AddToGallery>);
    r.Function("RateApp", &LuaFunctionOf<&NativeUtils::RateApp>);
    r.Function("RefreshFile", &LuaFunctionOf<&NativeUtils::RefreshFile>);
    r.EndClass();
}
