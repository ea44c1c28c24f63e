#pragma once

#include "sdk/agents/PluginStrategy.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace RillSDK {

// A web page shown to the player.
class WebViewStratBase : public PluginStrategy {
public:
    explicit WebViewStratBase(std::int32_t no) : strategyNo(no) {}

    virtual void Init() = 0;
    virtual void OpenWebView(const std::string& url) = 0;
    virtual void CloseWebView() = 0;
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;

    // An http or https address with a host: the only pages a web view opens.
    static bool IsWebAddress(std::string_view url);

    std::int32_t strategyNo = -1;
};

} // namespace RillSDK
