#pragma once

#include "sdk/agents/LocalNotificationStratBase.h"

namespace RillSDK {

// Drives the device's local notification plug-in through the Java bridge.
class LocalNotificationStratNative : public LocalNotificationStratBase {
public:
    explicit LocalNotificationStratNative(std::int32_t = 1) {}

    // Registers the id-report handler, then resets the style.
    void Init() override;
    void ResetStyle() override { RestoreStyle(); }
    void HideAllNotifications() override;
    using LocalNotificationStratBase::ScheduleLocalNotification;
    std::int32_t ScheduleLocalNotification(const std::string& title, const std::string& msg,
                                           std::int32_t timeSec, bool repeating, std::int32_t repeatDelay,
                                           const std::optional<std::string>& userInfo) override;
    void CancelLocalNotification(std::int32_t id) override;
    void CancelAllLocalNotifications() override;
    // {"isFired","fireDate","title","message"} of the first pending one with the id, or "{}".
    std::string GetNotification(std::int32_t id) override;
    // The pending ones by id, each as compact JSON text {"isFired","timeLeft","title","message"}; timeLeft
    // is the whole seconds left until it fires (negative once past).
    std::string GetAllNotification() override;
    void SetVibration(bool enable) override { mVibration = enable; }
    void SetShowIfAppForeground(bool enable) override { mShowIfAppForeground = enable; }
    void SetWakeLockTime(std::int32_t ms) override { mWakeLockTime = ms; }
    void SetIconNames(const std::string& largeIcon, const std::string& smallIcon) override {
        mLargeIcon = largeIcon;
        mSmallIcon = smallIcon;
    }
    void SetSound(const std::string& soundName) override { mSound = soundName; }
    // Channels 0..255 scaled to 0..1, opaque.
    void SetColor(std::int32_t r, std::int32_t g, std::int32_t b) override {
        mColor = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                  static_cast<float>(b) / 255.0f, 1.0f};
    }
    bool IsInited() override { return true; }
    const std::array<float, 4>& Color() const { return mColor; }

private:
    void CallPlugin(std::string_view method);
};

} // namespace RillSDK
