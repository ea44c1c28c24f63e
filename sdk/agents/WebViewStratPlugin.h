#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/AndroidJavaObject.h"
#include "sdk/agents/WebViewStratBase.h"

namespace RillSDK {

// Shows pages inside the game in the web-view plug-in, on a host object kept across scene loads.
class WebViewStratPlugin : public WebViewStratBase {
public:
    // Makes the host object "_WebViewHost".
    explicit WebViewStratPlugin(std::int32_t no);

    // Gives the plug-in the screen's native resolution.
    void Init() override;
    // Loads the page into the host's view (made on first use) and shows it; only http and https addresses
    // are opened.
    void OpenWebView(const std::string& url) override;
    // Hides and destroys a live view, raising ON_CLOSE; nothing without one.
    void CloseWebView() override;
    void OnShow() override {}
    // Raises ON_CLOSE (0).
    void OnHide() override;

    Engine::GameObject* Container() const { return _container.Get(); }

private:
    Engine::AndroidJavaObject GetWebView();

    Engine::AndroidJavaObject _webView;
    Engine::Ref<Engine::GameObject> _container;
};

} // namespace RillSDK
