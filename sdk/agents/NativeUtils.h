#pragma once

#include "engine/platform/AndroidJavaClass.h"

#include <optional>
#include <string>
#include <string_view>

namespace RillSDK {

// Device state and system actions through the maker's Java helpers. When a helper class cannot be
// opened, an error naming it is logged on each call, reads give their fallback and actions do nothing.
class NativeUtils {
public:
    static constexpr std::string_view JAVA_CLASS_DEVICE_STATE = "com.plumv.plugin.nativeutils.DeviceState";
    static constexpr std::string_view JAVA_CLASS_SYSTEM_UTIL = "com.plumv.plugin.nativeutils.SystemUtil";

    // Fallback 0.
    static int GetBatteryState();
    // Fallback 80.
    static int GetBatteryLevel();
    // Fallback 4.
    static int GetWIFIStrength();
    // Without confirmation the application quits at once; with it the helper shows its dialog.
    static void ExitApp(bool showConfirm);
    static void RestartApp();
    // Fallback 0.5.
    static float GetScreenBrightness();
    static void SetScreenBrightness(float brightness);
    static void AddToGallery(const std::string&) {}
    static void RateApp();
    static void RefreshFile(const std::string& path);

    static void ResetForTests();

private:
    static int DeviceState(std::string_view method, int fallback);
    static void SystemAction(std::string_view method);

    static inline std::optional<Engine::AndroidJavaClass> mJavaClassDeviceState{};
    static inline std::optional<Engine::AndroidJavaClass> mJavaClassSystemUtil{};
};

} // namespace RillSDK
