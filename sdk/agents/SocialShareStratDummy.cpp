/*
 * Answers a full share without any SDK by raising the ShareFinish event itself.
 */
#include "sdk/agents/SocialShareStratDummy.h"

#include "sdk/agents/SocialShareAgent.h"

namespace RillSDK {

std::int32_t SocialShareStratDummy::ShareContentFull(std::int32_t, std::int32_t, const std::string&,
                                                     const std::string&, bool) {
    // Raised before the return, so scripts hear the outcome while the call is still running.
    SocialShareAgent::SendLuaEvent(static_cast<std::int32_t>(SocialShareEventType::ShareFinish), 2, "", "",
                                   "");
    return 0;
}

} // namespace RillSDK
