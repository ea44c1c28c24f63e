/*
 * Forwards permission work to static methods of a Java helper class. Each call that needs the
 * helper fetches it through one shared handle, opened by whichever call comes first, and skips its
 * work when that fails. Calls that concern the screen also pass the current activity, read at the
 * time of the call.
 */
#include "sdk/agents/AndroidPermissionBridge.h"

#include "sdk/agents/AndroidHelper.h"

#include <algorithm>
#include <array>

namespace RillSDK {

namespace {

// After a failed open the handle stays empty, so each later call tries again and logs again.
Engine::AndroidJavaClass* Helper(std::optional<Engine::AndroidJavaClass>& handle) {
    return AndroidHelper::Open(handle, AndroidPermissionBridge::JAVA_CLASS_PERMISSION);
}

} // namespace

bool AndroidPermissionBridge::IsGrantedWithoutAsking(std::string_view permission) {
    static constexpr std::array<std::string_view, 8> normal = {
        "android.permission.INTERNET",
        "android.permission.ACCESS_NETWORK_STATE",
        "android.permission.ACCESS_WIFI_STATE",
        "android.permission.VIBRATE",
        "android.permission.WAKE_LOCK",
        "android.permission.FOREGROUND_SERVICE",
        "android.permission.RECEIVE_BOOT_COMPLETED",
        "android.permission.CHANGE_WIFI_STATE",
    };
    // Compares the full name exactly, so "INTERNET" without its "android.permission." prefix is
    // not found.
    return std::ranges::find(normal, permission) != normal.end();
}

void AndroidPermissionBridge::SetRationale(const std::string& permission, const std::string& rationale) {
    if (auto* helper = Helper(mJavaClassPermission))
        helper->CallStatic("setRationale", permission, rationale);
}

void AndroidPermissionBridge::SetNotificationRationale(const std::string& rationale) {
    if (auto* helper = Helper(mJavaClassPermission))
        helper->CallStatic("setNotificationRationale", rationale);
}

bool AndroidPermissionBridge::IsPermissionGranted(const std::string& permission) {
    if (IsGrantedWithoutAsking(permission))
        return true;
    auto* helper = Helper(mJavaClassPermission);
    // The null test comes first, so without the helper the activity is not even read.
    return helper != nullptr &&
           helper->CallStatic<bool>("getPermissionSate", AndroidHelper::CurrentActivity(), permission);
}

// Filters, then hands the name to the string overload. A plain string never enters here, because
// the AndroidPermission constructor is explicit.
void AndroidPermissionBridge::RequestPermission(AndroidPermission permission) {
    if (!IsGrantedWithoutAsking(permission.Name()))
        RequestPermission(std::string(permission.Name()));
}

void AndroidPermissionBridge::RequestPermission(const std::string& permission) {
    if (auto* helper = Helper(mJavaClassPermission))
        helper->CallStatic("requestPermission", AndroidHelper::CurrentActivity(), permission);
}

// The text goes to the helper unparsed, so names granted without asking are not filtered out.
void AndroidPermissionBridge::RequestPermissions(const std::string& permissionArray) {
    if (auto* helper = Helper(mJavaClassPermission))
        helper->CallStatic("requestPermissions", AndroidHelper::CurrentActivity(), permissionArray);
}

// Nothing is returned, so the caller learns no result from this call.
void AndroidPermissionBridge::CheckNotificationEnabled() {
    if (auto* helper = Helper(mJavaClassPermission))
        helper->CallStatic("checkNotificationEnabled", AndroidHelper::CurrentActivity());
}

} // namespace RillSDK
