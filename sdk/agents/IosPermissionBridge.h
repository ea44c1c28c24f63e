#pragma once

#include "sdk/agents/IosPermission.h"
#include "sdk/agents/IosPermissionStatus.h"

#include <string>

namespace RillSDK {

// The permission bridge of platforms without the Java bridge: does nothing.
class IosPermissionBridge {
public:
    static void SetRationale(const std::string&, const std::string&) {}
    static void SetNotificationRationale(const std::string&) {}
    static void RequestPermission(IosPermission) {}
    static void RequestPermission(const std::string&) {}
    static void CheckNotificationEnabled() {}
    static IosPermissionStatus GetPermissionState(IosPermission) {
        return IosPermissionStatus::NotDetermined;
    }
};

} // namespace RillSDK
