/*
 * Passes share requests from scripts to the current strategy and carries events back to a Lua
 * callback. The functions are static but share the state of the single agent instance: its
 * strategy and its callback. A script sets the callback before starting a share if it wants the
 * events, since events sent without one are dropped.
 */
#pragma once

#include "engine/script/LuaFunction.h"
#include "sdk/agents/PluginAgent.h"
#include "sdk/agents/PluginLuaCallback.h"
#include "sdk/agents/SocialShareEventType.h"
#include "sdk/agents/SocialShareStratBase.h"
#include "sdk/agents/SocialShareStratDummy.h"
#include "sdk/agents/SocialShareStratFactory.h"

namespace RillSDK {

// Social sharing for the scripts; the dummy numbered 0 serves until a strategy is chosen.
class SocialShareAgent : public PluginAgent<SocialShareAgent, SocialShareStratBase> {
public:
    // The dummy is made directly, not through the factory, so a strategy object is in place as
    // soon as the agent exists.
    SocialShareAgent()
        : PluginAgent(std::make_shared<SocialShareStratFactory>(),
                      std::make_shared<SocialShareStratDummy>(0)) {}

    // There is one callback slot, so a second call replaces the first function.
    static void SetLuaEventCallback(Engine::LuaFunction callback) {
        GetInstance().mLuaEventCallback.Set(std::move(callback));
    }
    static void SendLuaEvent(std::int32_t event, std::int32_t ret, const std::string& text1,
                             const std::string& text2, const std::string& text3) {
        // The texts are strings, not optionals, so an empty one reaches the script as "" and never
        // as nil.
        GetInstance().mLuaEventCallback.Send(event, ret, text1, text2, text3);
    }

    static void Init(const std::string& appID, const std::string& appKey, const std::string& jsonConfig) {
        // The strategy is used without a null test, which relies on the dummy given in the
        // constructor.
        GetCurrentStrategy()->Init(appID, appKey, jsonConfig);
    }
    static void ShareContent(std::int32_t platformType, std::int32_t contentType, const std::string& title,
                             const std::string& text, const std::string& comment, const std::string& url,
                             const std::string& picPath, bool enableEditor) {
        GetCurrentStrategy()->ShareContent(platformType, contentType, title, text, comment, url, picPath,
                                           enableEditor);
    }
    static std::int32_t ShareContentFull(std::int32_t platformType, std::int32_t contentType,
                                         const std::string& imgPath, const std::string& jsonStr,
                                         bool enableEditor) {
        // Hands the strategy's number back unchanged; its meaning is up to the strategy.
        return GetCurrentStrategy()->ShareContentFull(platformType, contentType, imgPath, jsonStr,
                                                      enableEditor);
    }

private:
    PluginLuaCallback mLuaEventCallback;
};

} // namespace RillSDK
