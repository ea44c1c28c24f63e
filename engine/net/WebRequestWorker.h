#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class WebRequestQueue;
struct WebTransfer;

// The thread that runs every web transfer on one curl multi handle. Transfers are handed to it by Submit
// and handed back, finished, to the main thread by DispatchCompleted, which the player loop calls once per
// frame. A transfer with finished work goes through a small pool of threads that run it first.
class WebRequestWorker {
public:
    static WebRequestWorker& Instance();
    // False once the worker was torn down at process exit; requests dropped after that need no abort.
    static bool Alive() { return !tornDown; }
    ~WebRequestWorker();

    void Submit(std::shared_ptr<WebTransfer> transfer);
    // Stops a running transfer; it is not handed back.
    void Abort(std::shared_ptr<WebTransfer> transfer);
    // Main thread: marks the transfers finished since the last call as done.
    void DispatchCompleted();
    // Blocks until no transfer is running or `limit` has passed; true when none is running.
    bool WaitIdle(std::chrono::milliseconds limit);
    // Body bytes accepted by every transfer so far.
    static std::uint64_t BodyBytes() { return bodyBytes.load(); }
    static inline std::atomic<std::uint64_t> bodyBytes{0};
    // Worker thread: hands the running transfer's filled piece to the finishers, first waiting while the
    // waiting pieces of every transfer pass their bound.
    void PostPiece(WebTransfer& transfer);

private:
    WebRequestWorker();
    void Run();
    void Start(const std::shared_ptr<WebTransfer>& transfer);
    // Starts waiting transfers of `queue` while it has room.
    void Pump(WebRequestQueue& queue);
    void Drop(const std::shared_ptr<WebTransfer>& transfer);
    void Finish(const std::shared_ptr<WebTransfer>& transfer, int result);
    void Release(WebTransfer& transfer);
    // Worker thread: moves the transfer's counts in its queue, which may then start more.
    void Account(const WebTransfer& transfer, int running, int working);
    // A finisher thread: runs finished work until stopped.
    void RunFinishedWork();
    // A finisher thread, under `lock`: runs the waiting pieces of the transfer, then queues its finished
    // work when the body is complete.
    void RunPieces(std::unique_lock<std::mutex>& lock, const std::shared_ptr<WebTransfer>& transfer);
    // Under the lock: the transfer no longer runs; the spare pieces go once none does.
    void Ended(WebTransfer& transfer);
    // Starts the finisher threads on first use; under the lock.
    void StartFinishers();

    struct Command {
        // Start: submitted. Abort: to stop. Worked: its finished work ran.
        enum class Kind { Start, Abort, Worked } kind;
        std::shared_ptr<WebTransfer> transfer;
    };
    // Appends a command under `lock`, which it releases, and wakes the worker when needed.
    void Post(std::unique_lock<std::mutex>& lock, Command command);

    void* multi = nullptr;
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<Command> commands;
    std::vector<std::shared_ptr<WebTransfer>> completed;
    // Finished transfers whose work is still to run, and the threads that run it (started on first use).
    std::deque<std::shared_ptr<WebTransfer>> finishing;
    std::condition_variable finishingReady;
    // Transfers with pieces waiting and no finisher on them; the bytes of every waiting piece.
    std::deque<std::shared_ptr<WebTransfer>> pieceReady;
    std::uint64_t pieceBytes = 0;
    // Emptied full-size pieces, kept while transfers run.
    std::vector<std::vector<std::uint8_t>> sparePieces;
    std::condition_variable pieceRoom;
    std::vector<std::thread> finishers;
    int inFlight = 0;
    bool stopping = false;

    // Worker thread only.
    std::vector<std::shared_ptr<WebTransfer>> running;
    // Queues that gained room since they were last pumped.
    std::vector<std::shared_ptr<WebRequestQueue>> freed;
    std::thread thread;

    static inline bool tornDown = false;
};

} // namespace Engine
