#pragma once

#include "engine/core/Routine.h"
#include "foundation/QBehaviour.h"

#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

namespace Quern {

// Runs callbacks queued for the main thread, hosts the routines of QAsync chains and owns the worker
// threads those chains start. Worker threads are stopped cooperatively: at quit or destruction a stop is
// requested and the threads are joined, so work should check StopRequested().
class QAsyncManager : public QBehaviour {
public:
    std::string_view TypeName() const override { return "Quern.QAsyncManager"; }

    // None while the application quits; otherwise the manager on the "[AsyncManager]" object, which
    // survives scene changes, made on first use. Main thread only.
    static QAsyncManager* Instance();

    // Safe from any thread. The call runs on the main thread in the next frame's pass.
    static void AddMainThreadCall(std::function<void()> action);
    // Inside a worker started by StartThread: whether the manager asked it to stop.
    static bool StopRequested();

    // Starts `work` on a new thread; the id ends it with JoinThread.
    int StartThread(std::function<void()> work);
    void JoinThread(int id);
    void StopAllThreads();
    size_t ThreadCount() const { return _threads.size(); }

    static void ResetForTests();

protected:
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // Runs every queued call, each on its own: one that throws is logged and the rest still run.
    static void RunMainThreadCalls();

    std::map<int, std::jthread> _threads;
    int nextThreadId = 1;

    static inline Engine::Ref<QAsyncManager> _instance;
    static inline std::mutex callsMutex;
    static inline std::vector<std::function<void()>> _mainThreadCallbacks;
};

} // namespace Quern
