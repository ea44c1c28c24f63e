/*
 * Numbers the web-view events; scripts receive them as plain integers.
 */
#pragma once

namespace RillSDK {

enum class WebViewEventType { ON_OPEN = 0, ON_CLOSE = 1 };

} // namespace RillSDK
