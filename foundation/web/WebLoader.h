#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/core/Ref.h"
#include "engine/script/LuaFunction.h"
#include "foundation/web/HttpModule.h"
#include "foundation/web/WebLoaderState.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BrixFramework {

// One image of the web image cache: its download, the script callbacks waiting for it and, once loaded,
// the texture. Made shared: a running download keeps its loader alive.
class WebLoader : public std::enable_shared_from_this<WebLoader> {
public:
    WebLoader(std::string id, std::string url);

    std::string resKey;
    std::string url;
    WebLoaderState state = WebLoaderState::IDLE;
    std::vector<Engine::LuaFunction> callbackList;
    // Called after the script callbacks on success.
    RillSDK::DelegateTextureResponseCallBack hostCallback;
    Engine::Ref<Engine::Texture2D> texture;
    std::string errMsg;
    bool disposed = false;
    // Game time of the last delivery of the texture; 0 until the first.
    float lastUseStamp = 0;

    void AddFinishCallback(Engine::LuaFunction callback);
    void AddHostCallback(RillSDK::DelegateTextureResponseCallBack callback);
    void ClearAllCallback();
    // Starts the download with the cache's attempts and time-out; nothing for an empty address.
    void StartLoad();
    // Success stores the texture and answers the waiting callbacks, then the host callback; failure
    // answers the waiting callbacks once with the failure. Ignored once released.
    void TextureLoadCallback(RillSDK::ResponseCode code, Engine::Texture2D* tex,
                             const std::optional<std::string>& errorMsg);
    // Waits while loading, answers at once when loaded, drops the callback otherwise.
    void GetResult(Engine::LuaFunction callback);
    WebLoaderState GetLoaderState() const { return state; }
    void Release();
};

} // namespace BrixFramework
