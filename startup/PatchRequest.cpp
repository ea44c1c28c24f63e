/*
 * Sends patch server requests and judges how they ended. Fetch passes the address through
 * CheckScheme, sends and waits; the finished request is then read with Succeeded, which builds on
 * TransportFailed, or put into words by Outcome. CheckSigned takes the same path for a signature
 * and leaves its verdict in `fault`.
 */
#include "startup/PatchRequest.h"

#include "engine/core/AsciiCase.h"
#include "engine/core/Log.h"
#include "foundation/patch/ContentSignature.h"
#include "foundation/web/HttpUtils.h"
#include "startup/Game.h"

#include <exception>
#include <utility>

bool PatchRequest::CheckScheme(std::string_view url) {
    if (!Engine::AsciiCase::Lower(url.substr(0, 7)).starts_with("http://")) {
        return true;
    }
    if (Game::Settings.RequireHttps) {
        Engine::Log::Error("plain-HTTP address refused: " + Engine::WebRequest::RedactedUrl(url));
        return false;
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        Engine::Log::Warning("patch server reached over plain HTTP: " + Engine::WebRequest::RedactedUrl(url));
    }
    return true;
}

Engine::Routine PatchRequest::Fetch(std::unique_ptr<Engine::WebRequest>& request, std::string url,
                                    int timeout, std::uint64_t maxBytes,
                                    Engine::WebRequest::FinishedWork finished) {
    // Cleared first, so that a refused address leaves null and not an earlier request.
    request.reset();
    if (!CheckScheme(url)) {
        co_return;
    }
    try {
        request = RillSDK::HttpUtils::GetWithoutCache(std::move(url));
        if (timeout > 0) {
            request->SetTimeout(timeout);
        }
        if (maxBytes > 0) {
            request->SetMaxBodySize(maxBytes);
        }
        if (finished) {
            request->SetFinishedWork(std::move(finished));
        }
        request->Send();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("cannot send a patch request: ") + e.what());
        request.reset();
        co_return;
    }
    // The wait polls through this plain pointer, so the caller must neither reset nor replace
    // `request` until the routine has ended.
    Engine::WebRequest* sent = request.get();
    const Engine::WaitUntil ready{[sent] { return sent->IsDone(); }};
    co_await ready;
}

bool PatchRequest::TransportFailed(const Engine::WebRequest& request) {
    // An error beside status 200 means the transfer broke off; one beside 404 does not count here,
    // since the server did answer.
    return request.ResponseCode() == 0 || (request.Error().has_value() && request.ResponseCode() < 400);
}

bool PatchRequest::Succeeded(const Engine::WebRequest& request) {
    // Only 200 counts, so a 204 without an error is neither a success nor a transport failure.
    return request.ResponseCode() == 200 && !TransportFailed(request);
}

Engine::Routine PatchRequest::CheckSigned(std::string url, std::string publisherKey,
                                          std::span<const std::uint8_t> bytes, std::string& fault) {
    fault.clear();
    if (publisherKey.empty()) {
        Engine::Log::WarningOnce("unsigned package", "this package carries no publisher key: patch lists and "
                                                     "head code are used without a signature check");
        co_return;
    }
    std::unique_ptr<Engine::WebRequest> request;
    co_await Fetch(request, url + std::string(Quern::ContentSignature::kSuffix),
                   Game::Settings.VersionTimeout, Quern::ContentSignature::kSignatureBytes);
    // Null is tested first because Fetch leaves no request when the address is refused or sending
    // throws; Outcome then gives "not sent".
    if (!request || !Succeeded(*request)) {
        fault = "no signature (" + Outcome(request.get()) + ")";
    } else if (!Quern::ContentSignature::Verify(publisherKey, bytes, request->DownloadedData())) {
        fault = "the signature does not verify";
    }
}

std::string PatchRequest::Outcome(const Engine::WebRequest* request) {
    if (request == nullptr) {
        return "not sent";
    }
    if (const auto error = request->Error()) {
        return *error;
    }
    return "status " + std::to_string(request->ResponseCode());
}
