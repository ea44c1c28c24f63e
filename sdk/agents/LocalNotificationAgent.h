/*
 * Forwards static calls from the scripts to the strategy currently held by the agent's single
 * instance. The instance starts with a dummy strategy, and the inherited SetStrategy swaps in
 * another by number. Init acts on whichever strategy is current, so it has to follow SetStrategy.
 * Events travel the other way: a strategy calls SendLuaEvent, which passes them to the Lua
 * callback kept on the instance.
 */
#pragma once

#include "engine/script/LuaFunction.h"
#include "sdk/agents/LocalNotificationEventType.h"
#include "sdk/agents/LocalNotificationStratBase.h"
#include "sdk/agents/LocalNotificationStratDummy.h"
#include "sdk/agents/LocalNotificationStratFactory.h"
#include "sdk/agents/PluginAgent.h"
#include "sdk/agents/PluginLuaCallback.h"

namespace RillSDK {

// Local notifications for the scripts; reads and cancels are skipped while the strategy is not inited.
class LocalNotificationAgent : public PluginAgent<LocalNotificationAgent, LocalNotificationStratBase> {
public:
    // The dummy gives Strategy() an object to dereference before any SetStrategy call. It leaves
    // the current strategy number at -1, so choosing number 0 later still asks the factory for a
    // new object.
    LocalNotificationAgent()
        : PluginAgent(std::make_shared<LocalNotificationStratFactory>(),
                      std::make_shared<LocalNotificationStratDummy>()) {}

    // The callback belongs to the agent and not to the strategy, so it stays set when the strategy
    // changes. ResetForTests drops it together with the instance.
    static void SetLuaEventCallback(Engine::LuaFunction callback) {
        GetInstance().mLuaEventCallback.Set(std::move(callback));
    }
    static void SendLuaEvent(std::int32_t event, std::int32_t ret, const std::string& text1,
                             const std::string& text2) {
        GetInstance().mLuaEventCallback.Send(event, ret, text1, text2);
    }

    static void Init() { Strategy().Init(); }
    static void Reset() { Strategy().ResetStyle(); }
    static void HideAllNotifications() {
        if (Strategy().IsInited())
            Strategy().HideAllNotifications();
    }
    // -1 while not inited.
    static std::int32_t ScheduleLocalNotification(const std::string& title, const std::string& msg,
                                                  std::int32_t timeSec, bool repeating,
                                                  std::int32_t repeatDelay,
                                                  const std::optional<std::string>& userInfo) {
        // While not inited the strategy is not called, so no id is taken from the persistent
        // counter.
        return Strategy().IsInited() ? Strategy().ScheduleLocalNotification(title, msg, timeSec, repeating,
                                                                            repeatDelay, userInfo)
                                     : -1;
    }
    static void CancelLocalNotification(std::int32_t id) {
        if (Strategy().IsInited())
            Strategy().CancelLocalNotification(id);
    }
    static void CancelAllLocalNotifications() {
        if (Strategy().IsInited())
            Strategy().CancelAllLocalNotifications();
    }
    // The style setters skip the IsInited check. With the native strategy, style set before Init
    // is lost, because its Init ends by resetting the style.
    static void SetVibration(bool enable) { Strategy().SetVibration(enable); }
    static void SetShowIfAppForeground(bool enable) { Strategy().SetShowIfAppForeground(enable); }
    static void SetWakeLockTime(std::int32_t ms) { Strategy().SetWakeLockTime(ms); }
    static void SetIconNames(const std::string& largeIcon, const std::string& smallIcon) {
        Strategy().SetIconNames(largeIcon, smallIcon);
    }
    static void SetSound(const std::string& soundName) { Strategy().SetSound(soundName); }
    static void SetColor(std::int32_t r, std::int32_t g, std::int32_t b) { Strategy().SetColor(r, g, b); }
    // "" while not inited.
    static std::string GetNotification(std::int32_t id) {
        return Strategy().IsInited() ? Strategy().GetNotification(id) : "";
    }
    static std::string GetAllNotification() {
        // The "" differs from the "{}" that an inited strategy gives when nothing is pending, so a
        // caller that parses JSON must handle both.
        return Strategy().IsInited() ? Strategy().GetAllNotification() : "";
    }
    static bool IsInited() { return Strategy().IsInited(); }

private:
    // Relies on the pointer being non-null: the constructor supplies the dummy, and SetStrategy
    // replaces it only after a successful cast.
    static LocalNotificationStratBase& Strategy() { return *GetCurrentStrategy(); }

    PluginLuaCallback mLuaEventCallback;
};

} // namespace RillSDK
