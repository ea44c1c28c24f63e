#pragma once

#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The requests of the head code and patch steps: no-cache GETs to the patch server, and how their
// outcome reads.
class PatchRequest {
public:
    // Sends a no-cache GET with a time-out (0: none) and waits for it; `request` stays null when the address
    // is refused or the request cannot be sent.
    // `maxBytes` bounds the reply (0: the default bound of reply buffers); `finished`, when given, is the
    // request's finished work (WebRequest::SetFinishedWork), which may take the reply's bytes.
    static Engine::Routine Fetch(std::unique_ptr<Engine::WebRequest>& request, std::string url, int timeout,
                                 std::uint64_t maxBytes = 0, Engine::WebRequest::FinishedWork finished = {});
    // False, with a log line, for a plain-HTTP address when HTTPS is required; warns once otherwise.
    static bool CheckScheme(std::string_view url);
    // No reply, or a transfer that broke off (a time-out included).
    static bool TransportFailed(const Engine::WebRequest& request);
    static bool Succeeded(const Engine::WebRequest& request);
    // How a request ended, for a log line: its error, its status, or "not sent" for none.
    static std::string Outcome(const Engine::WebRequest* request);
    // Fetches the signature of what `url` answered (`bytes`) and checks it under the package's publisher
    // key; `fault` stays empty when it verifies and says why otherwise. With no key (an unsigned package)
    // nothing is checked, which is said once. `bytes` must outlive the wait.
    static Engine::Routine CheckSigned(std::string url, std::string publisherKey,
                                       std::span<const std::uint8_t> bytes, std::string& fault);
};
