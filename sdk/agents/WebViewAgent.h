/*
 * Gives the scripts static calls for web pages and carries the events back. Init, OpenWebView and
 * CloseWebView go through With to the chosen strategy, while a strategy reports through
 * SendLuaEvent to the callback stored in the single agent instance.
 */
#pragma once

#include "engine/script/LuaFunction.h"
#include "sdk/agents/PluginAgent.h"
#include "sdk/agents/PluginLuaCallback.h"
#include "sdk/agents/WebViewEventType.h"
#include "sdk/agents/WebViewStratBase.h"
#include "sdk/agents/WebViewStratFactory.h"

namespace RillSDK {

// In-game web pages for the scripts; nothing happens before a strategy is chosen.
class WebViewAgent : public PluginAgent<WebViewAgent, WebViewStratBase> {
public:
    WebViewAgent() : PluginAgent(std::make_shared<WebViewStratFactory>()) {}

    static void SetLuaEventCallback(Engine::LuaFunction callback) {
        GetInstance().mLuaEventCallback.Set(std::move(callback));
    }
    // The strategies call this; event is a WebViewEventType cast to an integer.
    static void SendLuaEvent(std::int32_t event, std::int32_t ret, const std::string& text) {
        GetInstance().mLuaEventCallback.Send(event, ret, text);
    }

    static void Init() {
        With([](auto& s) { s.Init(); });
    }
    static void OpenWebView(const std::string& url) {
        With([&](auto& s) { s.OpenWebView(url); });
    }
    static void CloseWebView() {
        With([](auto& s) { s.CloseWebView(); });
    }

private:
    PluginLuaCallback mLuaEventCallback;
};

} // namespace RillSDK
