/*
 * Offers the request helpers above HttpModule: it shapes JSON into bodies, query strings and
 * forms, picks attempts and time limits, and maps results to error codes. Calls pass through to
 * HttpModule, whose routine later invokes the callback. Script functions are wrapped into such
 * callbacks first, each usable for one report. Downloads to a file and uploads from one first pass
 * their path through ScriptFilePath, and nothing is sent when it yields no path.
 */
#include "foundation/web/HttpUtils.h"

#include "engine/core/Log.h"
#include "engine/net/WebForm.h"
#include "engine/platform/Application.h"
#include "foundation/AtomicFile.h"
#include "foundation/PathGuard.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/web/JsonHelper.h"

#include <exception>
#include <filesystem>

namespace RillSDK {

namespace {

// The script function of one report; taken out before the call, so it is released whatever the call does.
struct OnceFunction {
    // Held through a shared pointer because std::function copies its callable: all copies of a
    // callback then share one slot, and taking the function from one empties it for the others.
    std::shared_ptr<Engine::LuaFunction> func;

    explicit OnceFunction(Engine::LuaFunction f)
        : func(std::make_shared<Engine::LuaFunction>(std::move(f))) {}
    // Leaves an empty function behind, so a second report finds nothing to call and CallLogged
    // returns quietly. It can be const, as the lambdas holding it need, because only the
    // pointed-to object changes.
    Engine::LuaFunction Take() const { return std::exchange(*func, Engine::LuaFunction()); }
};

// Script errors that arrive as std::exception end here in the log, so they do not reach the
// routine that made the report.
template <class... A> void CallLogged(const Engine::LuaFunction& f, A&&... args) {
    if (!f) {
        return;
    }
    try {
        f.Call(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

} // namespace

using Engine::WebRequest;

std::unique_ptr<WebRequest> HttpUtils::GetWithoutCache(std::string url) {
    auto request = WebRequest::Get(std::move(url));
    request->SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
    request->SetRequestHeader("Pragma", "no-cache");
    request->SetUseHttpContinue(false);
    return request;
}

// The same data travels as a JSON body for a POST and as a query string for a GET, where only its
// string values survive. Either way there is one attempt with the default limit of 5 seconds.
void HttpUtils::HttpRequest(std::string requestUrl, const nlohmann::ordered_json& data,
                            DelegateResponseCallBack callback, bool isPost) {
    if (isPost) {
        // An indent of -1 gives compact single-line JSON. The replace handler swaps invalid UTF-8
        // for the replacement character, where the default handler would throw out of this method.
        std::string body = data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        HttpModule::PostJson(std::move(requestUrl), std::move(body), std::move(callback), 1,
                             HttpModule::TIME_OUT);
    } else {
        HttpModule::RequestGet(std::move(requestUrl) + ToQueryString(data), std::move(callback), 1,
                               HttpModule::TIME_OUT);
    }
}

// For {"a":"1","n":2,"b":"x y"} the number is skipped, and a and b are joined by '&' with names
// and values escaped. Anything but a non-empty object gives an empty string, so the address stays
// unchanged.
std::string HttpUtils::ToQueryString(const nlohmann::ordered_json& nvc) {
    if (!nvc.is_object() || nvc.empty()) {
        return "";
    }
    std::string out = "?";
    for (const auto& [key, value] : nvc.items()) {
        if (!value.is_string()) {
            continue;
        }
        // The length tells whether a pair has been written yet. Position in the object would not
        // do, since a skipped first value would leave a stray '&' behind the '?'.
        if (out.size() > 1) {
            out += '&';
        }
        out += WebRequest::EscapeURL(key) + "=" + WebRequest::EscapeURL(value.get<std::string>());
    }
    return out;
}

// A result is judged in two stages: the connection first, and only after SUCC the reply text,
// which can still hold an error from the server. For a failed connection the ServiceError stays
// empty.
std::pair<RillErrorCode, ServiceError> HttpUtils::GetRillErrorCode(ResponseCode responseType,
                                                                   const std::optional<std::string>& text) {
    if (responseType == ResponseCode::SUCC) {
        return GetErrorCodeFromText(text);
    }
    return {GetErrorCodeFromConnection(responseType), ServiceError{}};
}

std::pair<RillErrorCode, ServiceError>
HttpUtils::GetErrorCodeFromText(const std::optional<std::string>& text) {
    // getData reports a reply without a body as SUCC with an empty text. That lands here and
    // counts as ERROR_UNKNOWN, so a server that answers with nothing is not taken as success.
    if (!text || text->empty()) {
        return {RillErrorCode::ERROR_UNKNOWN, ServiceError{}};
    }
    JsonHelper::ServerError parsed = JsonHelper::parseServerError(*text);
    return {parsed.isError ? RillErrorCode::ERROR_COMMON_FAIL : RillErrorCode::COMMON_SUCC,
            ServiceError{std::move(parsed.code), std::move(parsed.message)}};
}

// Only a time-out has a code of its own; FAIL and any other value count as a failed connection.
RillErrorCode HttpUtils::GetErrorCodeFromConnection(ResponseCode responseType) {
    switch (responseType) {
    case ResponseCode::SUCC:
        return RillErrorCode::COMMON_SUCC;
    case ResponseCode::TIME_OUT:
        return RillErrorCode::ERROR_COMMON_CONNECTION_TIME_OUT;
    default:
        return RillErrorCode::ERROR_COMMON_CONNECTION_FAILED;
    }
}

void HttpUtils::GetTexture(std::string url, DelegateTextureResponseCallBack callback, int retry,
                           float timeOut) {
    HttpModule& m = HttpModule::Ins();
    m.StartRoutine(m.getTexture(std::move(url), std::move(callback), retry, timeOut));
}

// The code crosses into script as a plain integer. tex is null unless the code is SUCC, so a
// script has to check the code first.
void HttpUtils::CallTextureLoadedLuaFunction(const Engine::LuaFunction& func, ResponseCode code,
                                             Engine::Texture2D* tex, const std::optional<std::string>& msg) {
    CallLogged(func, static_cast<int>(code), tex, msg);
}

// An empty script function becomes an empty callback, which Report skips, so callers need no check
// of their own.
DelegateResponseCallBack HttpUtils::ScriptResponse(Engine::LuaFunction func) {
    if (!func) {
        return {};
    }
    return [once = OnceFunction(std::move(func))](ResponseCode code, const std::optional<std::string>& text) {
        CallLogged(once.Take(), static_cast<int>(code), text);
    };
}

HttpUtils::FileCallback HttpUtils::ScriptFileResponse(Engine::LuaFunction func) {
    if (!func) {
        return {};
    }
    return [once = OnceFunction(std::move(func))](ResponseCode code) {
        CallLogged(once.Take(), static_cast<int>(code));
    };
}

DelegateTextureResponseCallBack HttpUtils::ScriptTextureResponse(Engine::LuaFunction func) {
    if (!func) {
        return {};
    }
    return [once = OnceFunction(std::move(func))](ResponseCode code, Engine::Texture2D* tex,
                                                  const std::optional<std::string>& msg) {
        CallTextureLoadedLuaFunction(once.Take(), code, tex, msg);
    };
}

void HttpUtils::Get(std::string url, DelegateResponseCallBack callback, int retryTimes) {
    HttpModule::RequestGet(std::move(url), std::move(callback), retryTimes, HttpModule::TIME_OUT);
}

// Yields no value when the path is refused. The first parent_path only strips the trailing slash
// and the second removes the platform folder: /data/bundles/win/ becomes /data/bundles/win, then
// /data/bundles. Without that slash the result would be one level too high.
std::optional<std::filesystem::path> HttpUtils::ScriptFilePath(std::string_view path) {
    // The document bundle folder is <bundles>/<platform>/; every platform's folder below <bundles> is barred.
    auto bundles = std::filesystem::path(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol())
                       .parent_path()
                       .parent_path();
    return Quern::PathGuard::Confine(std::filesystem::path(path),
                                     {std::filesystem::path(Engine::Application::PersistentDataPath()),
                                      std::filesystem::path(Engine::Application::TemporaryCachePath())},
                                     {bundles});
}

// Downloads in one attempt of at most 10 seconds and writes the file after the whole reply has
// arrived in memory, so the reply cap of getBytesData also limits the file size. A refused path
// calls the callback before this method returns.
void HttpUtils::GetToFile(std::string url, FileCallback callback, std::string filePath) {
    auto target = ScriptFilePath(filePath);
    if (!target) {
        if (callback) {
            callback(ResponseCode::FAIL);
        }
        return;
    }
    std::shared_ptr<WebRequest> request = WebRequest::Get(std::move(url));
    // The lambda shares ownership of the request because it reads the reply from there; the text
    // it is handed is empty. It keeps its own copy of the path, since it runs long after this
    // method has ended.
    auto done = [request, callback = std::move(callback), path = *target](ResponseCode code,
                                                                          const std::optional<std::string>&) {
        if (code == ResponseCode::SUCC) {
            try {
                // The folder is not made here: a missing one is a failure.
                if (!std::filesystem::is_directory(path.parent_path())) {
                    // Caught a few lines below, so a missing folder and a failed write both turn
                    // the code into FAIL.
                    throw std::runtime_error("download folder missing");
                }
                auto bytes = request->DownloadedData();
                Quern::AtomicFile::Write(
                    path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            } catch (const std::exception&) {
                code = ResponseCode::FAIL;
            }
        }
        // Called outside the try block, so an exception from the callback is not mistaken for a
        // failed write; it goes up to Report, which logs it.
        if (callback) {
            callback(code);
        }
    };
    HttpModule& m = HttpModule::Ins();
    m.StartRoutine(m.getBytesData(request, std::move(done), 10.0f));
}

void HttpUtils::Post(std::string url, std::string jsonData, DelegateResponseCallBack callback,
                     int retryTimes) {
    HttpModule::PostJson(std::move(url), std::move(jsonData), std::move(callback), retryTimes,
                         HttpModule::TIME_OUT);
}

void HttpUtils::Put(std::string url, std::string jsonData, DelegateResponseCallBack callback, int retryTimes,
                    float timeOut) {
    HttpModule::PutJson(std::move(url), std::move(jsonData), std::move(callback), retryTimes, timeOut);
}

void HttpUtils::Delete(std::string url, std::string jsonData, DelegateResponseCallBack callback,
                       int retryTimes, float timeOut) {
    HttpModule::RequestDelete(std::move(url), std::move(jsonData), std::move(callback), retryTimes, timeOut);
}

// Sends a file together with the fields of a JSON object as one form. The file is read into memory
// in full before the request starts, so retries do not touch the disk again.
void HttpUtils::PostFile(std::string url, std::string filePath, std::string fileField,
                         const std::optional<std::string>& infoJason, DelegateResponseCallBack callback,
                         int retryTimes) {
    auto source = ScriptFilePath(filePath);
    if (!source || !std::filesystem::is_regular_file(*source)) {
        if (callback) {
            callback(ResponseCode::FAIL, "file not exist");
        }
        return;
    }
    if (!infoJason) {
        return;
    }
    // With exceptions switched off, malformed text gives a discarded value, for which is_object is
    // false. One test thus covers broken JSON as well as a valid array or number.
    auto info = nlohmann::ordered_json::parse(*infoJason, nullptr, false);
    if (!info.is_object()) {
        return;
    }
    std::string bytes;
    // The earlier test does not rule out a failing read, as the file may vanish or be locked in
    // between. The caller gets the same answer in both cases.
    try {
        bytes = Quern::AtomicFile::Read(*source);
    } catch (const std::exception&) {
        if (callback) {
            callback(ResponseCode::FAIL, "file not exist");
        }
        return;
    }
    Engine::WebForm form;
    // Form fields are text, so each kind of value is converted: "x" goes as x without quotes, true
    // as True, null as an empty field, 1.5 as 1.5 and [1,2] as compact JSON. Strings are handled
    // apart because dump would add quotes and escapes.
    for (const auto& [key, value] : info.items()) {
        if (value.is_string()) {
            form.AddField(key, value.get<std::string>());
        } else if (value.is_boolean()) {
            form.AddField(key, value.get<bool>() ? "True" : "False");
        } else if (value.is_null()) {
            form.AddField(key, "");
        } else {
            form.AddField(key, value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        }
    }
    // The file name sent is the last part of the path as the caller wrote it, so folders on the
    // device are not passed on.
    form.AddBinaryData(std::move(fileField),
                       std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                       std::filesystem::path(filePath).filename().string());
    HttpModule::PostForm(std::move(url), std::move(form), std::move(callback), retryTimes,
                         HttpModule::TIME_OUT);
}

// Empty parts are left out together with their slash: with a cache folder of /cache, "img" and
// "a.png" give /cache/img/a.png, and an empty folder gives /cache/a.png. The path is only
// composed; no folder is made and nothing is checked on disk.
std::string HttpUtils::GetImageFilePath(std::string_view folder, std::string_view fileName) {
    std::string path = Engine::Application::TemporaryCachePath();
    if (!folder.empty()) {
        path += "/";
        path += folder;
    }
    if (!fileName.empty()) {
        path += "/";
        path += fileName;
    }
    return path;
}

} // namespace RillSDK
