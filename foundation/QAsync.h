#pragma once

#include "engine/core/PendingWork.h"
#include "engine/core/Routine.h"

#include <any>
#include <deque>
#include <functional>
#include <memory>

namespace Quern {

// A chain of steps that run strictly one after another: callbacks, waits for frames, seconds, the end of
// the frame or a condition, routines, and work on a worker thread. Everything but the worker-thread work
// runs on the main thread; routines run on the QAsyncManager.
class QAsync : public std::enable_shared_from_this<QAsync> {
public:
    using Next = std::function<void()>;
    using AsyncWaitNextDelegate = std::function<void(const Next& next)>;
    using AsyncThenDelegateEasy = std::function<void(const Next& next)>;
    using AsyncThenDelegate = std::function<void(const Next& next, const Next& kill)>;
    using AsyncThreadDelegate = std::function<void(const Next& done)>;
    using AsyncThreadDelegateFull = std::function<void(const std::any& param, const Next& done)>;

    static std::shared_ptr<QAsync> Start();
    static std::shared_ptr<QAsync> Start(std::function<void()> callback);
    static std::shared_ptr<QAsync> Start(AsyncThenDelegateEasy callback);

    QAsync& Then(std::function<void()> callback);
    QAsync& Then(AsyncThenDelegateEasy thenFunc);
    QAsync& Then(AsyncThenDelegate thenFunc);
    // Tests the condition now and then once per frame; goes on when it holds or once the summed frame
    // time exceeds `timeout`.
    QAsync& When(std::function<bool()> condition, float timeout);
    QAsync& Until(std::function<bool()> condition, float timeout) {
        return When(std::move(condition), timeout);
    }
    // Work on a new worker thread; the chain goes on, on the main thread, after it reports completion (a
    // plain action completes when it returns). Work that throws is logged and counts as complete. A
    // fixed-step run waits for local work before its next step; network work (an address lookup) paces the
    // steps by the wall clock instead.
    QAsync& Thread(std::function<void()> threadCalAction);
    QAsync& Thread(AsyncThreadDelegate threadCalAction);
    QAsync& Thread(AsyncThreadDelegateFull threadCalAction, std::any param,
                   Engine::PendingWork::Kind kind = Engine::PendingWork::Kind::Local);
    QAsync& Routine(Engine::Routine routine);
    QAsync& Routine(Engine::RoutineHandle running);
    QAsync& WaitForFrames(int frames);
    QAsync& WaitForSeconds(float seconds);
    QAsync& WaitForEndOfFrame();
    // A routine on the manager that ends once the chain has run out of steps.
    Engine::RoutineHandle WaitFinish();

    static void AddMainThreadCall(std::function<void()> action);

    bool IsFinished = false;

private:
    void WaitNext(AsyncWaitNextDelegate step);
    void DoNext();
    Next NextOf() {
        return [self = shared_from_this()] { self->DoNext(); };
    }
    // Starts a routine on the manager; with no manager (quitting) the chain stops here.
    void OnManager(Engine::Routine routine);

    std::unique_ptr<std::deque<AsyncWaitNextDelegate>> _cacheCallbacks;
    bool _canNext = true;
};

} // namespace Quern
