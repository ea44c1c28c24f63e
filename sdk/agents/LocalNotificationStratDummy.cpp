/*
 * Logs a schedule request and returns a new id without involving the device.
 */
#include "sdk/agents/LocalNotificationStratDummy.h"

#include "engine/core/Log.h"

namespace RillSDK {

std::int32_t LocalNotificationStratDummy::ScheduleLocalNotification(const std::string& title,
                                                                    const std::string&, std::int32_t timeSec,
                                                                    bool, std::int32_t,
                                                                    const std::optional<std::string>&) {
    Engine::Log::Info("ScheduleLocalNotification");
    // Uses the same stored counter as the native strategy, so switching strategies does not
    // restart the ids.
    const std::int32_t id = NextNotificationId();
    // For example: local notification 3 "Tea" in 60 s (not scheduled).
    Engine::Log::Info("local notification " + std::to_string(id) + " \"" + title + "\" in " +
                      std::to_string(timeSec) + " s (not scheduled)");
    return id;
}

} // namespace RillSDK
