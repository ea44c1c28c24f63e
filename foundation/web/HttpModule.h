#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "foundation/web/ResponseCode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RillSDK {

// Result of a text request: the reply text on success, the error text (or none) otherwise.
using DelegateResponseCallBack =
    std::function<void(ResponseCode code, const std::optional<std::string>& responseText)>;
// Result of an image request: the texture with SUCC only, the error text otherwise.
using DelegateTextureResponseCallBack = std::function<void(ResponseCode code, Engine::Texture2D* tex,
                                                           const std::optional<std::string>& errorMsg)>;
// Makes a fresh request for each attempt; null when the address is empty.
using WebRequestCreator = std::function<std::unique_ptr<Engine::WebRequest>()>;
// Request headers in the order they are applied.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Runs every HTTP request of the system as a routine on one persistent component, and reports each result
// exactly once on the main thread. Attempt time-outs and the waits between attempts run on scaled time.
class HttpModule : public Engine::Behaviour {
public:
    static constexpr float TIME_OUT = 5.0f;
    // The largest reply a script request takes; a longer one fails with "Body larger than N bytes".
    static constexpr std::uint64_t MaxReplyBytes = 16ull << 20;

    std::string_view TypeName() const override { return "RillSDK.HttpModule"; }

    // The single component on the persistent object "PylonSdkHttpModel", made on first use.
    static HttpModule& Ins();

    static void RequestGet(std::string requestUrl, DelegateResponseCallBack responseCallback, int retryTimes,
                           float timeout);
    static void PostJson(std::string requestUrl, std::string jsonString,
                         DelegateResponseCallBack responseCallback, int retryTimes, float timeout);
    static void PutJson(std::string url, std::string jsonString, DelegateResponseCallBack responseCallback,
                        int retryTimes, float timeout);
    static void RequestDelete(std::string url, std::string jsonString,
                              DelegateResponseCallBack responseCallback, int retryTimes, float timeout);
    static void PostForm(std::string requestUrl, Engine::WebForm form,
                         DelegateResponseCallBack responseCallback, int retryTimes, float timeout);

    Engine::Routine HttpGet(std::string url, DelegateResponseCallBack callback, int retryTimes,
                            float timeOut);
    Engine::Routine HttpPost(std::string url, std::string data, std::optional<HeaderList> headers,
                             DelegateResponseCallBack callback, int retryTimes, float timeOut);
    Engine::Routine HttpPostJson(std::string url, std::string data, DelegateResponseCallBack callback,
                                 int retryTimes, float timeOut);
    Engine::Routine HttpPut(std::string url, std::string data, std::optional<HeaderList> headers,
                            DelegateResponseCallBack callback, int retryTimes, float timeOut);
    Engine::Routine HttpPutJson(std::string url, std::string data, DelegateResponseCallBack callback,
                                int retryTimes, float timeOut);
    Engine::Routine HttpDelete(std::string url, std::string data, DelegateResponseCallBack callback,
                               int retryTimes, float timeOut);
    Engine::Routine HttpPostForm(std::string url, Engine::WebForm form, std::optional<HeaderList> headers,
                                 DelegateResponseCallBack callback, int retryTimes, float timeOut);

    // The attempt loop behind every text request. A creator that throws ends it at once with one FAIL
    // report carrying the exception's text.
    Engine::Routine getData(WebRequestCreator webRequestCreator, DelegateResponseCallBack callback,
                            int retryTimes, float timeOut);
    // One attempt on a request the caller built and keeps: it is neither disposed of nor aborted here.
    Engine::Routine getBytesData(std::shared_ptr<Engine::WebRequest> webRequest,
                                 DelegateResponseCallBack callback, float timeOut);

    // GET of an image decoded into a texture. A status of 400 or more and bytes that do not decode fail the
    // attempt with their error text; the next attempt follows at once.
    Engine::Routine getTexture(std::string url, DelegateTextureResponseCallBack callback, int retryTimes,
                               float timeOut);

    // Keeps a texture made at run time alive until it is destroyed.
    static Engine::Texture2D& KeepTexture(std::shared_ptr<Engine::Texture2D> texture);
    // A kept 4 x 4 RGB texture with PNG or JPEG bytes loaded into it; bytes that do not decode, or that
    // claim more than Texture2D::kMaxDownloadedPixels, leave it as made.
    static Engine::Texture2D& NewTexture(std::span<const std::uint8_t> encoded);

    // Null for an empty address; otherwise a texture GET with a redirect limit of 1.
    static std::unique_ptr<Engine::WebRequest> CreateRequestTexture(std::string_view url);
    // A double-quoted run of word characters right after "boundary=" loses its quotes; anything else
    // stays as it is.
    static std::string UnquoteBoundary(std::string_view contentType);
    // Caps a request's reply at MaxReplyBytes (a lower bound it has stays).
    static void BoundReply(Engine::WebRequest& request);
    // Lets go of the textures made so far.
    static void ResetForTests() { madeTextures.clear(); }

private:
    // A creator of requests with `method` and `data` as the body; null for an empty address.
    static WebRequestCreator BodyCreator(std::string method, std::string url, std::string data,
                                         std::optional<HeaderList> headers);
    // A callback that throws is logged; it is never called a second time.
    static void Report(const DelegateResponseCallBack& callback, ResponseCode code,
                       const std::optional<std::string>& text);
    static void ReportTexture(const DelegateTextureResponseCallBack& callback, ResponseCode code,
                              Engine::Texture2D* tex, const std::optional<std::string>& errorMsg);

    static inline Engine::Ref<HttpModule> _instance;
    static inline std::mutex syncRoot;
    static inline Engine::Ref<Engine::GameObject> _container;
    // Textures made at run time; each stays until it is destroyed.
    static inline std::vector<std::shared_ptr<Engine::Texture2D>> madeTextures;
};

} // namespace RillSDK
