/*
 * Hands web addresses to the device's browser after the shared address check, so other schemes
 * never reach the launcher.
 */
#include "sdk/agents/WebViewStratDummy.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlLauncher.h"

namespace RillSDK {

void WebViewStratDummy::OpenWebView(const std::string& url) {
    if (!IsWebAddress(url)) {
        Engine::Log::Error("web view: only http and https addresses are opened");
        return;
    }
    Engine::UrlLauncher::Open(url);
}

} // namespace RillSDK
