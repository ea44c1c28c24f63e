#pragma once

#include "engine/platform/AndroidJavaObject.h"
#include "kits/JavaCallLog.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kits {

// The device's local notification plug-in behind the Java bridge. A notification is built by `create`,
// styled through its setters and handed to `schedule`; it fires once its time on the local clock
// (Engine::SystemClock) has come, and again every repeat delay when repeating. Scheduling reports the id
// to the registered listener ("onNotificationIdLoaded"). Fired notifications are kept as shown until hidden.
class LocalNotificationShell {
public:
    static constexpr std::string_view ClassName = "com.saltmarch.kits.notification.LocalNotifications";
    static constexpr std::string_view NotificationClass = "com.saltmarch.kits.notification.Notification";
    static constexpr std::string_view ListenerInterface =
        "com.saltmarch.kits.notification.LocalNotifications$IdListener";

    struct Notification {
        std::int32_t id = 0;
        std::string title;
        std::string message;
        std::chrono::system_clock::time_point fireTime;
        bool repeating = false;
        std::int32_t repeatDelay = 0;
        bool vibration = false;
        bool showIfAppForeground = false;
        float color[4] = {0, 0, 0, 0};
        std::int32_t wakeLockTime = 0;
        std::string smallIcon, largeIcon, sound;
        bool hasBigPicture = false;
        std::optional<std::string> userInfo;
        bool fired = false;
    };

    LocalNotificationShell();
    // Registers both Java classes; the platform must be Android.
    void Install();

    // Moves due notifications to the shown list; called by every read.
    void Fire();
    const std::vector<Notification>& Pending() const { return state->pending; }
    const std::vector<Notification>& Shown() const { return state->shown; }
    // Static calls on the plug-in class and setter calls on its notifications, in order.
    const JavaCallLog& Log() const { return state->log; }

private:
    struct State {
        std::vector<Notification> pending;
        std::vector<Notification> shown;
        Engine::AndroidJavaObject listener;
        JavaCallLog log;
    };
    static void FireDue(State& s);

    std::shared_ptr<State> state;
};

} // namespace Kits
