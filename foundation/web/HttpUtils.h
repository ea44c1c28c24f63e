#pragma once

#include "engine/net/WebRequest.h"
#include "engine/script/LuaFunction.h"
#include "foundation/web/HttpModule.h"
#include "foundation/web/ResponseCode.h"
#include "foundation/web/RillErrorCode.h"
#include "foundation/web/ServiceError.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace RillSDK {

// Request shapes and defaults over the HTTP module for start-up, the account service and scripts. Every
// call returns at once; results arrive later on the main thread.
class HttpUtils {
public:
    using FileCallback = std::function<void(ResponseCode code)>;

    // A GET (not sent) that asks every cache on the way for a fresh copy, without the 100-continue handshake.
    static std::unique_ptr<Engine::WebRequest> GetWithoutCache(std::string url);
    // POST: `data` as one JSON object; GET: the address followed by ToQueryString(data). One attempt, 5 s.
    static void HttpRequest(std::string requestUrl, const nlohmann::ordered_json& data,
                            DelegateResponseCallBack callback, bool isPost);
    // "?k=v&..." of the text entries in order, form-escaped; "" for no entries, "?" when none is text.
    static std::string ToQueryString(const nlohmann::ordered_json& nvc);

    static std::pair<RillErrorCode, ServiceError> GetRillErrorCode(ResponseCode responseType,
                                                                   const std::optional<std::string>& text);
    static std::pair<RillErrorCode, ServiceError>
    GetErrorCodeFromText(const std::optional<std::string>& text);
    static RillErrorCode GetErrorCodeFromConnection(ResponseCode responseType);

    // Starts the module's image loop; its result goes to `callback` unchanged.
    static void GetTexture(std::string url, DelegateTextureResponseCallBack callback, int retry,
                           float timeOut);
    // One protected call of `func` with (code as an integer, texture, message); the reference stays. A
    // script error is logged.
    static void CallTextureLoadedLuaFunction(const Engine::LuaFunction& func, ResponseCode code,
                                             Engine::Texture2D* tex, const std::optional<std::string>& msg);

    // Adapters from a script function, called once with (code, text), (code) or (code, texture, text)
    // and released after that call, also when it raises an error. None for a missing function.
    static DelegateResponseCallBack ScriptResponse(Engine::LuaFunction func);
    static FileCallback ScriptFileResponse(Engine::LuaFunction func);
    static DelegateTextureResponseCallBack ScriptTextureResponse(Engine::LuaFunction func);

    // Script-facing requests; a callback is called once. Post, Put, Delete and PostFile accept none.
    static void Get(std::string url, DelegateResponseCallBack callback, int retryTimes = 1);
    // Downloads to `filePath`, which must lie in the persistent data or temporary cache folder (outside the
    // downloaded bundles). The file is replaced only when the whole body arrived; the folder must exist.
    static void GetToFile(std::string url, FileCallback callback, std::string filePath);
    static void Post(std::string url, std::string jsonData, DelegateResponseCallBack callback,
                     int retryTimes = 1);
    static void Put(std::string url, std::string jsonData, DelegateResponseCallBack callback,
                    int retryTimes = 1, float timeOut = HttpModule::TIME_OUT);
    static void Delete(std::string url, std::string jsonData, DelegateResponseCallBack callback,
                       int retryTimes = 1, float timeOut = HttpModule::TIME_OUT);
    // Uploads a file from the persistent data or temporary cache folder with the members of `infoJason` as
    // text fields before it. Info that is not a JSON object sends and reports nothing.
    static void PostFile(std::string url, std::string filePath, std::string fileField,
                         const std::optional<std::string>& infoJason, DelegateResponseCallBack callback,
                         int retryTimes);
    // The temporary cache folder, then "/folder" and "/fileName" for the parts that are not empty.
    static std::string GetImageFilePath(std::string_view folder, std::string_view fileName);

    // `path` confined to the folders scripts may read and write through these calls (the persistent data
    // and temporary cache folders, without the downloaded bundles, whose files shadow the package); none
    // otherwise.
    static std::optional<std::filesystem::path> ScriptFilePath(std::string_view path);
};

} // namespace RillSDK
