#pragma once

#include "sdk/agents/WebViewStratBase.h"

namespace RillSDK {

// Opens the page in the device's browser, outside the game; raises no event.
class WebViewStratDummy : public WebViewStratBase {
public:
    explicit WebViewStratDummy(std::int32_t no) : WebViewStratBase(no) {}

    void Init() override {}
    // Only http and https addresses are opened; any other is refused with an error in the log.
    void OpenWebView(const std::string& url) override;
    void CloseWebView() override {}
    void OnShow() override {}
    void OnHide() override {}
};

} // namespace RillSDK
