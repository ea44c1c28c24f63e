#include "engine/core/Log.h"

#include "engine/core/LogRedactor.h"
#include "engine/core/MainThread.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

struct Received {
    std::string message;
    std::string stackTrace;
    LogType type;
    std::thread::id thread;
    bool operator==(const Received&) const = default;
};

// Collects what one subscriber receives; safe to fill from any thread.
class Recorder {
public:
    Log::Handler Handler() {
        return [this](std::string_view message, std::string_view stackTrace, LogType type) {
            std::lock_guard lock(mutex);
            received.push_back(
                {std::string(message), std::string(stackTrace), type, std::this_thread::get_id()});
        };
    }
    std::vector<Received> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(received, {});
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const Received& item : Take())
            messages.push_back(item.message);
        return messages;
    }

private:
    std::mutex mutex;
    std::vector<Received> received;
};

class LogTest : public EngineFixture {};

TEST_F(LogTest, MainThreadWritesReachEverySubscriberAtOnceWithTheirKind) {
    Recorder anyThread, mainThread;
    Log::Subscribe(anyThread.Handler(), true);
    Log::Subscribe(mainThread.Handler(), false);

    const auto me = std::this_thread::get_id();
    Log::Write(LogType::Assert, "checked", "at A.Run()");
    Log::Info("info");
    Log::Warning("warn");
    Log::Error("error");
    Log::Exception(std::runtime_error("boom"));

    const std::vector<Received> expected{{"checked", "at A.Run()", LogType::Assert, me},
                                         {"info", "", LogType::Log, me},
                                         {"warn", "", LogType::Warning, me},
                                         {"error", "", LogType::Error, me},
                                         {"boom", "", LogType::Exception, me}};
    EXPECT_EQ(anyThread.Take(), expected);
    EXPECT_EQ(mainThread.Take(), expected);
}

TEST(LogRedactorTest, KeepsOrdinaryText) {
    for (const char* text :
         {"loaded 12 bundles: ok", "ratio=0.5 scale: 2", "http://cdn.example/a.q", "plain"}) {
        EXPECT_EQ(LogRedactor::Redact(text), text);
    }
    EXPECT_EQ(LogRedactor::Redact("refresh_token: r1, next"), "refresh_token: ***, next");
}

// Every sink (standard error, the log file, script handlers) subscribes here, so none sees a secret; the
// queued copy for the main thread is masked as well.
TEST_F(LogTest, EverySubscriberReceivesMaskedText) {
    Recorder anyThread, mainThread;
    Log::Subscribe(anyThread.Handler(), true);
    Log::Subscribe(mainThread.Handler(), false);
    Log::Write(LogType::Error,
               R"(login {"token":"t0ken"} password=hunter2 GET https://a.example/sms?code=4821)",
               "at Login(smscode: 987654)");
    std::thread([] { Log::Info("bind mobile=13800138000"); }).join();
    Log::DispatchQueued();
    for (Recorder* recorder : {&anyThread, &mainThread}) {
        std::string all;
        for (const Received& item : recorder->Take())
            all += item.message + "|" + item.stackTrace + "\n";
        for (const char* secret : {"t0ken", "hunter2", "4821", "987654", "13800138000"})
            EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in " << all;
        EXPECT_NE(all.find("https://a.example/sms?***"), std::string::npos) << all;
    }
}

TEST_F(LogTest, WorkerMessagesWaitForDispatchOnTheMainThread) {
    Recorder anyThread, mainThread;
    Log::Subscribe(anyThread.Handler(), true);
    Log::Subscribe(mainThread.Handler(), false);

    std::thread::id worker;
    std::thread([&] {
        worker = std::this_thread::get_id();
        Log::Write(LogType::Warning, "first", "trace");
        Log::Error("second");
        Log::DispatchQueued(); // off the main thread: nothing happens
    }).join();

    const auto fromWorker = anyThread.Take();
    ASSERT_EQ(fromWorker.size(), 2u);
    EXPECT_EQ(fromWorker[0].thread, worker);
    EXPECT_TRUE(mainThread.Take().empty());

    Log::DispatchQueued();
    const auto me = std::this_thread::get_id();
    EXPECT_EQ(mainThread.Take(), (std::vector<Received>{{"first", "trace", LogType::Warning, me},
                                                        {"second", "", LogType::Error, me}}));
    Log::DispatchQueued();
    EXPECT_TRUE(mainThread.Take().empty());
}

TEST_F(LogTest, WorkerMessagesAreNotKeptForLaterMainThreadSubscribers) {
    std::thread([] { Log::Info("nobody listens on the main thread"); }).join();
    Recorder mainThread;
    Log::Subscribe(mainThread.Handler(), false);
    Log::DispatchQueued();
    EXPECT_TRUE(mainThread.Take().empty());
}

TEST_F(LogTest, HandlersMayUnsubscribeDuringDelivery) {
    std::vector<std::string> calls;
    int selfId = 0;
    int otherId = 0;
    selfId = Log::Subscribe(
        [&](std::string_view message, std::string_view, LogType) {
            calls.push_back("self:" + std::string(message));
            Log::Unsubscribe(selfId);
            Log::Unsubscribe(otherId);
        },
        true);
    otherId = Log::Subscribe([&](std::string_view message, std::string_view,
                                 LogType) { calls.push_back("other:" + std::string(message)); },
                             false);

    Log::Info("a");
    Log::Info("b");
    EXPECT_EQ(calls, std::vector<std::string>{"self:a"});
}

TEST_F(LogTest, LoggingFromAHandlerIsDeliveredOneLevelDeep) {
    Recorder recorder;
    auto record = recorder.Handler();
    for (const bool anyThread : {true, false}) {
        SCOPED_TRACE(anyThread ? "any-thread handler" : "main-thread handler");
        const int id = Log::Subscribe(
            [&](std::string_view message, std::string_view stackTrace, LogType type) {
                record(message, stackTrace, type);
                Log::Info(std::string(message) + "!");
            },
            anyThread);
        Log::Info("a");
        EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"a", "a!"}));

        std::thread([] { Log::Info("w"); }).join();
        Log::DispatchQueued();
        EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"w", "w!"}));
        Log::Unsubscribe(id);
    }
}

TEST_F(LogTest, ConcurrentWritersAndSubscribersLoseNothing) {
    constexpr int writers = 8;
    constexpr int perWriter = 500;
    std::atomic<int> anyThreadCount{0};
    Log::Subscribe([&](std::string_view, std::string_view, LogType) { ++anyThreadCount; }, true);
    Recorder mainThread;
    Log::Subscribe(mainThread.Handler(), false);

    std::atomic<bool> writing{true};
    std::thread churn([&] {
        while (writing.load()) {
            const int id = Log::Subscribe([](std::string_view, std::string_view, LogType) {}, true);
            Log::Unsubscribe(id);
        }
    });
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([w] {
            for (int i = 0; i < perWriter; ++i)
                Log::Info(std::to_string(w) + ":" + std::to_string(i));
        });
    }
    for (int i = 0; i < 50; ++i)
        Log::DispatchQueued();
    for (std::thread& thread : threads)
        thread.join();
    writing.store(false);
    churn.join();
    Log::DispatchQueued();

    EXPECT_EQ(anyThreadCount.load(), writers * perWriter);
    std::vector<int> next(writers, 0);
    int delivered = 0;
    for (const std::string& message : mainThread.Messages()) {
        const auto colon = message.find(':');
        const int writer = std::stoi(message.substr(0, colon));
        EXPECT_EQ(std::stoi(message.substr(colon + 1)), next[writer]++) << "out of order: " << message;
        ++delivered;
    }
    EXPECT_EQ(delivered, writers * perWriter);
}

} // namespace
} // namespace Engine
