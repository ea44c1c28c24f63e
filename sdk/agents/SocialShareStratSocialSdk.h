#pragma once

#include "engine/platform/AndroidJavaObject.h"
#include "sdk/agents/SocialShareStratBase.h"

namespace RillSDK {

// Drives the social-share SDK's component on the game-root object through the Java bridge.
class SocialShareStratSocialSdk : public SocialShareStratBase {
public:
    explicit SocialShareStratSocialSdk(std::int32_t no) : SocialShareStratBase(no) {}

    // appID and appKey become the SDK's application key and secret. A second Init reuses the component and
    // replaces its handlers.
    void Init(const std::string& appKey, const std::string& appSecret,
              const std::string& jsonConfig) override;
    // Always opens the editor; the picture only when a file exists at picPath. Nothing before Init.
    void ShareContent(std::int32_t platformType, std::int32_t contentType, const std::string& title,
                      const std::string& text, const std::string& comment, const std::string& url,
                      const std::string& picPath, bool enableEditor) override;
    // The request id; 0 before Init.
    std::int32_t ShareContentFull(std::int32_t platformType, std::int32_t contentType,
                                  const std::string& imgPath, const std::string& jsonStr,
                                  bool enableEditor) override;

private:
    Engine::AndroidJavaObject shareComponent;
};

} // namespace RillSDK
