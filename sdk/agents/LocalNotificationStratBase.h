#pragma once

#include "sdk/agents/PluginStrategy.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace RillSDK {

// A local notification strategy with the style of the next notifications.
class LocalNotificationStratBase : public PluginStrategy {
public:
    // Key of the persistent id counter in the key-value store.
    static constexpr std::string_view ID_COUNTER_KEY = "rillsdk_local_notification_id";

    virtual void Init() = 0;
    virtual void ResetStyle() = 0;
    virtual void HideAllNotifications() = 0;
    std::int32_t ScheduleLocalNotification(const std::string& title, const std::string& msg,
                                           std::int32_t timeSec, bool repeating, std::int32_t repeatDelay) {
        return ScheduleLocalNotification(title, msg, timeSec, repeating, repeatDelay, std::nullopt);
    }
    virtual std::int32_t ScheduleLocalNotification(const std::string& title, const std::string& msg,
                                                   std::int32_t timeSec, bool repeating,
                                                   std::int32_t repeatDelay,
                                                   const std::optional<std::string>& userInfo) = 0;
    virtual void CancelLocalNotification(std::int32_t id) = 0;
    virtual void CancelAllLocalNotifications() = 0;
    virtual std::string GetNotification(std::int32_t id) = 0;
    virtual std::string GetAllNotification() = 0;
    virtual void SetVibration(bool enable) = 0;
    virtual void SetShowIfAppForeground(bool enable) = 0;
    virtual void SetWakeLockTime(std::int32_t ms) = 0;
    virtual void SetIconNames(const std::string& largeIcon, const std::string& smallIcon) = 0;
    virtual void SetSound(const std::string& soundName) = 0;
    virtual void SetColor(std::int32_t r, std::int32_t g, std::int32_t b) = 0;
    virtual bool IsInited() = 0;

    // The next notification id from the persistent counter: 1 on a fresh installation, then one more.
    static std::int32_t NextNotificationId();

protected:
    // Back to the style a new strategy starts with.
    void RestoreStyle();

    bool mVibration = false;
    bool mShowIfAppForeground = false;
    std::int32_t mWakeLockTime = 10000;
    std::string mSmallIcon;
    std::string mLargeIcon;
    std::string mSound;
    std::array<float, 4> mColor{0, 0, 0, 0};
};

} // namespace RillSDK
