/*
 * Runs one image download and hands its result to everyone waiting. StartLoad passes
 * HttpUtils::GetTexture a callback that ends in TextureLoadCallback, which sets the final state;
 * GetResult reads that state to queue, answer or drop a later request.
 */
#include "foundation/web/WebLoader.h"

#include "engine/core/Time.h"
#include "foundation/web/HttpUtils.h"
#include "foundation/web/WebResourcesHelper.h"

#include <utility>

namespace BrixFramework {

using RillSDK::HttpUtils;
using RillSDK::ResponseCode;

WebLoader::WebLoader(std::string id, std::string url) : resKey(std::move(id)), url(std::move(url)) {}

void WebLoader::AddFinishCallback(Engine::LuaFunction callback) {
    callbackList.push_back(std::move(callback));
}

void WebLoader::AddHostCallback(RillSDK::DelegateTextureResponseCallBack callback) {
    hostCallback = std::move(callback);
}

void WebLoader::ClearAllCallback() {
    callbackList.clear();
    hostCallback = nullptr;
}

void WebLoader::StartLoad() {
    if (url.empty()) {
        return;
    }
    state = WebLoaderState::LOADTEXTURE;
    HttpUtils::GetTexture(
        url,
        [self = shared_from_this()](ResponseCode code, Engine::Texture2D* tex,
                                    const std::optional<std::string>& errorMsg) {
            self->TextureLoadCallback(code, tex, errorMsg);
        },
        WebResourcesHelper::retry, WebResourcesHelper::timeOut);
}

void WebLoader::TextureLoadCallback(ResponseCode code, Engine::Texture2D* tex,
                                    const std::optional<std::string>& errorMsg) {
    if (disposed) {
        return;
    }
    // Moved out first, so a callback that releases this loader or queues another cannot disturb
    // the loop.
    std::vector<Engine::LuaFunction> waiting = std::exchange(callbackList, {});
    if (tex == nullptr) {
        state = WebLoaderState::ERROR;
        errMsg = errorMsg.value_or("");
        for (const auto& callback : waiting) {
            HttpUtils::CallTextureLoadedLuaFunction(callback, code, nullptr, errorMsg);
        }
        return;
    }
    texture = tex;
    // Set before the callbacks run, so a GetResult from inside one is answered at once instead of
    // being queued.
    state = WebLoaderState::LOADEND;
    for (const auto& callback : waiting) {
        HttpUtils::CallTextureLoadedLuaFunction(callback, code, tex, errorMsg);
    }
    // A script callback may have released this loader in the meantime.
    if (hostCallback && !disposed) {
        hostCallback(code, tex, errorMsg);
    }
    lastUseStamp = Engine::Time::TimeSinceStart();
}

void WebLoader::GetResult(Engine::LuaFunction callback) {
    switch (state) {
    case WebLoaderState::REQUIREURL:
    case WebLoaderState::LOADTEXTURE:
        callbackList.push_back(std::move(callback));
        break;
    case WebLoaderState::LOADEND:
        if (Engine::Texture2D* tex = texture.Get()) {
            lastUseStamp = Engine::Time::TimeSinceStart();
            HttpUtils::CallTextureLoadedLuaFunction(callback, ResponseCode::SUCC, tex, "");
        }
        break;
    default:
        break;
    }
}

// Does not stop a running request; the disposed flag makes its result go unheard.
void WebLoader::Release() {
    ClearAllCallback();
    texture = nullptr;
    disposed = true;
}

} // namespace BrixFramework
