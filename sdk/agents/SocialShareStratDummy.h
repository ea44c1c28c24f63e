/*
 * Stands in where no share SDK is driven, so callers need no special case. Init and ShareContent
 * do nothing, and ShareContent raises no event either; only ShareContentFull answers, through the
 * agent.
 */
#pragma once

#include "sdk/agents/SocialShareStratBase.h"

namespace RillSDK {

// Shares nothing: a full share reports failure (2) at once.
class SocialShareStratDummy : public SocialShareStratBase {
public:
    explicit SocialShareStratDummy(std::int32_t no) : SocialShareStratBase(no) {}

    void Init(const std::string&, const std::string&, const std::string&) override {}
    void ShareContent(std::int32_t, std::int32_t, const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&, bool) override {}
    std::int32_t ShareContentFull(std::int32_t, std::int32_t, const std::string&, const std::string&,
                                  bool) override;
};

} // namespace RillSDK
