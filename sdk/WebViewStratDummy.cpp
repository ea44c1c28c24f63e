/*
 * Hands a web address to the platform's URL launcher, after turning away what isn't http or https
 * with a host.
 */
#include "sdk/WebViewStratDummy.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlLauncher.h"

#include <algorithm>
#include <cctype>

namespace RillSDK {

namespace {

// Eight characters hold the longer prefix, and lowering them makes HTTP match like http. A bare
// prefix fails because nothing follows it, and so does one followed by a further slash.
bool IsWebAddress(std::string_view url) {
    std::string head(url.substr(0, 8));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto hasHost = [&](std::size_t prefix) { return url.size() > prefix && url[prefix] != '/'; };
    return (head.starts_with("http://") && hasHost(7)) || (head.starts_with("https://") && hasHost(8));
}

} // namespace

void WebViewStratDummy::OpenWebView(const std::string& url) {
    if (!IsWebAddress(url)) {
        Engine::Log::Error("web view: only http and https addresses are opened");
        return;
    }
    Engine::UrlLauncher::Open(url);
}

} // namespace RillSDK
