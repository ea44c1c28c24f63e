#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

struct WebTransfer;

// The thread that runs every web transfer on one curl multi handle. Transfers are handed to it by Submit
// and handed back, finished, to the main thread by DispatchCompleted, which the player loop calls once per
// frame.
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

private:
    WebRequestWorker();
    void Run();
    void Start(const std::shared_ptr<WebTransfer>& transfer);
    void Finish(const std::shared_ptr<WebTransfer>& transfer, int result);
    void Release(WebTransfer& transfer);

    struct Command {
        bool abort;
        std::shared_ptr<WebTransfer> transfer;
    };

    void* multi = nullptr;
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<Command> commands;
    std::vector<std::shared_ptr<WebTransfer>> completed;
    int inFlight = 0;
    bool stopping = false;

    // Worker thread only.
    std::vector<std::shared_ptr<WebTransfer>> running;
    std::thread thread;

    static inline bool tornDown = false;
};

} // namespace Engine
