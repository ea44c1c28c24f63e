/*
 * Runs a chain of steps one at a time, each starting the next by calling the `next` it is given.
 * WaitNext either starts a step at once or queues it while another is running, and DoNext takes
 * the following one from the queue or marks the chain finished. Steps that must wait hand a
 * routine to the QAsyncManager, and that routine calls `next` when the wait is over. `next` holds
 * a shared pointer to the chain, so a chain stays alive while a step still holds it, even if its
 * creator has let go.
 */
#include "foundation/QAsync.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/QAsyncManager.h"

#include <atomic>

namespace Quern {

namespace {

// The condition is tested before any frame passes, so one that already holds costs no wait. With a
// timeout of 1 and frames of 0.4 seconds the sum goes 0.4, 0.8, 1.2, and the third failed test
// ends the wait. `next` runs in either case and is not told which one occurred.
Engine::Routine WhenRoutine(std::function<bool()> condition, float timeout, QAsync::Next next) {
    float sum = 0;
    for (;;) {
        if (condition()) {
            break;
        }
        sum += Engine::Time::DeltaTime();
        if (sum > timeout) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    next();
}

Engine::Routine ThreadRoutine(QAsync::AsyncThreadDelegateFull work, std::any param, QAsync::Next next,
                              Engine::PendingWork::Kind kind) {
    // Shared between the worker and this routine, so the flag outlives whichever of them ends
    // first. It is atomic because one thread writes it while another reads it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Handed back when the work reports completion, or at the latest when its thread function returns.
    auto handed = std::make_shared<Engine::PendingWork::Token>(kind);
    QAsyncManager* manager = QAsyncManager::Instance();
    int id = manager->StartThread([work = std::move(work), param = std::move(param), done, handed] {
        try {
            // The work must call this to let the chain go on. Returning without it ends the
            // pending-work token but leaves `done` false, so the routine keeps waiting.
            work(param, [done, handed] {
                done->store(true);
                handed->End();
            });
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
            // A failed step still counts as done; otherwise the loop below would never end.
            done->store(true);
        }
        handed->End();
    });
    // Looked at from the next frame on, however fast the work ran, so the frame that goes on does not depend
    // on the machine's load.
    do {
        co_await Engine::NextFrame{};
    } while (!done->load());
    // The flag may be set before the thread function has returned, so this join can hold the main
    // thread until it does. Work should report completion as its last act.
    manager->JoinThread(id);
    next();
}

Engine::Routine NestedThenNext(Engine::Routine inner, QAsync::Next next) {
    // Awaitables with non-trivial members are named locals: temporaries in a co_await are destroyed twice by
    // some compilers.
    Engine::NestedRoutine nested{std::move(inner)};
    co_await nested;
    next();
}

Engine::Routine AwaitThenNext(Engine::RoutineHandle running, QAsync::Next next) {
    co_await running;
    next();
}

Engine::Routine FramesThenNext(int frames, QAsync::Next next) {
    // A count of zero or less skips the loop, so `next` runs without waiting for a frame.
    for (int i = 0; i < frames; ++i) {
        co_await Engine::NextFrame{};
    }
    next();
}

Engine::Routine SecondsThenNext(float seconds, QAsync::Next next) {
    co_await Engine::WaitForSeconds{seconds};
    next();
}

Engine::Routine EndOfFrameThenNext(QAsync::Next next) {
    co_await Engine::EndOfFrame{};
    next();
}

Engine::Routine UntilFinished(std::shared_ptr<QAsync> chain) {
    // The captured pointer keeps the chain alive for as long as something waits on it.
    Engine::WaitUntil finished{[chain] { return chain->IsFinished; }};
    co_await finished;
}

} // namespace

std::shared_ptr<QAsync> QAsync::Start() {
    return std::make_shared<QAsync>();
}

std::shared_ptr<QAsync> QAsync::Start(std::function<void()> callback) {
    auto chain = Start();
    chain->Then(std::move(callback));
    return chain;
}

std::shared_ptr<QAsync> QAsync::Start(AsyncThenDelegateEasy callback) {
    auto chain = Start();
    chain->Then(std::move(callback));
    return chain;
}

// A step added to an idle chain runs inside this very call, so its effects may be visible before
// the caller's next statement. `_canNext` is cleared before the step starts, so steps added from
// within it are queued behind those already waiting.
void QAsync::WaitNext(AsyncWaitNextDelegate step) {
    if (!_canNext) {
        if (!_cacheCallbacks) {
            _cacheCallbacks = std::make_unique<std::deque<AsyncWaitNextDelegate>>();
        }
        _cacheCallbacks->push_back(std::move(step));
        return;
    }
    _canNext = false;
    // A chain that finished runs again when a step is added.
    IsFinished = false;
    // NextOf() uses shared_from_this(), so the chain must be owned by a shared pointer, as the
    // Start() functions arrange.
    step(NextOf());
}

void QAsync::DoNext() {
    _canNext = true;
    if (!_cacheCallbacks || _cacheCallbacks->empty()) {
        IsFinished = true;
        return;
    }
    // Taken out of the queue before it runs, because the step may add to the queue or call `next`
    // straight away.
    AsyncWaitNextDelegate step = std::move(_cacheCallbacks->front());
    _cacheCallbacks->pop_front();
    WaitNext(std::move(step));
}

void QAsync::OnManager(Engine::Routine routine) {
    if (QAsyncManager* manager = QAsyncManager::Instance()) {
        manager->StartRoutine(std::move(routine));
    }
}

QAsync& QAsync::Then(std::function<void()> callback) {
    // `next` follows only when the callback returns normally; the plain form therefore needs no
    // completion call of its own.
    WaitNext([callback = std::move(callback)](const Next& next) {
        callback();
        next();
    });
    return *this;
}

QAsync& QAsync::Then(AsyncThenDelegateEasy thenFunc) {
    // Passed on unwrapped, since both delegate types are the same; the callback itself must call
    // `next`, now or later.
    WaitNext(std::move(thenFunc));
    return *this;
}

QAsync& QAsync::Then(AsyncThenDelegate thenFunc) {
    WaitNext([thenFunc = std::move(thenFunc)](const Next& next) { thenFunc(next, [] {}); });
    return *this;
}

QAsync& QAsync::When(std::function<bool()> condition, float timeout) {
    WaitNext([this, condition = std::move(condition), timeout](const Next& next) {
        OnManager(WhenRoutine(condition, timeout, next));
    });
    return *this;
}

QAsync& QAsync::Thread(std::function<void()> threadCalAction) {
    // Wraps the action so that completion is reported right after it returns; the parameter is
    // left empty and ignored.
    return Thread(
        [action = std::move(threadCalAction)](const std::any&, const Next& done) {
            action();
            done();
        },
        std::any());
}

QAsync& QAsync::Thread(AsyncThreadDelegate threadCalAction) {
    return Thread([work = std::move(threadCalAction)](const std::any&, const Next& done) { work(done); },
                  std::any());
}

QAsync& QAsync::Thread(AsyncThreadDelegateFull threadCalAction, std::any param,
                       Engine::PendingWork::Kind kind) {
    WaitNext([this, work = std::move(threadCalAction), param = std::move(param), kind](const Next& next) {
        OnManager(ThreadRoutine(work, param, next, kind));
    });
    return *this;
}

QAsync& QAsync::Routine(Engine::Routine routine) {
    // The step may run later, so the routine moves into shared storage until then.
    auto held = std::make_shared<Engine::Routine>(std::move(routine));
    // std::function needs a copyable callable, and a shared pointer is copyable whatever the
    // routine allows. The step moves the routine out, so it can run only once.
    WaitNext([this, held](const Next& next) { OnManager(NestedThenNext(std::move(*held), next)); });
    return *this;
}

QAsync& QAsync::Routine(Engine::RoutineHandle running) {
    WaitNext([this, running](const Next& next) { OnManager(AwaitThenNext(running, next)); });
    return *this;
}

QAsync& QAsync::WaitForFrames(int frames) {
    WaitNext([this, frames](const Next& next) { OnManager(FramesThenNext(frames, next)); });
    return *this;
}

QAsync& QAsync::WaitForSeconds(float seconds) {
    WaitNext([this, seconds](const Next& next) { OnManager(SecondsThenNext(seconds, next)); });
    return *this;
}

QAsync& QAsync::WaitForEndOfFrame() {
    WaitNext([this](const Next& next) { OnManager(EndOfFrameThenNext(next)); });
    return *this;
}

Engine::RoutineHandle QAsync::WaitFinish() {
    QAsyncManager* manager = QAsyncManager::Instance();
    return manager != nullptr ? manager->StartRoutine(UntilFinished(shared_from_this()))
                              : Engine::RoutineHandle();
}

void QAsync::AddMainThreadCall(std::function<void()> action) {
    // Goes straight to the manager's queue and takes no part in the order of any chain.
    QAsyncManager::AddMainThreadCall(std::move(action));
}

} // namespace Quern
