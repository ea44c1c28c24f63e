/*
 * Moves HTTP transfers between three kinds of threads. Callers post commands under one mutex; the
 * worker loop takes them, drives libcurl, whose callbacks fill the transfer, and settles each
 * result. A transfer with piece work or finished work then passes through the finisher threads
 * before it lands in the completed list, where the main thread picks it up. Queue counts belong to
 * the worker thread, so finishers report back to it with a command instead of changing them. Each
 * submitted transfer is counted in flight until Ended runs for it, which must happen once and
 * under the mutex.
 */
#include "engine/net/WebRequestWorker.h"

#include "engine/core/AsciiCase.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestQueue.h"
#include "engine/net/WebTransfer.h"

#include <algorithm>
#include <curl/curl.h>
#include <exception>
#include <string_view>
#include <system_error>

namespace Engine {

namespace {

// Pieces handed to piece work: large enough that a piece's hand-over is cheap beside its work; the bytes of
// waiting pieces past which receiving pauses.
constexpr std::size_t kPieceBytes = 256 * 1024;
// 16 MiB, which is room for 64 full pieces of 256 KiB.
constexpr std::uint64_t kMaxWaitingPieceBytes = 16ull << 20;

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

// Room for a body held in memory as its first bytes arrive: its announced length when that is within the
// transfer's bound, so the body is received without regrowing. A length past the bound, or any length
// without a bound, is not trusted; such a body grows as it arrives.
void ReserveAnnounced(WebTransfer& t) {
    curl_off_t length = -1;
    if (t.maxBody == 0 ||
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0 ||
        static_cast<std::uint64_t>(length) > t.maxBody) {
        return;
    }
    t.received.reserve(static_cast<std::size_t>(length));
}

// libcurl calls this on the worker thread for each chunk of the body. Returning anything other
// than the chunk's size makes libcurl end the transfer with a write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<WebTransfer*>(user);
    size_t n = size * count;
    // With a bound of 100 and 90 bytes accepted, a chunk of 10 still fits and a chunk of 11 ends
    // the transfer. The flag lets Finish tell this from a real write error.
    if (t.maxBody > 0 && t.bodyBytes + n > t.maxBody) {
        t.overLimit = true;
        return 0;
    }
    t.bodyBytes += n;
    WebRequestWorker::bodyBytes += n;
    if (t.file != nullptr) {
        return std::fwrite(data, 1, n, t.file);
    }
    if (t.pieceWork) {
        // Chunks are not split: with 200 KiB collected, a chunk of 100 KiB sends the 200 KiB off
        // as one piece and begins the next. PostPiece may block here, which holds up the other
        // transfers too, as they share this thread.
        if (!t.piece.empty() && t.piece.size() + n > kPieceBytes) {
            WebRequestWorker::Instance().PostPiece(t);
        }
        if (t.piece.empty()) {
            // A bounded body needs no more room than its bound.
            const std::uint64_t room =
                t.maxBody > 0 ? std::min<std::uint64_t>(t.maxBody, kPieceBytes) : kPieceBytes;
            // A chunk larger than the usual room gets a buffer of its own size. A reused buffer
            // already has its capacity, so reserving costs nothing.
            t.piece.reserve(std::max<std::size_t>(static_cast<std::size_t>(room), n));
        }
        t.piece.insert(t.piece.end(), data, data + n);
        return n;
    }
    if (t.toMemory) {
        // No capacity means nothing was stored yet, so the announced length is looked up for the
        // first chunk and not again.
        if (t.received.capacity() == 0) {
            ReserveAnnounced(t);
        }
        t.received.insert(t.received.end(), data, data + n);
    }
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<WebTransfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or a 100 Continue) replaces the headers of the one before.
        t.responseHeaders.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        // Strips the blanks around a name or value and the line ending libcurl leaves on each
        // header line.
        auto trim = [](std::string_view s) {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
                s.remove_prefix(1);
            }
            while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) {
                s.remove_suffix(1);
            }
            return std::string(s);
        };
        t.responseHeaders.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return size * count;
}

// Publishes the counters through atomics, since they are read while the transfer runs. Returning 0
// tells libcurl to go on.
int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto& t = *static_cast<WebTransfer*>(user);
    t.downloadTotal = static_cast<std::uint64_t>(dlTotal);
    t.downloaded = static_cast<std::uint64_t>(dlNow);
    t.uploadTotal = static_cast<std::uint64_t>(ulTotal);
    t.uploaded = static_cast<std::uint64_t>(ulNow);
    return 0;
}

bool HasHeader(const WebTransfer& t, std::string_view name) {
    return std::ranges::any_of(t.headers, [&](const auto& h) { return AsciiCase::Equal(h.first, name); });
}

} // namespace

WebRequestWorker& WebRequestWorker::Instance() {
    static WebRequestWorker worker;
    return worker;
}

// libcurl is set up before the thread starts, because Run uses the multi handle at once.
WebRequestWorker::WebRequestWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    thread = std::thread([this] { Run(); });
}

WebRequestWorker::~WebRequestWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    // The worker may be blocked in PostPiece or in the poll, and finishers in their own wait, so
    // each of the three is woken.
    finishingReady.notify_all();
    pieceRoom.notify_all();
    curl_multi_wakeup(Multi(multi));
    // The worker goes first: it is the thread that adds finishers, so their list is stable only
    // after this join. Transfers left running are then released before the multi handle they are
    // attached to.
    thread.join();
    for (auto& finisher : finishers) {
        finisher.join();
    }
    for (auto& t : running) {
        Release(*t);
    }
    curl_multi_cleanup(Multi(multi));
    curl_global_cleanup();
    tornDown = true;
}

// Counts the transfer from submission on, so WaitIdle also waits for those still held back in a
// queue. The token is set before the lock because no other thread works on the transfer yet.
void WebRequestWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
    transfer->pending = PendingWork::Token(PendingWork::Kind::Network);
    std::unique_lock lock(mutex);
    ++inFlight;
    Post(lock, {Command::Kind::Start, std::move(transfer)});
}

void WebRequestWorker::Abort(std::shared_ptr<WebTransfer> transfer) {
    std::unique_lock lock(mutex);
    Post(lock, {Command::Kind::Abort, std::move(transfer)});
}

// Expects the lock held and gives it back unlocked, so the woken worker does not run straight into
// it. A wakeup sent before the worker polls is kept by libcurl and ends the next poll at once.
void WebRequestWorker::Post(std::unique_lock<std::mutex>& lock, Command command) {
    // Only the first of a batch wakes the worker: it takes the whole list at once.
    const bool first = commands.empty();
    commands.push_back(std::move(command));
    lock.unlock();
    if (first) {
        curl_multi_wakeup(Multi(multi));
    }
}

void WebRequestWorker::DispatchCompleted() {
    std::vector<std::shared_ptr<WebTransfer>> finished;
    {
        std::lock_guard lock(mutex);
        // Swapping keeps the lock short; the done flags are then set on the calling thread without
        // it.
        finished.swap(completed);
    }
    for (auto& t : finished) {
        t->done = true;
    }
}

// True means nothing is in flight. Transfers may still sit in the completed list, so their done
// flags need a DispatchCompleted afterwards.
bool WebRequestWorker::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, limit, [this] { return inFlight == 0; });
}

// Each pass takes the commands, lets libcurl work, settles the transfers that ended, fills queues
// with room and then sleeps. The mutex is held only to take the commands, so Submit and Abort are
// not held up by network work.
void WebRequestWorker::Run() {
    for (;;) {
        std::vector<Command> due;
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                return;
            }
            due.swap(commands);
        }
        for (auto& c : due) {
            switch (c.kind) {
            case Command::Kind::Start:
                if (c.transfer->queue) {
                    // Queued transfers are not started here. Marking the queue as freed makes Pump
                    // look at it later in this same pass, which keeps sending order and limit in
                    // one place.
                    c.transfer->queue->waiting.push_back(c.transfer);
                    freed.push_back(c.transfer->queue);
                } else {
                    Start(c.transfer);
                }
                break;
            case Command::Kind::Abort:
                Drop(c.transfer);
                break;
            case Command::Kind::Worked:
                Account(*c.transfer, 0, -1);
                break;
            }
        }
        int active = 0;
        curl_multi_perform(Multi(multi), &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi(multi), &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            auto it =
                std::ranges::find_if(running, [&](const auto& t) { return t->easy == msg->easy_handle; });
            if (it != running.end()) {
                // The copy keeps the transfer alive once its entry is erased. The result is passed
                // by value because Finish removes the handle, after which the message is no longer
                // valid.
                auto t = *it;
                running.erase(it);
                Finish(t, msg->data.result);
            }
        }
        // Queues that gained room start their waiting transfers before the wait, without a frame between.
        std::vector<std::shared_ptr<WebRequestQueue>> roomy;
        // Taken out first, since a start that fails inside Pump adds to the freed list during the
        // loop. A queue listed twice does no harm: the second Pump finds nothing more to start.
        roomy.swap(freed);
        for (auto& queue : roomy) {
            Pump(*queue);
        }
        // Sleeps until there is network activity, a wakeup from Post or the destructor, or a
        // second has passed.
        curl_multi_poll(Multi(multi), nullptr, 0, 1000, nullptr);
    }
}

void WebRequestWorker::Start(const std::shared_ptr<WebTransfer>& transfer) {
    WebTransfer& t = *transfer;
    if (!t.filePath.empty()) {
        // The body goes to the ".part" path and gets its real name in Finish after success, so the
        // target path does not show a half-written download.
        t.file = std::fopen(t.PartPath().c_str(), "wb");
        if (t.file == nullptr) {
            // There is no libcurl handle yet to describe the failure, so the text is put where
            // Finish looks for one. Going through Finish also keeps the queue and in-flight counts
            // balanced.
            std::snprintf(t.errorBuffer, sizeof t.errorBuffer, "Cannot create the download file");
            Finish(transfer, CURLE_WRITE_ERROR);
            return;
        }
    }
    CURL* e = curl_easy_init();
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    // Keeps libcurl from using signals for timeouts, which does not work well in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With a limit of 0 redirects are not followed, and the 3xx response itself becomes the
    // result.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t.redirectLimit > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(t.redirectLimit));
    curl_easy_setopt(e, CURLOPT_TIMEOUT, t.timeoutSeconds);
    if (t.file != nullptr || t.pieceWork) {
        // Fewer, larger writes for bodies that go to disk or to piece work.
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
    }
    if (t.maxBody > 0) {
        // This refuses a body whose announced length is too large before it is received; OnBody
        // catches the ones that announce no length.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
    }
    if (t.lowSpeedBytes > 0 && t.lowSpeedSeconds > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, t.lowSpeedBytes);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, t.lowSpeedSeconds);
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);

    if (t.hasBody) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        // libcurl keeps only the pointer, so the body must stay unchanged until Release. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
    } else if (t.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (t.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    }
    // A PUT with a body is set up as a POST above and only its verb is replaced here.
    if (t.method != "GET" && t.method != "HEAD" && t.method != "POST") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    }

    for (const auto& [name, value] : t.headers) {
        t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
    }
    // Only the headers the caller set: no form content type for a raw body.
    if (t.hasBody && !HasHeader(t, "Content-Type")) {
        t.headerList = curl_slist_append(t.headerList, "Content-Type:");
    }
    if (!t.useHttpContinue) {
        // A header name with nothing after the colon tells libcurl to leave that header out, so
        // the body is sent without asking for a 100 Continue first.
        t.headerList = curl_slist_append(t.headerList, "Expect:");
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    running.push_back(transfer);
    curl_multi_add_handle(Multi(multi), e);
}

// With a limit of 2, two running and two working stop further starts. One running and three
// working stop them too, although a transfer slot is open, until finished work completes.
void WebRequestWorker::Pump(WebRequestQueue& queue) {
    while (queue.running < queue.limit && queue.running + queue.working < 2 * queue.limit &&
           !queue.waiting.empty()) {
        auto transfer = std::move(queue.waiting.front());
        queue.waiting.pop_front();
        // Counted before Start, because a start that fails takes the count back through Finish.
        ++queue.running;
        Start(transfer);
    }
}

void WebRequestWorker::Account(const WebTransfer& transfer, int running, int working) {
    if (transfer.queue) {
        transfer.queue->running += running;
        transfer.queue->working += working;
        freed.push_back(transfer.queue);
    }
}

// Covers the places an aborted transfer can be: running, held back in its queue, or waiting for
// its finished work. One held back was never counted as running, so its queue counts stay as they
// are.
void WebRequestWorker::Drop(const std::shared_ptr<WebTransfer>& transfer) {
    bool dropped = false;
    if (auto it = std::ranges::find(running, transfer); it != running.end()) {
        Release(**it);
        std::error_code ignored;
        std::filesystem::remove(transfer->PartPath(), ignored);
        running.erase(it);
        Account(*transfer, -1, 0);
        dropped = true;
    } else if (transfer->queue) {
        auto& waiting = transfer->queue->waiting;
        if (auto it = std::ranges::find(waiting, transfer); it != waiting.end()) {
            waiting.erase(it);
            dropped = true;
        }
    }
    std::lock_guard lock(mutex);
    if (dropped && !transfer->pieces.empty()) {
        for (const auto& piece : transfer->pieces) {
            // The cleared pieces give back their bytes, or receiving would stay paused for data
            // nobody will work on.
            pieceBytes -= piece.size();
        }
        transfer->pieces.clear();
        std::erase(pieceReady, transfer);
        pieceRoom.notify_all();
    }
    if (!dropped) {
        // Finished work not yet begun is skipped; work already running ends normally.
        auto it = std::ranges::find(finishing, transfer);
        if (it == finishing.end()) {
            // The transfer has already ended or a finisher still has to end it; ending it here as
            // well would count it down twice.
            return;
        }
        finishing.erase(it);
        Account(*transfer, 0, -1);
    }
    Ended(*transfer);
}

void WebRequestWorker::Finish(const std::shared_ptr<WebTransfer>& transfer, int result) {
    WebTransfer& t = *transfer;
    if (t.easy != nullptr) {
        // Read before Release, which destroys the handle.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
    }
    // Checked ahead of the general case, since a refusal in OnBody arrives as a plain write error.
    if (t.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        t.failed = true;
        t.error = TextFormat::Format("Body larger than {0} bytes", t.maxBody);
        Log::Warning("download refused: " + WebRequest::RedactedUrl(t.url) + ": " + t.error);
    } else if (result != CURLE_OK) {
        t.failed = true;
        t.error =
            t.errorBuffer[0] != '\0' ? t.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(result));
    } else if (t.status >= 400) {
        t.failed = true;
        t.error = TextFormat::Format("HTTP/1.1 {0} {1}", t.status, WebRequest::ReasonPhrase(t.status));
    }
    // Closes the file too, so its buffered bytes are written before the rename.
    Release(t);
    if (!t.filePath.empty()) {
        std::error_code ec;
        if (!t.failed) {
            std::filesystem::rename(t.PartPath(), t.filePath, ec);
            if (ec) {
                t.failed = true;
                t.error = "Cannot write the download file";
            }
        }
        if (t.failed) {
            std::filesystem::remove(t.PartPath(), ec);
        }
    }
    std::lock_guard lock(mutex);
    if (t.pieceWork) {
        // The last piece, then the finished work once every piece has run.
        if (!t.piece.empty() && !t.failed) {
            pieceBytes += t.piece.size();
            t.pieces.push_back(std::move(t.piece));
            t.piece.clear();
        }
        if (!t.finishedWork) {
            // Empty work sends the transfer through the finishers anyway, so it is not handed back
            // before its pieces have run and a refusal is recorded.
            t.finishedWork = [](long, bool, std::vector<std::uint8_t>&) {};
        }
    }
    if (t.finishedWork) {
        StartFinishers();
        // One running becomes one working: the transfer slot is free for the next, while the sum
        // that Pump bounds stays the same.
        Account(t, -1, 1);
        t.pending = PendingWork::Token(PendingWork::Kind::Local);
        if (!t.pieces.empty() || t.piecesRunning) {
            t.finishAfterPieces = true;
            // A finisher already on the pieces sees the flag and queues the finished work itself,
            // so the transfer is listed only when none is.
            if (!t.piecesRunning && std::ranges::find(pieceReady, transfer) == pieceReady.end()) {
                pieceReady.push_back(transfer);
            }
        } else {
            finishing.push_back(transfer);
        }
        finishingReady.notify_one();
        return;
    }
    Account(t, -1, 0);
    completed.push_back(transfer);
    Ended(t);
}

void WebRequestWorker::Ended(WebTransfer& t) {
    if (--inFlight == 0) {
        sparePieces = {};
    }
    t.pending.End();
    idle.notify_all();
}

void WebRequestWorker::StartFinishers() {
    if (finishers.empty()) {
        // Half the hardware threads, between 1 and 8: 8 give 4, 32 give 8, and an unknown count of
        // 0 gives 1.
        const unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u);
        for (unsigned i = 0; i < count; ++i) {
            finishers.emplace_back([this] { RunFinishedWork(); });
        }
    }
}

void WebRequestWorker::PostPiece(WebTransfer& t) {
    // The callback has only a plain reference, while the ready list needs the shared pointer that
    // owns the transfer.
    auto it = std::ranges::find_if(running, [&](const auto& r) { return r.get() == &t; });
    if (it == running.end()) {
        return;
    }
    std::unique_lock lock(mutex);
    StartFinishers();
    pieceBytes += t.piece.size();
    t.pieces.push_back(std::move(t.piece));
    t.piece.clear();
    if (!sparePieces.empty()) {
        t.piece = std::move(sparePieces.back());
        sparePieces.pop_back();
    }
    // Listed at most once and not while a finisher is on it, so two finishers do not work on one
    // body and its pieces run in order.
    if (!t.piecesRunning && std::ranges::find(pieceReady, *it) == pieceReady.end()) {
        pieceReady.push_back(*it);
        finishingReady.notify_one();
    }
    // Waiting releases the lock, so finishers can go on and lower the byte count.
    pieceRoom.wait(lock, [this] { return stopping || pieceBytes <= kMaxWaitingPieceBytes; });
}

// Enters and leaves with the lock held, but drops it around the piece work so that other threads
// can post and finish meanwhile.
void WebRequestWorker::RunPieces(std::unique_lock<std::mutex>& lock,
                                 const std::shared_ptr<WebTransfer>& transfer) {
    WebTransfer& t = *transfer;
    t.piecesRunning = true;
    // One piece at a time, its bytes given back as soon as it is done, so that receiving resumes at once.
    while (!t.pieces.empty()) {
        std::vector<std::uint8_t> piece = std::move(t.pieces.front());
        t.pieces.pop_front();
        lock.unlock();
        // After a refusal the remaining pieces are still taken out, without being worked on, so
        // that their bytes are given back.
        if (!t.pieceRefused) {
            try {
                t.pieceRefused = !t.pieceWork(piece);
            } catch (const std::exception&) {
                t.pieceRefused = true;
            }
        }
        const std::size_t bytes = piece.size();
        const bool spare = piece.capacity() == kPieceBytes;
        if (!spare) {
            piece = {};
        }
        lock.lock();
        // Full-size pieces are used again, so that receiving allocates nothing once it runs.
        if (spare && sparePieces.size() < kMaxWaitingPieceBytes / kPieceBytes) {
            piece.clear();
            sparePieces.push_back(std::move(piece));
        }
        pieceBytes -= bytes;
        pieceRoom.notify_all();
    }
    t.piecesRunning = false;
    if (t.finishAfterPieces) {
        finishing.push_back(transfer);
    }
}

void WebRequestWorker::RunFinishedWork() {
    for (;;) {
        std::shared_ptr<WebTransfer> transfer;
        {
            std::unique_lock lock(mutex);
            finishingReady.wait(lock,
                                [this] { return stopping || !finishing.empty() || !pieceReady.empty(); });
            if (stopping) {
                return;
            }
            // Pieces go before finished work, since a backlog of them is what pauses receiving.
            if (!pieceReady.empty()) {
                auto pieced = std::move(pieceReady.front());
                pieceReady.pop_front();
                RunPieces(lock, pieced);
                continue;
            }
            transfer = std::move(finishing.front());
            finishing.pop_front();
        }
        WebTransfer& t = *transfer;
        // Set before the finished work runs, so that it is told of the failure.
        if (t.pieceRefused && !t.failed) {
            t.failed = true;
            t.error = "The body was refused";
        }
        try {
            t.finishedWork(t.status, t.failed, t.received);
        } catch (const std::exception& e) {
            t.failed = true;
            t.error = e.what();
        } catch (...) {
            t.failed = true;
            t.error = "Finished work failed";
        }
        std::unique_lock lock(mutex);
        completed.push_back(transfer);
        Ended(t);
        if (t.queue) {
            // The queue's counts belong to the worker thread, so the finisher only posts that the
            // work ran. Post also releases the lock.
            Post(lock, {Command::Kind::Worked, std::move(transfer)});
        }
    }
}

// Can be called again without harm, as each resource is cleared once freed. The handle leaves the
// multi handle before its cleanup, and the header list is freed after the handle that uses it.
void WebRequestWorker::Release(WebTransfer& t) {
    if (t.easy != nullptr) {
        curl_multi_remove_handle(Multi(multi), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
    if (t.file != nullptr) {
        std::fclose(t.file);
        t.file = nullptr;
    }
}

} // namespace Engine
