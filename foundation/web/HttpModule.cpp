/*
 * Runs HTTP requests as routines on one persistent component and turns their outcomes into a
 * response code with a text or a texture. The static entry points obtain that component through
 * Ins and start a routine on it; the text verbs reduce to a creator that getData calls once per
 * attempt. getBytesData and getTexture have their own polling, one for a request the caller keeps,
 * the other for images. Results leave through Report or ReportTexture, which stop a throwing
 * callback from unwinding the routine. Callers get textures as plain pointers or references, so
 * madeTextures is what owns them.
 */
#include "foundation/web/HttpModule.h"

#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace RillSDK {

using Engine::WebRequest;

HttpModule& HttpModule::Ins() {
    if (HttpModule* live = _instance.Get()) {
        return *live;
    }
    Engine::GameObject& go = Engine::GameObject::Create("PylonSdkHttpModel");
    _container = &go;
    // The routines run on this object's component, so it has to outlive the scene in which the
    // first request was made.
    Engine::SceneManager::DontDestroyOnLoad(go);
    std::lock_guard lock(syncRoot);
    if (!_instance) {
        _instance = &go.AddComponent<HttpModule>();
    }
    return *_instance.Get();
}

// Returns as soon as the routine is started; the result arrives later through the callback.
// retryTimes counts all attempts, not the extra ones: 1 means a single try.
void HttpModule::RequestGet(std::string requestUrl, DelegateResponseCallBack responseCallback, int retryTimes,
                            float timeout) {
    HttpModule& m = Ins();
    m.StartRoutine(m.HttpGet(std::move(requestUrl), std::move(responseCallback), retryTimes, timeout));
}

void HttpModule::PostJson(std::string requestUrl, std::string jsonString,
                          DelegateResponseCallBack responseCallback, int retryTimes, float timeout) {
    HttpModule& m = Ins();
    m.StartRoutine(m.HttpPostJson(std::move(requestUrl), std::move(jsonString), std::move(responseCallback),
                                  retryTimes, timeout));
}

void HttpModule::PutJson(std::string url, std::string jsonString, DelegateResponseCallBack responseCallback,
                         int retryTimes, float timeout) {
    HttpModule& m = Ins();
    m.StartRoutine(m.HttpPutJson(std::move(url), std::move(jsonString), std::move(responseCallback),
                                 retryTimes, timeout));
}

void HttpModule::RequestDelete(std::string url, std::string jsonString,
                               DelegateResponseCallBack responseCallback, int retryTimes, float timeout) {
    HttpModule& m = Ins();
    m.StartRoutine(m.HttpDelete(std::move(url), std::move(jsonString), std::move(responseCallback),
                                retryTimes, timeout));
}

void HttpModule::PostForm(std::string requestUrl, Engine::WebForm form,
                          DelegateResponseCallBack responseCallback, int retryTimes, float timeout) {
    HttpModule& m = Ins();
    // No extra headers are given, so the form's own Content-Type, with its boundary, is the one
    // that goes out.
    m.StartRoutine(m.HttpPostForm(std::move(requestUrl), std::move(form), std::nullopt,
                                  std::move(responseCallback), retryTimes, timeout));
}

Engine::Routine HttpModule::HttpGet(std::string url, DelegateResponseCallBack callback, int retryTimes,
                                    float timeOut) {
    return getData([url = std::move(url)] { return WebRequest::Get(url); }, std::move(callback), retryTimes,
                   timeOut);
}

// The lambda owns copies of its arguments because it runs after this method has returned, and once
// per attempt. It must therefore only read them: moving data or headers into the request would
// leave a second attempt with an empty body.
WebRequestCreator HttpModule::BodyCreator(std::string method, std::string url, std::string data,
                                          std::optional<HeaderList> headers) {
    return [method = std::move(method), url = std::move(url), data = std::move(data),
            headers = std::move(headers)]() -> std::unique_ptr<WebRequest> {
        if (url.empty()) {
            return nullptr;
        }
        auto request = std::make_unique<WebRequest>(method, url);
        request->SetUploadData(std::string_view(data));
        request->SetDownloadToMemory();
        if (headers) {
            for (const auto& [name, value] : *headers) {
                request->SetRequestHeader(name, value);
            }
        }
        return request;
    };
}

Engine::Routine HttpModule::HttpPost(std::string url, std::string data, std::optional<HeaderList> headers,
                                     DelegateResponseCallBack callback, int retryTimes, float timeOut) {
    return getData(BodyCreator("POST", std::move(url), std::move(data), std::move(headers)),
                   std::move(callback), retryTimes, timeOut);
}

Engine::Routine HttpModule::HttpPostJson(std::string url, std::string data, DelegateResponseCallBack callback,
                                         int retryTimes, float timeOut) {
    return HttpPost(std::move(url), std::move(data), HeaderList{{"Content-Type", "application/json"}},
                    std::move(callback), retryTimes, timeOut);
}

Engine::Routine HttpModule::HttpPut(std::string url, std::string data, std::optional<HeaderList> headers,
                                    DelegateResponseCallBack callback, int retryTimes, float timeOut) {
    return getData(BodyCreator("PUT", std::move(url), std::move(data), std::move(headers)),
                   std::move(callback), retryTimes, timeOut);
}

Engine::Routine HttpModule::HttpPutJson(std::string url, std::string data, DelegateResponseCallBack callback,
                                        int retryTimes, float timeOut) {
    return HttpPut(std::move(url), std::move(data), HeaderList{{"Content-Type", "application/json"}},
                   std::move(callback), retryTimes, timeOut);
}

Engine::Routine HttpModule::HttpDelete(std::string url, std::string data, DelegateResponseCallBack callback,
                                       int retryTimes, float timeOut) {
    return getData(BodyCreator("DELETE", std::move(url), std::move(data), std::nullopt), std::move(callback),
                   retryTimes, timeOut);
}

Engine::Routine HttpModule::HttpPostForm(std::string url, Engine::WebForm form,
                                         std::optional<HeaderList> headers, DelegateResponseCallBack callback,
                                         int retryTimes, float timeOut) {
    // The form is captured whole and a request is built from it at each attempt, so a retry sends
    // the same fields and files again.
    auto creator = [url = std::move(url), form = std::move(form),
                    headers = std::move(headers)]() -> std::unique_ptr<WebRequest> {
        if (url.empty()) {
            return nullptr;
        }
        auto request = WebRequest::Post(url, form);
        // The Content-Type is rewritten to carry the boundary without quotes where UnquoteBoundary
        // finds a plain word. This comes before the caller's headers, so a Content-Type among
        // those is the last one set.
        if (auto contentType = request->GetRequestHeader("Content-Type")) {
            request->SetRequestHeader("Content-Type", UnquoteBoundary(*contentType));
        }
        if (headers) {
            for (const auto& [name, value] : *headers) {
                request->SetRequestHeader(name, value);
            }
        }
        return request;
    };
    return getData(std::move(creator), std::move(callback), retryTimes, timeOut);
}

// The parameters are taken by value because they must live in the routine's own state: the method
// that started it returns while the request is still under way.
Engine::Routine HttpModule::getData(WebRequestCreator webRequestCreator, DelegateResponseCallBack callback,
                                    int retryTimes, float timeOut) {
    bool timeOuted = false;
    std::optional<std::string> error;
    std::string msg;
    // The outcome variables are cleared at the start of each attempt, so the final report
    // describes the last attempt alone. If the first of two attempts times out and the second ends
    // with an error, the callback gets FAIL, not TIME_OUT.
    for (int i = 0; i < retryTimes; ++i) {
        float timer = 0;
        timeOuted = false;
        error.reset();
        msg.clear();
        std::unique_ptr<WebRequest> request;
        try {
            request = webRequestCreator();
            if (request) {
                // The reply cap is set before Send, and only on a request that has not been sent
                // yet.
                if (!request->IsSent()) {
                    BoundReply(*request);
                }
                request->Send();
            }
        } catch (const std::exception& e) {
            // A faulty request is reported once, as a failure, rather than ending the routine silently.
            Engine::Log::Exception(e);
            Report(callback, ResponseCode::FAIL, e.what());
            co_return;
        }
        // A null request means the creator saw an empty address. The loop goes on without waiting,
        // so all attempts are used up in the same frame and the callback gets FAIL with this text.
        if (!request) {
            error = "url is empty";
            continue;
        }
        // The limit is checked once per frame and must be exceeded, not just reached. With timeOut
        // 5 and frames of 0.5 s the timer stands at 5.0 after ten frames, which still passes;
        // after the eleventh it is 5.5 and the attempt ends as timed out.
        while (!request->IsDone()) {
            if (timer > timeOut) {
                timeOuted = true;
                break;
            }
            timer += Engine::Time::DeltaTime();
            co_await Engine::NextFrame{};
        }
        // Text and error are copied out before Dispose, since both come from the request. The text
        // is read even for a failed attempt, but only the SUCC report passes it on.
        if (request->HasDownloadBuffer() && !request->DownloadedData().empty()) {
            msg = request->Text();
        }
        error = request->Error();
        request->Dispose();
        if (!timeOuted && !error) {
            break;
        }
        // Reached only after a time-out or an error. The pause also follows the last attempt, so
        // with retryTimes 3 and three failures there are three pauses, and the report comes one
        // second after the third failure.
        co_await Engine::WaitForSeconds{1.0f};
    }
    // The time-out is tested first because a timed-out request may have no error text; the
    // callback then gets TIME_OUT with an empty optional.
    if (timeOuted) {
        Report(callback, ResponseCode::TIME_OUT, error);
    } else if (error) {
        Report(callback, ResponseCode::FAIL, error);
    } else {
        Report(callback, ResponseCode::SUCC, msg);
    }
}

// A bound of 0 counts as none set and becomes MaxReplyBytes, 16 << 20 = 16777216 bytes. A bound of
// 1 MiB stays, while one of 64 MiB comes down to 16 MiB.
void HttpModule::BoundReply(WebRequest& request) {
    const std::uint64_t bound = request.MaxBodySize();
    request.SetMaxBodySize(bound == 0 ? MaxReplyBytes : std::min(bound, MaxReplyBytes));
}

// Makes one attempt, as it has a finished request and no creator to build another. The shared
// pointer keeps the request alive across frames.
Engine::Routine HttpModule::getBytesData(std::shared_ptr<WebRequest> webRequest,
                                         DelegateResponseCallBack callback, float timeOut) {
    float timer = 0;
    bool timeOuted = false;
    try {
        BoundReply(*webRequest);
        webRequest->Send();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        Report(callback, ResponseCode::FAIL, e.what());
        co_return;
    }
    while (!webRequest->IsDone()) {
        if (timer > timeOut) {
            timeOuted = true;
            break;
        }
        timer += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
    if (timeOuted) {
        Report(callback, ResponseCode::TIME_OUT, webRequest->Error());
    } else if (auto error = webRequest->Error()) {
        Report(callback, ResponseCode::FAIL, error);
    } else {
        // The text is empty on success because the caller reads the bytes from the request it
        // kept. That is why the request must not be disposed of before this call.
        Report(callback, ResponseCode::SUCC, "");
    }
}

// Follows the attempt scheme of getData with its own outcomes: a picture that does not decode
// counts as a failed attempt, and only a time-out is followed by a one-second pause.
Engine::Routine HttpModule::getTexture(std::string url, DelegateTextureResponseCallBack callback,
                                       int retryTimes, float timeOut) {
    std::string errorMsg;
    bool timeOuted = false;
    for (int i = 0; i < retryTimes; ++i) {
        float timer = 0;
        timeOuted = false;
        std::unique_ptr<WebRequest> request = CreateRequestTexture(url);
        if (!request) {
            errorMsg = "WebRequest is null.";
            continue;
        }
        request->Send();
        while (!request->IsDone()) {
            if (timer > timeOut) {
                timeOuted = true;
                break;
            }
            timer += Engine::Time::DeltaTime();
            co_await Engine::NextFrame{};
        }
        // A time-out goes straight to the next attempt, so the error and the texture of an
        // unfinished request are never looked at.
        if (timeOuted) {
            errorMsg = "Request time out.";
            co_await Engine::WaitForSeconds{1.0f};
            request->Dispose();
            continue;
        }
        if (auto error = request->Error()) {
            errorMsg = *error;
        } else if (auto tex = request->DownloadedTexture()) {
            // The texture has been taken out of the request by now, so disposing of the request
            // comes first. KeepTexture then becomes the owner, because the callback gets only a
            // raw pointer.
            request->Dispose();
            ReportTexture(callback, ResponseCode::SUCC, &KeepTexture(std::move(tex)), std::nullopt);
            co_return;
        } else {
            errorMsg = "Image data could not be decoded.";
        }
        request->Dispose();
    }
    // Reached when no attempt gave a texture. timeOuted and errorMsg both stem from the last
    // attempt, so code and text match.
    ReportTexture(callback, timeOuted ? ResponseCode::TIME_OUT : ResponseCode::FAIL, nullptr, errorMsg);
}

// Entries whose texture was destroyed are dropped at each addition, which keeps the list from
// growing without end. The returned reference is to the texture itself, not to the list slot, so
// it stays valid when the vector reallocates. The pointer must not be null.
Engine::Texture2D& HttpModule::KeepTexture(std::shared_ptr<Engine::Texture2D> texture) {
    std::erase_if(madeTextures, [](const auto& t) { return t->WasDestroyed(); });
    return *madeTextures.emplace_back(std::move(texture));
}

Engine::Texture2D& HttpModule::NewTexture(std::span<const std::uint8_t> encoded) {
    // The texture is registered before loading, so the list already owns it when the reference is
    // returned, whether or not the bytes decode.
    Engine::Texture2D& tex =
        KeepTexture(std::make_shared<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGB24));
    tex.LoadImage(encoded, Engine::Texture2D::kMaxDownloadedPixels);
    return tex;
}

std::unique_ptr<WebRequest> HttpModule::CreateRequestTexture(std::string_view url) {
    if (url.empty()) {
        return nullptr;
    }
    auto request = WebRequest::GetTexture(std::string(url));
    request->SetRedirectLimit(1);
    return request;
}

// For boundary="ab" the key is found at 0, open is 9 (the first quote), and end moves from 10 to
// 12 (the second quote). The pieces before, between and after the quotes join to boundary=ab. An
// empty pair of quotes, a missing closing quote or a character such as '-' inside leaves that
// match alone, and the search moves on to the next one.
std::string HttpModule::UnquoteBoundary(std::string_view contentType) {
    static constexpr std::string_view key = "boundary=\"";
    // The cast matters: std::isalnum is undefined for negative values, which a plain char above
    // 127 can be.
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    for (size_t at = contentType.find(key); at != std::string_view::npos;
         at = contentType.find(key, at + 1)) {
        size_t open = at + key.size() - 1;
        size_t end = open + 1;
        while (end < contentType.size() && isWord(contentType[end])) {
            ++end;
        }
        if (end > open + 1 && end < contentType.size() && contentType[end] == '"') {
            return std::string(contentType.substr(0, open)) +
                   std::string(contentType.substr(open + 1, end - open - 1)) +
                   std::string(contentType.substr(end + 1));
        }
    }
    return std::string(contentType);
}

void HttpModule::Report(const DelegateResponseCallBack& callback, ResponseCode code,
                        const std::optional<std::string>& text) {
    if (!callback) {
        return;
    }
    // An exception from the callback is logged here and goes no further, so getData and
    // getBytesData can treat a report as their last step without guarding it.
    try {
        callback(code, text);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

void HttpModule::ReportTexture(const DelegateTextureResponseCallBack& callback, ResponseCode code,
                               Engine::Texture2D* tex, const std::optional<std::string>& errorMsg) {
    if (!callback) {
        return;
    }
    try {
        callback(code, tex, errorMsg);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

} // namespace RillSDK

namespace {

// The constant exists for its initialiser: it registers the reset hook during static
// initialisation, without a call from elsewhere.
const bool resetRegistered =
    Engine::ResetRegistry::Add("RillSDK::HttpModule", [] { RillSDK::HttpModule::ResetForTests(); });

} // namespace
