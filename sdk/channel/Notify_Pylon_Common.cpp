/*
 * Turns named text messages from the channel SDK into numbered script events. A message goes from
 * SendMessage to the relay on a scene object, through the receiver table to a Notify method, and
 * on to SendLuaEvent, which calls the script or caches the event. Callback and cache are static,
 * so all relays share them and events survive the relay that took them.
 */
#include "sdk/channel/Notify_Pylon_Common.h"

#include "engine/core/GameObject.h"
#include "engine/core/ResetRegistry.h"
#include "sdk/channel/PylonBaseData.h"

#include <map>
#include <utility>

namespace {

using Receiver = void (Notify_Pylon_Common::*)(const std::string&);

// Built on first use. The keys are views of string literals, which live as long as the program. A
// new Notify method can be reached by name only once it is listed here.
const std::map<std::string_view, Receiver>& Receivers() {
    static const std::map<std::string_view, Receiver> receivers{
        {"NotifyLogin", &Notify_Pylon_Common::NotifyLogin},
        {"NotifyLoginCancel", &Notify_Pylon_Common::NotifyLoginCancel},
        {"NotifyLoginFail", &Notify_Pylon_Common::NotifyLoginFail},
        {"NotifyLogout", &Notify_Pylon_Common::NotifyLogout},
        {"NotifyUpdateFinish", &Notify_Pylon_Common::NotifyUpdateFinish},
        {"NotifyInitFinish", &Notify_Pylon_Common::NotifyInitFinish},
        {"NotifyRelogin", &Notify_Pylon_Common::NotifyRelogin},
        {"NotifyCancelExitGame", &Notify_Pylon_Common::NotifyCancelExitGame},
        {"NotifyReceivePush", &Notify_Pylon_Common::NotifyReceivePush},
        {"NotifyUserFriends", &Notify_Pylon_Common::NotifyUserFriends},
        {"NotifyShareResult", &Notify_Pylon_Common::NotifyShareResult},
        {"NotifyExtraFunction", &Notify_Pylon_Common::NotifyExtraFunction},
        {"NotifyExitGame", &Notify_Pylon_Common::NotifyExitGame},
        {"NotifyExitGameRill", &Notify_Pylon_Common::NotifyExitGameRill},
        {"NotifyUpgradeGuest", &Notify_Pylon_Common::NotifyUpgradeGuest},
        {"NotifyPushToken", &Notify_Pylon_Common::NotifyPushToken},
        {"NotifyPickImage", &Notify_Pylon_Common::NotifyPickImage},
        {"NotifyGetLocation", &Notify_Pylon_Common::NotifyGetLocation},
    };
    return receivers;
}

} // namespace

// The name must match exactly, including case. True means a receiver ran, not that a script saw
// the event: it may have been cached, or dropped by a full cache.
bool Notify_Pylon_Common::ReceiveMessage(std::string_view receiver, const std::string& data) {
    const auto found = Receivers().find(receiver);
    if (found == Receivers().end())
        return false;
    (this->*found->second)(data);
    return true;
}

bool Notify_Pylon_Common::SendMessage(std::string_view objectName, std::string_view receiver,
                                      const std::string& data) {
    Engine::GameObject* target = Engine::GameObject::Find(objectName);
    auto* relay = target != nullptr ? target->GetComponent<Notify_Pylon_Common>() : nullptr;
    return relay != nullptr && relay->ReceiveMessage(receiver, data);
}

void Notify_Pylon_Common::SendLuaEvent(PylonEventType type, const std::string& data) {
    if (luaEventCallBack) {
        luaEventCallBack.Call(static_cast<int>(type), data);
        return;
    }
    if (cacheEventType.size() < CacheLimit) {
        // The two vectors run in parallel: index i in both is one event, so they must grow and
        // empty together.
        cacheEventType.push_back(type);
        cacheEventData.push_back(data);
    }
}

void Notify_Pylon_Common::SendLuaEvent(PylonEventType type, const PylonBaseData* data) {
    SendLuaEvent(type, data != nullptr ? data->DataToString() : std::string());
}

// With a null function the replay returns at once and the cache is kept for the next callback.
void Notify_Pylon_Common::SetLuaEventCallback(Engine::LuaFunction callback) {
    luaEventCallBack = std::move(callback);
    SendCachedEvents();
}

void Notify_Pylon_Common::SendCachedEvents() {
    if (!luaEventCallBack)
        return;
    // Taken out first, so events the callback itself raises go straight to it; an interrupted replay
    // drops the rest.
    const std::vector<PylonEventType> types = std::exchange(cacheEventType, {});
    const std::vector<std::string> data = std::exchange(cacheEventData, {});
    // Replays in order of arrival, but an event raised by the callback cuts in: with A and B
    // cached, raising C while handling A gives A, C, B.
    for (std::size_t i = 0; i < types.size(); ++i)
        luaEventCallBack.Call(static_cast<int>(types[i]), data[i]);
}

// Clears the shared state, so neither a callback nor cached events carry over into the next test.
void Notify_Pylon_Common::ResetForTests() {
    luaEventCallBack = {};
    cacheEventType.clear();
    cacheEventData.clear();
}

namespace {

// The variable exists so that its initializer registers the reset during static initialization.
const bool resetRegistered =
    Engine::ResetRegistry::Add("Notify_Pylon_Common", [] { Notify_Pylon_Common::ResetForTests(); });

} // namespace
