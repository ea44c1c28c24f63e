/*
 * Names the event number that LocalNotificationStratNative::Init sends to Lua.
 */
#pragma once

namespace RillSDK {

enum class LocalNotificationEventType { NotificationIDLoaded = 0 };

} // namespace RillSDK
