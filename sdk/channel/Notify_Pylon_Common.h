#pragma once

#include "engine/core/Behaviour.h"
#include "engine/script/LuaFunction.h"
#include "sdk/channel/PylonEventType.h"

#include <string>
#include <string_view>
#include <vector>

class PylonBaseData;

// Relays the channel SDK's messages to one script callback f(event, text). Events that arrive while no
// callback is set wait in a cache that keeps the first 21.
class Notify_Pylon_Common : public Engine::Behaviour {
public:
    static constexpr std::size_t CacheLimit = 21;

    std::string_view TypeName() const override { return "Notify_Pylon_Common"; }

    // Message receivers, one text argument each.
    void NotifyLogin(const std::string& data) { SendLuaEvent(PylonEventType::EVENT_LOGIN_SUCCESS, data); }
    void NotifyLoginCancel(const std::string& data) {
        SendLuaEvent(PylonEventType::EVENT_LOGIN_CANCEL, data);
    }
    void NotifyLoginFail(const std::string& data) { SendLuaEvent(PylonEventType::EVENT_LOGIN_FAIL, data); }
    void NotifyLogout(const std::string& data) { SendLuaEvent(PylonEventType::EVENT_LOGOUT, data); }
    void NotifyUpdateFinish(const std::string& data) {
        SendLuaEvent(PylonEventType::EVENT_UPDATE_FINISH, data);
    }
    void NotifyInitFinish(const std::string& data) { SendLuaEvent(PylonEventType::EVENT_INIT_FINISH, data); }
    void NotifyRelogin(const std::string& data) { SendLuaEvent(PylonEventType::EVENT_RELOGIN, data); }
    void NotifyCancelExitGame(const std::string& data) {
        SendLuaEvent(PylonEventType::EVENT_CANCEL_EXIT_GAME, data);
    }
    void NotifyReceivePush(const std::string& data) {
        SendLuaEvent(PylonEventType::EVENT_RECEIVE_PUSH, data);
    }
    void NotifyUserFriends(const std::string& data) {
        SendLuaEvent(PylonEventType::EVENT_GET_FRIEND_RESULT, data);
    }
    void NotifyShareResult(const std::string& data) {
        SendLuaEvent(PylonEventType::EVENT_SHARE_RESULT, data);
    }
    void NotifyExtraFunction(const std::string& data) {
        SendLuaEvent(PylonEventType::EVENT_EXTRA_FUNCTION, data);
    }
    void NotifyExitGame(const std::string& data) { SendLuaEvent(PylonEventType::EVENT_EXIT_GAME, data); }
    void NotifyExitGameRill(const std::string& data) { SendLuaEvent(PylonEventType::EVENT_EXIT_GAME, data); }
    void NotifyUpgradeGuest(const std::string& data) {
        SendLuaEvent(PylonEventType::EVENT_UPGRADE_GUEST, data);
    }
    void NotifyPushToken(const std::string& data) { SendLuaEvent(PylonEventType::EVENT_PUSH_TOKEN, data); }
    void NotifyPickImage(const std::string& data) { SendLuaEvent(PylonEventType::EVENT_PICK_IMAGE, data); }
    void NotifyGetLocation(const std::string& data) {
        SendLuaEvent(PylonEventType::EVENT_GET_LOCATION, data);
    }

    // Delivers a message by receiver name; false for a name that has no receiver.
    bool ReceiveMessage(std::string_view receiver, const std::string& data);
    // Delivers a message to the relay on the named scene object; false when there is none to take it.
    static bool SendMessage(std::string_view objectName, std::string_view receiver, const std::string& data);

    // A script error of the callback propagates as Engine::LuaException.
    static void SendLuaEvent(PylonEventType type, const std::string& data);
    // The bag's JSON text, or the empty text without a bag.
    static void SendLuaEvent(PylonEventType type, const PylonBaseData* data);
    // A null function clears the callback; a set one receives the cached events first.
    static void SetLuaEventCallback(Engine::LuaFunction callback);
    static void SendCachedEvents();

    static std::size_t CachedEventCount() { return cacheEventType.size(); }
    static void ResetForTests();

private:
    static inline Engine::LuaFunction luaEventCallBack{};
    static inline std::vector<PylonEventType> cacheEventType{};
    static inline std::vector<std::string> cacheEventData{};
};
