/*
 * Chooses the permission bridge by the platform found at each call. Android requests go to
 * AndroidPermissionBridge, and elsewhere they return without effect. Only IsVoiceReady consults
 * IosPermissionBridge.
 */
#include "sdk/agents/PermissionManager.h"

#include "engine/platform/Application.h"
#include "sdk/agents/AndroidPermissionBridge.h"
#include "sdk/agents/IosPermissionBridge.h"

namespace RillSDK {

namespace {

bool OnAndroid() {
    return Engine::Application::Platform() == Engine::RuntimePlatform::Android;
}

} // namespace

void PermissionManager::SetRationale(const std::string& record, const std::string& notification) {
    if (!OnAndroid())
        return;
    AndroidPermissionBridge::SetRationale(std::string(RECORD_AUDIO), record);
    AndroidPermissionBridge::SetNotificationRationale(notification);
}

void PermissionManager::RequestAndroidPermission(const std::string& permission) {
    if (OnAndroid())
        AndroidPermissionBridge::RequestPermission(permission);
}

void PermissionManager::RequestAndroidPermissions(const std::string& permissionArray) {
    // The array text is handed on unparsed, so its format is not checked here.
    if (OnAndroid())
        AndroidPermissionBridge::RequestPermissions(permissionArray);
}

bool PermissionManager::IsVoiceReady() {
    // The bridge answers NotDetermined, which is not Authorized, so the result is false off
    // Android.
    if (!OnAndroid())
        return IosPermissionBridge::GetPermissionState(IosPermission::NSMicrophone) ==
               IosPermissionStatus::Authorized;
    // Only reads the current state; RequestVoice is the call that asks for the permission.
    return AndroidPermissionBridge::IsPermissionGranted(std::string(RECORD_AUDIO));
}

void PermissionManager::RequestVoice() {
    // Wraps the name in AndroidPermission, unlike RequestAndroidPermission, which passes a plain
    // string.
    if (OnAndroid())
        AndroidPermissionBridge::RequestPermission(AndroidPermission(RECORD_AUDIO));
}

void PermissionManager::CheckNotificationEnabled() {
    if (OnAndroid())
        AndroidPermissionBridge::CheckNotificationEnabled();
}

} // namespace RillSDK
