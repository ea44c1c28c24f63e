#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Texture2D;
class WebForm;
class WebRequestQueue;
struct WebTransfer;

// An HTTP request run by the web worker. Settings are made before Send; IsDone turns true on the main
// thread, at the start of the frame after the transfer finished, and the results are read from then on.
// Destroying or disposing of an unfinished request aborts it. Certificates are always checked.
class WebRequest {
public:
    WebRequest(std::string method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // A GET with a reply buffer.
    static std::unique_ptr<WebRequest> Get(std::string url);
    // A GET with a reply buffer whose bytes are read as an image (DownloadedTexture), bounded by
    // PictureBodyLimit.
    static std::unique_ptr<WebRequest> GetTexture(std::string url);
    // A POST of the form's multipart body with a reply buffer and the form's content type.
    static std::unique_ptr<WebRequest> Post(std::string url, const WebForm& form);

    const std::string& Method() const;
    const std::string& Url() const;

    // Raw request body, sent unchanged.
    void SetUploadData(std::span<const std::uint8_t> bytes);
    void SetUploadData(std::string_view text);
    bool HasUploadData() const;
    // Reply buffer: the whole body in memory.
    void SetDownloadToMemory();
    bool HasDownloadBuffer() const;
    // Writes the body to a temporary name beside `path` and renames it into place on success.
    void SetDownloadToFile(const std::filesystem::path& path);

    // Replaces a header of the same name (in any case), else appends. Throws std::invalid_argument for a
    // name or value that would break the header block.
    void SetRequestHeader(std::string_view name, std::string_view value);
    std::optional<std::string> GetRequestHeader(std::string_view name) const;
    void SetRedirectLimit(int limit);
    int RedirectLimit() const;
    void SetUseHttpContinue(bool use);
    bool UseHttpContinue() const;
    // Transport time-out in whole seconds; 0 waits for ever.
    void SetTimeout(int seconds);
    // A body (to memory or to a file) larger than `bytes` ends the transfer as failed with the error "Body
    // larger than N bytes", refused from its announced length or stopped once it grows past. 0: no bound.
    // A reply buffer is bounded by DefaultMemoryBodyLimit unless a bound is set.
    void SetMaxBodySize(std::uint64_t bytes);
    std::uint64_t MaxBodySize() const;
    static constexpr std::uint64_t DefaultMemoryBodyLimit = 256ull << 20;
    static constexpr std::uint64_t PictureBodyLimit = 16ull << 20;
    // A transfer slower than `bytes` per second for `seconds` in a row ends as failed; 0: no rule.
    void SetLowSpeedLimit(long bytes, long seconds);
    // Work on the finished transfer, run on a web worker thread before IsDone turns true: the status (0
    // without a reply), whether the transfer failed (as Error reports it) and the reply buffer, which the
    // work may take. It must not touch main-thread state; what it hands back through its captures is read
    // on the main thread once IsDone is true. An exception from it fails the request.
    using FinishedWork = std::function<void(long status, bool failed, std::vector<std::uint8_t>& body)>;
    void SetFinishedWork(FinishedWork work);
    // Hands the body, in order, piece by piece as it arrives, to `work` on the threads that run finished
    // work, in place of a buffer or a file: pieces of one request never overlap, and its finished work runs
    // after the last one. False from `work` fails the request and drops the rest of the body. While the
    // pieces of every request wait beyond a bound, receiving pauses.
    using PieceWork = std::function<bool(std::span<const std::uint8_t> piece)>;
    void SetPieceWork(PieceWork work);
    // Runs the transfer through `queue`, which caps the transfers running at once.
    void SetQueue(std::shared_ptr<WebRequestQueue> queue);

    // Starts the transfer; throws std::logic_error when already sent.
    void Send();
    bool IsSent() const;
    bool IsDone() const;
    // Stops an unfinished transfer: done, with the error "Request aborted".
    void Abort();
    // Aborts an unfinished transfer and drops the downloaded bytes.
    void Dispose();

    long ResponseCode() const;
    // "HTTP/1.1 {code} {reason}" for a status of 400 or more, the transport's description for a failed
    // transfer, none otherwise (and while running).
    std::optional<std::string> Error() const;
    // The reply buffer's bytes once done; empty before.
    std::span<const std::uint8_t> DownloadedData() const;
    // DownloadedData as UTF-8, invalid sequences replaced by U+FFFD.
    std::string Text() const;
    // The reply decoded as a PNG or JPEG texture; null while running, for a failed request (a status of 400
    // or more included), for bytes that do not decode and for a picture whose header claims more than
    // Texture2D::kMaxDownloadedPixels (refused before decoding). Each call decodes anew.
    std::shared_ptr<Texture2D> DownloadedTexture() const;
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    std::uint64_t DownloadedBytes() const;
    // 0 to 1; 0 while the size is unknown, 1 once done.
    float DownloadProgress() const;
    float UploadProgress() const;

    // Form-style escaping of UTF-8 text: letters, digits and "*-._" stay, a space becomes '+', every
    // other byte becomes %XX.
    static std::string EscapeURL(std::string_view text);
    // The address without user information, query and fragment, for logs.
    static std::string RedactedUrl(std::string_view url);
    static std::string_view ReasonPhrase(long status);
    // Blocks until the worker runs no transfer or `milliseconds` have passed; true when idle. For tests
    // and shutdown: the results still arrive in the next frame.
    static bool WaitForTransfers(int milliseconds);
    // Body bytes accepted by every transfer of the process so far.
    static std::uint64_t BodyBytesReceived();

private:
    void RequireUnsent() const;

    std::shared_ptr<WebTransfer> transfer;
    bool sent = false;
};

} // namespace Engine
