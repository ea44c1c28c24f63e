/*
 * Decides whether a text may be opened as a web page.
 */
#include "sdk/agents/WebViewStratBase.h"

#include "engine/core/AsciiCase.h"

namespace RillSDK {

bool WebViewStratBase::IsWebAddress(std::string_view url) {
    const std::string head = Engine::AsciiCase::Lower(url.substr(0, 8));
    const auto hasHost = [&](std::size_t prefix) { return url.size() > prefix && url[prefix] != '/'; };
    return (head.starts_with("http://") && hasHost(7)) || (head.starts_with("https://") && hasHost(8));
}

} // namespace RillSDK
