#include "sdk/agents/WebViewStratBase.h"

#include <algorithm>
#include <cctype>

namespace RillSDK {

bool WebViewStratBase::IsWebAddress(std::string_view url) {
    std::string head(url.substr(0, 8));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto hasHost = [&](std::size_t prefix) { return url.size() > prefix && url[prefix] != '/'; };
    return (head.starts_with("http://") && hasHost(7)) || (head.starts_with("https://") && hasHost(8));
}

} // namespace RillSDK
