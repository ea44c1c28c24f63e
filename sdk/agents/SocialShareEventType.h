#pragma once

namespace RillSDK {

enum class SocialShareEventType { ShareFinish = 0 };

} // namespace RillSDK
