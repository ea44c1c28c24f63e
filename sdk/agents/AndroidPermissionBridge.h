#pragma once

#include "engine/core/ResetRegistry.h"
#include "engine/platform/AndroidJavaClass.h"
#include "sdk/agents/AndroidPermission.h"

#include <optional>
#include <string>
#include <string_view>

namespace RillSDK {

// Run-time permissions through the maker's Java permission helper. When the helper class cannot be
// opened, an error is logged and requests do nothing.
class AndroidPermissionBridge {
public:
    static constexpr std::string_view JAVA_CLASS_PERMISSION =
        "com.plumv.plugin.nativeutils.PermissionManager";

    static void SetRationale(const std::string& permission, const std::string& rationale);
    static void SetNotificationRationale(const std::string& rationale);
    // Permissions that Android grants without asking count as granted without a call; false without the
    // helper.
    static bool IsPermissionGranted(const std::string& permission);
    // Nothing for a permission that Android grants without asking.
    static void RequestPermission(AndroidPermission permission);
    // Always asks the helper, whatever the name.
    static void RequestPermission(const std::string& permission);
    // One text holding a JSON array of permission names.
    static void RequestPermissions(const std::string& permissionArray);
    static void CheckNotificationEnabled();

    static bool IsGrantedWithoutAsking(std::string_view permission);
    static void ResetForTests() { mJavaClassPermission.reset(); }

private:
    static inline std::optional<Engine::AndroidJavaClass> mJavaClassPermission{};
};

inline const bool permissionBridgeResetRegistered = Engine::ResetRegistry::Add(
    "RillSDK::AndroidPermissionBridge", [] { AndroidPermissionBridge::ResetForTests(); });

} // namespace RillSDK
