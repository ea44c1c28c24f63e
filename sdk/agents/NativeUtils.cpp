/*
 * Passes device reads and system actions to two Java helper classes, with the current activity as
 * the first argument. Calls that fit a common shape go through DeviceState or SystemAction, and
 * those with an extra argument or a float result open the helper themselves. The static slots
 * given to AndroidHelper::Open are shared by these calls and emptied by ResetForTests.
 */
#include "sdk/agents/NativeUtils.h"

#include "engine/core/ResetRegistry.h"
#include "engine/platform/Application.h"
#include "sdk/agents/AndroidHelper.h"

namespace RillSDK {

int NativeUtils::DeviceState(std::string_view method, int fallback) {
    auto* helper = AndroidHelper::Open(mJavaClassDeviceState, JAVA_CLASS_DEVICE_STATE);
    // The fallback replaces only a helper that could not be opened; whatever the Java method
    // returns is passed on unchanged.
    return helper != nullptr ? helper->CallStatic<int>(method, AndroidHelper::CurrentActivity()) : fallback;
}

void NativeUtils::SystemAction(std::string_view method) {
    if (auto* helper = AndroidHelper::Open(mJavaClassSystemUtil, JAVA_CLASS_SYSTEM_UTIL))
        helper->CallStatic(method, AndroidHelper::CurrentActivity());
}

int NativeUtils::GetBatteryState() {
    return DeviceState("getBatteryState", 0);
}

int NativeUtils::GetBatteryLevel() {
    return DeviceState("getBatteryLevel", 80);
}

int NativeUtils::GetWIFIStrength() {
    return DeviceState("getWIFISignalStrength", 4);
}

void NativeUtils::ExitApp(bool showConfirm) {
    // With confirmation requested but no helper available, nothing happens: the application does
    // not quit as a substitute.
    if (showConfirm)
        SystemAction("showExitConfirm");
    else
        Engine::Application::Quit();
}

void NativeUtils::RestartApp() {
    SystemAction("restartApp");
}

float NativeUtils::GetScreenBrightness() {
    auto* helper = AndroidHelper::Open(mJavaClassSystemUtil, JAVA_CLASS_SYSTEM_UTIL);
    return helper != nullptr
               ? helper->CallStatic<float>("getScreenBrightness", AndroidHelper::CurrentActivity())
               : 0.5f;
}

void NativeUtils::SetScreenBrightness(float brightness) {
    if (auto* helper = AndroidHelper::Open(mJavaClassSystemUtil, JAVA_CLASS_SYSTEM_UTIL))
        helper->CallStatic("setScreenBrightness", AndroidHelper::CurrentActivity(), brightness);
}

void NativeUtils::RateApp() {
    SystemAction("rateApp");
}

void NativeUtils::RefreshFile(const std::string& path) {
    if (auto* helper = AndroidHelper::Open(mJavaClassSystemUtil, JAVA_CLASS_SYSTEM_UTIL))
        helper->CallStatic("refreshFile", AndroidHelper::CurrentActivity(), path);
}

void NativeUtils::ResetForTests() {
    mJavaClassDeviceState.reset();
    mJavaClassSystemUtil.reset();
}

} // namespace RillSDK

namespace {

// Kept for its initialiser, which registers the reset during static initialisation, before any
// NativeUtils call is needed.
const bool resetRegistered =
    Engine::ResetRegistry::Add("RillSDK::NativeUtils", [] { RillSDK::NativeUtils::ResetForTests(); });

} // namespace
