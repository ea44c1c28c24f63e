#pragma once

#include "engine/platform/AndroidJavaObject.h"
#include "kits/JavaCallLog.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kits {

// The social-share SDK behind the Java bridge: one component per scene object (by name), initialised with
// an application key and secret and a per-platform configuration, reporting results to five handlers.
// A share opens the editor or goes out directly and gives a request id; its result arrives when the player
// is done (`Finish`).
class SocialShareShell {
public:
    static constexpr std::string_view ClassName = "com.saltmarch.kits.share.ShareSDK";
    static constexpr std::string_view ContentClass = "com.saltmarch.kits.share.ShareContent";
    static constexpr std::string_view HandlerInterface = "com.saltmarch.kits.share.ShareSDK$ResultHandler";

    struct Content {
        std::string title, text, comment, url, imagePath, params;
        std::int32_t shareType = -1;
    };
    struct Share {
        std::int32_t requestId = 0;
        std::int32_t platform = 0;
        bool editor = false;
        Content content;
    };
    struct Component {
        std::string object;
        std::string appKey, appSecret, config;
        std::int32_t inits = 0;
        Engine::AndroidJavaObject handlers;
    };

    SocialShareShell();
    // Registers both Java classes; the platform must be Android.
    void Install();
    // Reports the share's outcome state with a result table (JSON text) to the share handler of the
    // component that made it.
    void Finish(std::int32_t requestId, std::int32_t outcome, const std::string& resultJson);

    const std::vector<Share>& Shares() const { return state->shares; }
    const std::map<std::string, std::shared_ptr<Component>>& Components() const { return state->components; }
    const JavaCallLog& Log() const { return state->log; }

private:
    struct State {
        std::map<std::string, std::shared_ptr<Component>> components;
        std::vector<Share> shares;
        std::map<std::int32_t, std::shared_ptr<Component>> owners;
        std::int32_t nextRequest = 1;
        JavaCallLog log;
    };
    std::shared_ptr<State> state;
};

} // namespace Kits
