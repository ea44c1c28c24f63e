/*
 * Provides the strategy LocalNotificationAgent starts with, which accepts the calls of a real one
 * but reaches no device.
 */
#pragma once

#include "sdk/agents/LocalNotificationStratBase.h"

namespace RillSDK {

// Schedules nothing; ids still come from the persistent counter.
class LocalNotificationStratDummy : public LocalNotificationStratBase {
public:
    // The default argument lets the agent construct one without giving a number.
    explicit LocalNotificationStratDummy(std::int32_t = 0) {}

    void Init() override {}
    void ResetStyle() override {}
    void HideAllNotifications() override {}
    using LocalNotificationStratBase::ScheduleLocalNotification;
    std::int32_t ScheduleLocalNotification(const std::string& title, const std::string& msg,
                                           std::int32_t timeSec, bool repeating, std::int32_t repeatDelay,
                                           const std::optional<std::string>& userInfo) override;
    void CancelLocalNotification(std::int32_t) override {}
    void CancelAllLocalNotifications() override {}
    // The native strategy answers "{}" for an unknown id, so callers see a different text here.
    std::string GetNotification(std::int32_t) override { return ""; }
    // Matches what the native strategy returns when nothing is pending.
    std::string GetAllNotification() override { return "{}"; }
    void SetVibration(bool) override {}
    void SetShowIfAppForeground(bool enable) override { mShowIfAppForeground = enable; }
    void SetWakeLockTime(std::int32_t) override {}
    void SetIconNames(const std::string&, const std::string&) override {}
    void SetSound(const std::string&) override {}
    void SetColor(std::int32_t, std::int32_t, std::int32_t) override {}
    // Being inited from the start lets the agent's guarded calls through, so scheduling yields an
    // id instead of -1.
    bool IsInited() override { return true; }
};

} // namespace RillSDK
