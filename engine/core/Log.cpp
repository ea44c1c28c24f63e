/*
 * Carries each log message from the writing thread to the subscribed handlers. Write masks and
 * shortens the text, calls the handlers allowed on the current thread, and queues the message once
 * if a main-thread handler has to wait; DispatchQueued later drains that queue. Subscribers live
 * in an immutable list that is replaced on each change, so handlers run with none of this code's
 * locks held and may call back into the log. A per-thread depth counter stops runaway recursion.
 */
#include "engine/core/Log.h"

#include "engine/core/LogRedactor.h"
#include "engine/core/MainThread.h"
#include "engine/core/ResetRegistry.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

namespace {

struct Subscriber {
    int id;
    Log::Handler handler;
    bool anyThread;
    // Lives in the shared subscriber rather than the list, so clearing it also reaches deliveries
    // still walking an older snapshot.
    std::atomic<bool> active{true};
};

using SubscriberList = std::vector<std::shared_ptr<Subscriber>>;

struct QueuedMessage {
    LogType type;
    std::string message;
    std::string stackTrace;
};

struct LogState {
    // Writers copy the list, change the copy and swap it in; deliveries read a snapshot without locking.
    std::atomic<std::shared_ptr<const SubscriberList>> subscribers{std::make_shared<const SubscriberList>()};
    // Serializes the copy, change and swap; without it two concurrent writers could each start
    // from the same list and one change would be lost.
    std::mutex changeMutex;
    int nextId = 1;

    std::mutex queueMutex;
    std::vector<QueuedMessage> queue;
};

LogState& State() {
    static LogState state;
    return state;
}

// Number of Write or DispatchQueued deliveries currently nested on this thread.
thread_local int deliveryDepth = 0;

class DepthGuard {
public:
    DepthGuard() { ++deliveryDepth; }
    ~DepthGuard() { --deliveryDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

void Log::Write(LogType type, std::string_view rawMessage, std::string_view rawStackTrace) {
    // Depth is 0 for an ordinary message and 1 for one written by a handler; at 2 the message
    // comes from a handler that is itself handling a nested message, and is dropped.
    if (deliveryDepth > 1)
        return;
    DepthGuard guard;
    // One masking rule and one length bound for every sink: standard error, the console log file and the
    // scripts' handlers. Messages often quote what a server or a package sent, which can be any length.
    const std::string message = LogRedactor::Redact(rawMessage, kMaxMessageBytes);
    const std::string stackTrace = LogRedactor::Redact(rawStackTrace, kMaxMessageBytes);
    LogState& state = State();
    const auto subscribers = state.subscribers.load();
    const bool onMainThread = MainThread::IsCurrent();
    bool mainThreadWaiting = false;
    for (const auto& subscriber : *subscribers) {
        // The snapshot may still list a subscriber that an earlier handler in this loop has just
        // removed.
        if (!subscriber->active.load())
            continue;
        if (subscriber->anyThread || onMainThread)
            subscriber->handler(message, stackTrace, type);
        else
            mainThreadWaiting = true;
    }
    if (mainThreadWaiting) {
        std::lock_guard lock(state.queueMutex);
        // Queued once however many main-thread handlers are waiting; the any-thread handlers have
        // already received it above.
        state.queue.push_back({type, std::string(message), std::string(stackTrace)});
    }
}

int Log::Subscribe(Handler handler, bool anyThread) {
    LogState& state = State();
    std::lock_guard lock(state.changeMutex);
    const int id = state.nextId++;
    auto subscriber = std::make_shared<Subscriber>();
    subscriber->id = id;
    subscriber->handler = std::move(handler);
    subscriber->anyThread = anyThread;
    auto list = std::make_shared<SubscriberList>(*state.subscribers.load());
    list->push_back(std::move(subscriber));
    state.subscribers.store(std::move(list));
    return id;
}

void Log::Unsubscribe(int id) {
    LogState& state = State();
    std::lock_guard lock(state.changeMutex);
    auto list = std::make_shared<SubscriberList>(*state.subscribers.load());
    std::erase_if(*list, [id](const auto& subscriber) {
        if (subscriber->id != id)
            return false;
        // The new list only affects later snapshots; this flag stops deliveries that already hold
        // the old one.
        subscriber->active.store(false);
        return true;
    });
    state.subscribers.store(std::move(list));
}

void Log::DispatchQueued() {
    if (!MainThread::IsCurrent())
        return;
    LogState& state = State();
    std::vector<QueuedMessage> messages;
    {
        std::lock_guard lock(state.queueMutex);
        // Taking the whole batch at once keeps the lock short, so other threads can go on queueing
        // while handlers run. What they add now waits for the next call.
        messages.swap(state.queue);
    }
    for (const QueuedMessage& queued : messages) {
        // Counts as one level, so a handler's own message is still delivered from here, as it is
        // from Write.
        DepthGuard guard;
        // Loaded afresh for each message, so a subscription changed by one message's handler
        // applies to the next. Any-thread handlers are skipped because Write has already called
        // them.
        const auto subscribers = state.subscribers.load();
        for (const auto& subscriber : *subscribers) {
            if (!subscriber->anyThread && subscriber->active.load())
                subscriber->handler(queued.message, queued.stackTrace, queued.type);
        }
    }
}

namespace {

struct WarnedKeys {
    std::mutex mutex;
    std::set<std::string, std::less<>> keys;
};

WarnedKeys& Warned() {
    static WarnedKeys warned;
    return warned;
}

} // namespace

void Log::WarningOnce(std::string_view key, std::string_view message) {
    {
        WarnedKeys& warned = Warned();
        std::lock_guard lock(warned.mutex);
        // Inserting tests and records the key in one step under the lock, so of several threads
        // racing with the same key just one goes on to warn.
        if (!warned.keys.emplace(key).second) {
            return;
        }
    }
    // Written after the lock is released: a handler may call WarningOnce itself, and the mutex is
    // not recursive.
    Warning(message);
}

void Log::ResetForTests() {
    {
        WarnedKeys& warned = Warned();
        std::lock_guard lock(warned.mutex);
        warned.keys.clear();
    }
    LogState& state = State();
    {
        std::lock_guard lock(state.changeMutex);
        for (const auto& subscriber : *state.subscribers.load())
            subscriber->active.store(false);
        // nextId keeps counting, so an id from before the reset cannot remove a later subscriber.
        state.subscribers.store(std::make_shared<const SubscriberList>());
    }
    std::lock_guard lock(state.queueMutex);
    state.queue.clear();
}

} // namespace Engine

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("Engine::Log", [] { Engine::Log::ResetForTests(); });

} // namespace
