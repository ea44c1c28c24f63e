#pragma once

#include <string>
#include <string_view>

namespace RillSDK {

// The permission facade of start-up and the scripts. On Android it uses the Java permission helper;
// elsewhere every request does nothing and voice is not ready.
class PermissionManager {
public:
    static constexpr std::string_view RECORD_AUDIO = "android.permission.RECORD_AUDIO";

    // The rationale for the record-audio permission, then the notification rationale.
    static void SetRationale(const std::string& record, const std::string& notification);
    static void RequestAndroidPermission(const std::string& permission);
    // A JSON array text of permission names.
    static void RequestAndroidPermissions(const std::string& permissionArray);
    static void RequestIOSPermission(const std::string&) {}
    static bool IsVoiceReady();
    static void RequestVoice();
    static void CheckNotificationEnabled();
};

} // namespace RillSDK
