/*
 * Turns notification calls into static calls on a Java plug-in class. The style setters only store
 * values, and scheduling copies them into a new Java object, so a style change affects later
 * notifications only. Reads fetch the plug-in's pending list as JSON text each time and reshape it
 * for the scripts. Id reports come back through the listener that Init registers and go on to
 * LocalNotificationAgent::SendLuaEvent.
 */
#include "sdk/agents/LocalNotificationStratNative.h"

#include "engine/core/Clock.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaProxy.h"
#include "kits/LocalNotificationShell.h"
#include "sdk/agents/LocalNotificationAgent.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace RillSDK {

namespace {

using Plugin = Kits::LocalNotificationShell;

Engine::AndroidJavaClass PluginClass() {
    return Engine::AndroidJavaClass(Plugin::ClassName);
}

// The plug-in's pending notifications, in its order.
nlohmann::json LoadPending() {
    // Malformed text makes parse throw, and neither reader catches it.
    return nlohmann::json::parse(PluginClass().CallStatic<std::string>("loadPending"));
}

// Gives local time without the date: 3661 reads "01:01:01" in a UTC zone. The eight characters and
// the terminator fit the buffer.
std::string TimeOfDay(std::int64_t epochSeconds) {
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

} // namespace

void LocalNotificationStratNative::Init() {
    PluginClass().CallStatic(
        "setIdListener",
        Engine::AndroidJavaProxy::Create(
            std::string(Plugin::ListenerInterface),
            {{"onNotificationIdLoaded", [](std::span<const Engine::JavaValue> args) {
                  // The emptiness test comes first because args[0] must not be read from an empty
                  // span. A value of another type also gives null.
                  const auto* id = args.empty() ? nullptr : std::get_if<std::int32_t>(&args[0]);
                  if (id == nullptr)
                      throw Engine::JavaException("onNotificationIdLoaded takes an int");
                  // The second argument is 1 for an id below 1 and 0 otherwise: id 7 sends (0, 0,
                  // "7", "") and id 0 sends (0, 1, "0", "").
                  LocalNotificationAgent::SendLuaEvent(
                      static_cast<std::int32_t>(LocalNotificationEventType::NotificationIDLoaded),
                      *id < 1 ? 1 : 0, std::to_string(*id), "");
                  return Engine::JavaValue();
              }}}));
    ResetStyle();
}

void LocalNotificationStratNative::CallPlugin(std::string_view method) {
    PluginClass().CallStatic(method);
}

void LocalNotificationStratNative::HideAllNotifications() {
    CallPlugin("hideAll");
}
void LocalNotificationStratNative::CancelAllLocalNotifications() {
    CallPlugin("cancelAll");
}
void LocalNotificationStratNative::CancelLocalNotification(std::int32_t id) {
    PluginClass().CallStatic("cancel", id);
}

std::int32_t LocalNotificationStratNative::ScheduleLocalNotification(
    const std::string& title, const std::string& msg, std::int32_t timeSec, bool repeating,
    std::int32_t repeatDelay, const std::optional<std::string>& userInfo) {
    // The id is taken before the Java calls, so an exception in one of them leaves a gap in the
    // numbering.
    const std::int32_t id = NextNotificationId();
    Engine::AndroidJavaClass plugin = PluginClass();
    auto notification = plugin.CallStatic<Engine::AndroidJavaObject>("create", id, title, msg, timeSec);
    notification.Call("setRepeating", repeating);
    notification.Call("setRepeatDelay", repeatDelay);
    notification.Call("setVibration", mVibration);
    notification.Call("setShowIfAppForeground", mShowIfAppForeground);
    // All four channels are 0 until SetColor is called, which also sets the last one to 1.
    notification.Call("setColor", mColor[0], mColor[1], mColor[2], mColor[3]);
    notification.Call("setWakeLockTime", mWakeLockTime);
    notification.Call("setSmallIcon", mSmallIcon);
    notification.Call("setLargeIcon", mLargeIcon);
    notification.Call("setSound", mSound);
    notification.Call("setBigPicture", nullptr);
    // A missing userInfo is passed as Java null, while an empty string is passed as it is.
    if (userInfo)
        notification.Call("setUserInfo", *userInfo);
    else
        notification.Call("setUserInfo", nullptr);
    // Comes last so that the object handed over already carries all its settings.
    plugin.CallStatic("schedule", notification);
    return id;
}

std::string LocalNotificationStratNative::GetAllNotification() {
    // Whole seconds, to match fireTime: a fireTime of 1000 gives timeLeft 60 at 940 and -10 at
    // 1010.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(Engine::SystemClock::Now().time_since_epoch())
            .count();
    // The ordered type keeps insertion order, so the result follows the plug-in's order instead of
    // sorting the ids as text.
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const nlohmann::json& n : LoadPending()) {
        const nlohmann::ordered_json entry = {{"isFired", n.at("isFired").get<bool>() ? "1" : "0"},
                                              {"timeLeft", n.at("fireTime").get<std::int64_t>() - now},
                                              {"title", n.at("title")},
                                              {"message", n.at("message")}};
        // The entry is stored as a string, not a nested object, so a reader must parse twice. If
        // an id occurs twice the later entry wins, whereas GetNotification returns the first.
        all[std::to_string(n.at("id").get<std::int32_t>())] = entry.dump();
    }
    return all.dump();
}

std::string LocalNotificationStratNative::GetNotification(std::int32_t id) {
    for (const nlohmann::json& n : LoadPending()) {
        if (n.at("id").get<std::int32_t>() != id)
            continue;
        // This entry gives a clock time in fireDate where GetAllNotification gives timeLeft. A
        // missing field makes at() throw.
        const nlohmann::ordered_json entry = {{"isFired", n.at("isFired").get<bool>() ? "1" : "0"},
                                              {"fireDate", TimeOfDay(n.at("fireTime").get<std::int64_t>())},
                                              {"title", n.at("title")},
                                              {"message", n.at("message")}};
        return entry.dump();
    }
    return "{}";
}

} // namespace RillSDK
