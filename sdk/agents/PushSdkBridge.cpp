/*
 * Each push operation names one Java method and goes through CallHelper, which puts the current
 * activity in front of the other arguments. The method names are plain strings, so they must match
 * the Java helper.
 */
#include "sdk/agents/PushSdkBridge.h"

#include "engine/platform/AndroidJavaClass.h"
#include "sdk/channel/PylonDefine.h"

#include <optional>

Engine::AndroidJavaObject PushSdkBridge::getCurrentActivity() {
    Engine::AndroidJavaClass player(PylonDefine::JAVA_PLAYER_CLASS);
    Engine::AndroidJavaObject activity = player.GetStatic<Engine::AndroidJavaObject>("currentActivity");
    player.Dispose();
    return activity;
}

template <class... A> void PushSdkBridge::CallHelper(std::string_view method, A&&... args) {
    // Optional so that the catch block can tell whether opening the class failed, in which case
    // there is no handle to release.
    std::optional<Engine::AndroidJavaClass> helper;
    try {
        helper.emplace(PUSH_SDK_CLASS);
        helper->CallStatic(method, getCurrentActivity(), std::forward<A>(args)...);
    } catch (...) {
        if (helper)
            helper->Dispose();
        throw;
    }
    helper->Dispose();
}

void PushSdkBridge::Init(std::uint32_t appID, const std::string& appKey) {
    // Java has no unsigned int, so the id is widened to 64 bits: 4000000000 would turn into
    // -294967296 as a 32-bit int.
    CallHelper("init", static_cast<std::int64_t>(appID), appKey);
}
void PushSdkBridge::BindWithAccountID(const std::string& accountID) {
    CallHelper("bindAccount", accountID);
}
void PushSdkBridge::UnbindWithAccountID(const std::string& accountID) {
    CallHelper("unbindAccount", accountID);
}
void PushSdkBridge::BindWithTag(const std::string& tag) {
    CallHelper("bindTag", tag);
}
void PushSdkBridge::UnbindWithTag(const std::string& tag) {
    CallHelper("unbindTag", tag);
}
void PushSdkBridge::StopNotification() {
    CallHelper("unregisterPush");
}
