/*
 * Lists the permission states; PermissionManager counts only Authorized as ready.
 */
#pragma once

namespace RillSDK {

enum class IosPermissionStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

} // namespace RillSDK
