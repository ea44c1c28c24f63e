/*
 * Shares content through a Java component attached to the game root. Init finds or adds that
 * component, configures it and installs the result handlers; until then shareComponent is null and
 * both share calls do nothing. Each share fills a fresh Java content object and passes it to the
 * component. The outcome comes back later through onShare, which forwards it to the scripts as a
 * ShareFinish event.
 */
#include "sdk/agents/SocialShareStratSocialSdk.h"

#include "engine/core/GameObject.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaProxy.h"
#include "kits/JavaArgs.h"
#include "kits/SocialShareShell.h"
#include "sdk/agents/PluginManager.h"
#include "sdk/agents/SocialShareAgent.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace RillSDK {

namespace {

using Sdk = Kits::SocialShareShell;
using Engine::JavaValue;
using Args = std::span<const JavaValue>;

// Builds a handler that takes the call and returns an empty value, for results the scripts are not
// told about.
Engine::AndroidJavaProxy::Method Ignored() {
    return [](Args) { return JavaValue(); };
}

} // namespace

void SocialShareStratSocialSdk::Init(const std::string& appKey, const std::string& appSecret,
                                     const std::string& jsonConfig) {
    Engine::GameObject* root = PluginManager::GetRoot();
    if (root == nullptr)
        throw std::runtime_error("social share needs the game root");
    Engine::AndroidJavaClass sdk(Sdk::ClassName);
    // Looked up before adding, so a repeated Init does not put a second component on the root.
    auto component = sdk.CallStatic<Engine::AndroidJavaObject>("findComponent", root->Name());
    if (component.IsNull())
        component = sdk.CallStatic<Engine::AndroidJavaObject>("addComponent", root->Name());
    shareComponent = component;
    shareComponent.Call("init", appKey, appSecret);
    shareComponent.Call("setPlatformConfig", jsonConfig);
    shareComponent.Call(
        "setResultHandlers",
        Engine::AndroidJavaProxy::Create(
            std::string(Sdk::HandlerInterface),
            {{"onAuth", Ignored()},
             {"onShare",
              [](Args a) {
                  // Argument 0 is the request id, 1 the outcome and 3 the result text; argument 2
                  // is not read.
                  const std::string_view m = "onShare";
                  const std::int32_t requestId = Kits::JavaArg<std::int32_t>(a, 0, m);
                  const std::int32_t outcome = Kits::JavaArg<std::int32_t>(a, 1, m);
                  const auto result = Kits::JavaTextOrNull(a, 3, m);
                  // Parsing and dumping strips the whitespace: { "a": 1 } becomes {"a":1}. A
                  // missing text becomes the word null, which is still valid JSON for the script.
                  const std::string compact = result ? nlohmann::json::parse(*result).dump() : "null";
                  // The request id travels as text, so a script can match the event to the number
                  // ShareContentFull returned.
                  SocialShareAgent::SendLuaEvent(static_cast<std::int32_t>(SocialShareEventType::ShareFinish),
                                                 outcome, compact, std::to_string(requestId), "");
                  return JavaValue();
              }},
             {"onUserInfo", Ignored()},
             {"onFriends", Ignored()},
             {"onFollow", Ignored()}}));
}

void SocialShareStratSocialSdk::ShareContent(std::int32_t platformType, std::int32_t contentType,
                                             const std::string& title, const std::string& text,
                                             const std::string& comment, const std::string& url,
                                             const std::string& picPath, bool) {
    if (shareComponent.IsNull())
        return;
    Engine::AndroidJavaObject content(Sdk::ContentClass);
    // The first entry spells out std::pair so that the bare braces after it take the same type.
    // Pointers avoid copying the texts, and empty ones are never set on the content.
    for (const auto& [setter, value] :
         {std::pair{"setTitle", &title}, {"setText", &text}, {"setComment", &comment}, {"setUrl", &url}}) {
        if (!value->empty())
            content.Call(setter, *value);
    }
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    if (!picPath.empty() && std::filesystem::is_regular_file(picPath, ec))
        content.Call("setImagePath", picPath);
    content.Call("setShareType", contentType);
    shareComponent.Call<std::int32_t>("showShareContentEditor", platformType, content);
}

std::int32_t SocialShareStratSocialSdk::ShareContentFull(std::int32_t platformType, std::int32_t contentType,
                                                         const std::string& imgPath,
                                                         const std::string& jsonStr, bool enableEditor) {
    if (shareComponent.IsNull())
        return 0;
    Engine::AndroidJavaObject content(Sdk::ContentClass);
    if (!jsonStr.empty())
        content.Call("setParams", jsonStr);
    // Passed on as given; unlike ShareContent, this does not check that a file exists there.
    if (!imgPath.empty())
        content.Call("setImagePath", imgPath);
    content.Call("setShareType", contentType);
    return shareComponent.Call<std::int32_t>(enableEditor ? "showShareContentEditor" : "shareContent",
                                             platformType, content);
}

} // namespace RillSDK
