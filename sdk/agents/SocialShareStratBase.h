/*
 * Gives the agent one interface for sharing, whichever strategy stands behind it. Init comes first
 * with the credentials and a JSON configuration, then either share call may follow. The outcome is
 * not a return value: the strategies raise it as a ShareFinish event.
 */
#pragma once

#include "sdk/agents/PluginStrategy.h"

#include <cstdint>
#include <string>

namespace RillSDK {

// Shares text, links and images to social platforms; the outcome reaches the scripts through the agent.
class SocialShareStratBase : public PluginStrategy {
public:
    explicit SocialShareStratBase(std::int32_t no) : strategyNo(no) {}

    virtual void Init(const std::string& appID, const std::string& appKey, const std::string& jsonConfig) = 0;
    virtual void ShareContent(std::int32_t platformType, std::int32_t contentType, const std::string& title,
                              const std::string& text, const std::string& comment, const std::string& url,
                              const std::string& picPath, bool enableEditor) = 0;
    // The number returned identifies the request, not its success; both strategies return 0 when
    // no request was started.
    virtual std::int32_t ShareContentFull(std::int32_t platformType, std::int32_t contentType,
                                          const std::string& imgPath, const std::string& jsonStr,
                                          bool enableEditor) = 0;

    std::int32_t strategyNo = -1;
};

} // namespace RillSDK
