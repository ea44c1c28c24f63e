/*
 * Numbers the permissions that IosPermissionBridge takes, including the microphone one
 * PermissionManager asks about.
 */
#pragma once

namespace RillSDK {

enum class IosPermission {
    NSCalendars = 0,
    NSReminders = 1,
    NSCamera = 2,
    NSMicrophone = 3,
    NSPhotoLibrary = 4,
    NSContacts = 5,
    NSLocationAlways = 6,
    NSLocationWhenInUse = 7,
};

} // namespace RillSDK
