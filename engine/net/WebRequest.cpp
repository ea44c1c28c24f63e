/*
 * Holds the main-thread side of a web request. Settings are written into a shared WebTransfer
 * until Send hands it to the worker; from then on the setters throw. A player loop system
 * dispatches finished transfers in the Input phase, and the result getters stay empty until the
 * transfer is marked done. Abort swaps in a fresh, already finished transfer, so the request never
 * waits for the worker to let go of the old one. The rest is text work: UTF-8 repair, URL
 * escaping, redaction for logs and reason phrases.
 */
#include "engine/net/WebRequest.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/PlayerLoop.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequestWorker.h"
#include "engine/net/WebTransfer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Engine {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return AsciiCase::Equal(a, b);
}

// Registered again on every send, since a player loop reset drops every system.
int pollSystem = 0;

void EnsurePolled() {
    // 0 means never registered. A non-zero id may be stale after a loop reset, so the loop itself
    // is asked too.
    if (pollSystem != 0 && PlayerLoop::HasSystem(pollSystem)) {
        return;
    }
    // Input phase: after the frame's time step and before Update and routines, so everything that runs in
    // a frame sees the transfers finished before it began.
    pollSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::Input,
                                       [] { WebRequestWorker::Instance().DispatchCompleted(); });
}

// Length of the valid UTF-8 sequence at the start of `s`, or 0.
size_t ValidSequence(std::string_view s) {
    // Reads bytes as unsigned, since char may be signed and the range tests below would then fail
    // from 0x80 up.
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // The bounds test comes first, so a sequence cut off by the end of the text counts as invalid
    // and is not read past. `s` itself must not be empty.
    auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c < 0x80) {
        return 1;
    }
    // C0 and C1 are left out: they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        return cont(1) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) {
            return 0;
        }
        unsigned char c1 = b(1);
        // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F would
        // encode a surrogate (U+D800 to U+DFFF).
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) {
            return 0;
        }
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) {
            return 0;
        }
        unsigned char c1 = b(1);
        // After F0, a second byte below 90 is overlong; after F4, one above 8F lies beyond
        // U+10FFFF.
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

// Done wins over the counts, so a failed or empty transfer also reports 1. A total of 0 means the
// size is unknown and avoids the division: 50 of 200 bytes give 0.25, 50 of 0 give 0.
float Progress(bool done, std::uint64_t now, std::uint64_t total) {
    if (done) {
        return 1;
    }
    return total == 0 ? 0 : static_cast<float>(static_cast<double>(now) / static_cast<double>(total));
}

} // namespace

// The transfer exists from the start and is only ever replaced by another, so the methods use it
// without a null test.
WebRequest::WebRequest(std::string method, std::string url) : transfer(std::make_shared<WebTransfer>()) {
    transfer->method = std::move(method);
    transfer->url = std::move(url);
}

WebRequest::~WebRequest() {
    Abort();
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    auto r = std::make_unique<WebRequest>("GET", std::move(url));
    r->SetDownloadToMemory();
    return r;
}

std::unique_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    auto r = Get(std::move(url));
    // Replaces the 256 MiB default of a reply buffer with 16 MiB.
    r->SetMaxBodySize(PictureBodyLimit);
    return r;
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    auto r = std::make_unique<WebRequest>("POST", std::move(url));
    // Body and content type must come from the same Encode call, because each call picks a
    // different boundary.
    WebForm::Encoded encoded = form.Encode();
    r->SetUploadData(encoded.body);
    r->SetDownloadToMemory();
    r->SetRequestHeader("Content-Type", encoded.contentType);
    return r;
}

const std::string& WebRequest::Method() const {
    return transfer->method;
}

const std::string& WebRequest::Url() const {
    return transfer->url;
}

// Guards every setter, since the worker shares the transfer once it is sent. `sent` is never
// reset, so a request goes out at most once, even after Abort.
void WebRequest::RequireUnsent() const {
    if (sent) {
        throw std::logic_error("web request already sent");
    }
}

void WebRequest::SetUploadData(std::span<const std::uint8_t> bytes) {
    RequireUnsent();
    transfer->body.assign(bytes.begin(), bytes.end());
    // A separate flag, so that an empty body still counts as a body.
    transfer->hasBody = true;
}

void WebRequest::SetUploadData(std::string_view text) {
    SetUploadData(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool WebRequest::HasUploadData() const {
    return transfer->hasBody;
}

void WebRequest::SetDownloadToMemory() {
    RequireUnsent();
    // Buffer and file exclude each other: the later call of the two setters wins.
    transfer->toMemory = true;
    transfer->filePath.clear();
}

bool WebRequest::HasDownloadBuffer() const {
    return transfer->toMemory;
}

void WebRequest::SetDownloadToFile(const std::filesystem::path& path) {
    RequireUnsent();
    transfer->toMemory = false;
    transfer->filePath = path;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    RequireUnsent();
    // Any of these in a name or value could end the header line early and start another.
    auto breaks = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    // A name must also be free of colons and spaces, while an empty value is accepted. "X-A: b"
    // given as a name throws.
    if (name.empty() ||
        std::ranges::any_of(name, [&](char c) { return breaks(c) || c == ':' || c == ' '; }) ||
        std::ranges::any_of(value, breaks)) {
        throw std::invalid_argument("invalid request header");
    }
    auto& headers = transfer->headers;
    auto it = std::ranges::find_if(headers, [&](const auto& h) { return SameName(h.first, name); });
    if (it != headers.end()) {
        // The entry keeps its place and its first spelling: setting "content-type" after
        // "Content-Type" changes just the value.
        it->second = value;
    } else {
        headers.emplace_back(name, value);
    }
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [n, v] : transfer->headers) {
        if (SameName(n, name)) {
            return v;
        }
    }
    return std::nullopt;
}

void WebRequest::SetRedirectLimit(int limit) {
    RequireUnsent();
    transfer->redirectLimit = std::max(limit, 0);
}

int WebRequest::RedirectLimit() const {
    return transfer->redirectLimit;
}

void WebRequest::SetUseHttpContinue(bool use) {
    RequireUnsent();
    transfer->useHttpContinue = use;
}

bool WebRequest::UseHttpContinue() const {
    return transfer->useHttpContinue;
}

void WebRequest::SetTimeout(int seconds) {
    RequireUnsent();
    // Negative values become 0, which means no time-out.
    transfer->timeoutSeconds = std::max(seconds, 0);
}

void WebRequest::SetMaxBodySize(std::uint64_t bytes) {
    RequireUnsent();
    transfer->maxBody = bytes;
    // Tells an explicit 0, meaning no bound, from a bound that was never set.
    transfer->maxBodySet = true;
}

// Without an explicit bound the answer depends on the current target, so it can change until Send:
// 256 MiB for a reply buffer, 0 for a file or piece work.
std::uint64_t WebRequest::MaxBodySize() const {
    if (transfer->maxBodySet) {
        return transfer->maxBody;
    }
    return transfer->toMemory ? DefaultMemoryBodyLimit : 0;
}

void WebRequest::SetLowSpeedLimit(long bytes, long seconds) {
    RequireUnsent();
    transfer->lowSpeedBytes = std::max(bytes, 0L);
    transfer->lowSpeedSeconds = std::max(seconds, 0L);
}

void WebRequest::SetFinishedWork(FinishedWork work) {
    RequireUnsent();
    transfer->finishedWork = std::move(work);
}

void WebRequest::SetPieceWork(PieceWork work) {
    RequireUnsent();
    // Pieces take the place of both other targets, so these are switched off.
    transfer->toMemory = false;
    transfer->filePath.clear();
    transfer->pieceWork = std::move(work);
}

void WebRequest::SetQueue(std::shared_ptr<WebRequestQueue> queue) {
    RequireUnsent();
    transfer->queue = std::move(queue);
}

void WebRequest::Send() {
    RequireUnsent();
    // Tested before anything changes, so a refused request stays unsent.
    if (!WebRequestWorker::Alive()) {
        throw std::logic_error("web requests have shut down");
    }
    // Stores the effective bound, defaults included, before the worker gets the transfer.
    transfer->maxBody = MaxBodySize();
    sent = true;
    // Polling is in place before the transfer is submitted, so its completion has a system to
    // deliver it.
    EnsurePolled();
    WebRequestWorker::Instance().Submit(transfer);
}

bool WebRequest::IsSent() const {
    return sent;
}

bool WebRequest::IsDone() const {
    return transfer->done;
}

void WebRequest::Abort() {
    // Aborting an unsent request does nothing, and it can still be sent.
    if (!sent || transfer->done) {
        return;
    }
    // A request may outlive the worker during shutdown; then there is nobody to tell.
    if (WebRequestWorker::Alive()) {
        WebRequestWorker::Instance().Abort(transfer);
    }
    // The worker still owns the shared transfer; the results live in a fresh one.
    auto stopped = std::make_shared<WebTransfer>();
    // Copies what the getters should still answer after an abort; the remaining fields, byte
    // counts included, take a new transfer's defaults. References from Method and Url point into
    // the old transfer and must not be used after the swap.
    stopped->method = transfer->method;
    stopped->url = transfer->url;
    stopped->headers = transfer->headers;
    stopped->toMemory = transfer->toMemory;
    stopped->failed = true;
    stopped->error = "Request aborted";
    // Set here directly, so IsDone is true as soon as Abort returns.
    stopped->done = true;
    transfer = std::move(stopped);
}

void WebRequest::Dispose() {
    Abort();
    // After Abort this is false just for a request that was never sent. Status, headers and error
    // stay readable.
    if (transfer->done) {
        transfer->received.clear();
        // clear alone would keep the memory.
        transfer->received.shrink_to_fit();
    }
}

long WebRequest::ResponseCode() const {
    return transfer->done ? transfer->status : 0;
}

std::optional<std::string> WebRequest::Error() const {
    if (!transfer->done || !transfer->failed) {
        return std::nullopt;
    }
    return transfer->error;
}

std::span<const std::uint8_t> WebRequest::DownloadedData() const {
    if (!transfer->done) {
        return {};
    }
    // A view, not a copy: it ends with Dispose or the request. It is empty if the finished work
    // took the bytes.
    return transfer->received;
}

std::shared_ptr<Texture2D> WebRequest::DownloadedTexture() const {
    if (!transfer->done || transfer->failed) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(4, 4, TextureFormat::RGB24);
    // The pixel bound goes to the decoder because a small compressed body can unpack to a huge
    // picture.
    return texture->LoadImage(transfer->received, Texture2D::kMaxDownloadedPixels) ? texture : nullptr;
}

std::string WebRequest::Text() const {
    auto data = DownloadedData();
    std::string_view s(reinterpret_cast<const char*>(data.data()), data.size());
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        size_t n = ValidSequence(s);
        // Skips one byte per replacement, so decoding picks up again at the next valid start. The
        // bytes 41 FF 42 give A, U+FFFD, B; a cut-off E2 82 gives two replacements.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            n = 1;
        } else {
            out.append(s.substr(0, n));
        }
        s.remove_prefix(n);
    }
    return out;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    if (transfer->done) {
        // With repeated headers the first stored one is returned.
        for (const auto& [n, v] : transfer->responseHeaders) {
            if (SameName(n, name)) {
                return v;
            }
        }
    }
    return std::nullopt;
}

std::uint64_t WebRequest::DownloadedBytes() const {
    // Not held back until done, unlike the results, and so is the basis for progress.
    return transfer->downloaded;
}

float WebRequest::DownloadProgress() const {
    return Progress(transfer->done, transfer->downloaded, transfer->downloadTotal);
}

float WebRequest::UploadProgress() const {
    return Progress(transfer->done, transfer->uploaded, transfer->uploadTotal);
}

std::string WebRequest::EscapeURL(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // isalnum is undefined for negative values, and the shift below needs an unsigned byte.
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0 || c == '*' || c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            // High digit first: the bytes C3 A9 become %C3%A9. A literal plus becomes %2B, so it
            // stays distinct from a space.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WebRequest::RedactedUrl(std::string_view url) {
    // Cut first, so that an '@' or '/' inside the query or fragment cannot mislead the searches
    // below.
    url = url.substr(0, url.find_first_of("?#"));
    size_t scheme = url.find("://");
    // Skips the three characters of "://": after "https", found at 5, the authority starts at 8.
    // Without a scheme it starts at 0.
    size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
    size_t at = url.find('@', authority);
    size_t slash = url.find('/', authority);
    // An '@' after the first slash is part of the path and stays.
    if (at != std::string_view::npos && (slash == std::string_view::npos || at < slash)) {
        return std::string(url.substr(0, authority)) + std::string(url.substr(at + 1));
    }
    return std::string(url);
}

// Covers error statuses; others, 200 included, get "Unknown Error". The views point to literals
// and never expire.
std::string_view WebRequest::ReasonPhrase(long status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 402:
        return "Payment Required";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 407:
        return "Proxy Authentication Required";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 412:
        return "Precondition Failed";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 416:
        return "Range Not Satisfiable";
    case 417:
        return "Expectation Failed";
    case 418:
        return "I'm a teapot";
    case 421:
        return "Misdirected Request";
    case 422:
        return "Unprocessable Entity";
    case 423:
        return "Locked";
    case 424:
        return "Failed Dependency";
    case 425:
        return "Too Early";
    case 426:
        return "Upgrade Required";
    case 428:
        return "Precondition Required";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 451:
        return "Unavailable For Legal Reasons";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    case 506:
        return "Variant Also Negotiates";
    case 507:
        return "Insufficient Storage";
    case 508:
        return "Loop Detected";
    case 510:
        return "Not Extended";
    case 511:
        return "Network Authentication Required";
    default:
        return "Unknown Error";
    }
}

bool WebRequest::WaitForTransfers(int milliseconds) {
    return WebRequestWorker::Instance().WaitIdle(std::chrono::milliseconds(milliseconds));
}

std::uint64_t WebRequest::BodyBytesReceived() {
    // A static of the worker, so reading the count does not need its instance.
    return WebRequestWorker::BodyBytes();
}

} // namespace Engine
