/*
 * Checks how log text is masked, shortened and handed to subscribers. A handler subscribed with
 * true runs on the writing thread during the write; one subscribed with false gets main-thread
 * writes at once and worker writes when the main thread calls DispatchQueued. The delivery tests
 * attach handlers of either kind, mostly through a Recorder, write from the main thread or from
 * joined workers, and compare what arrived, in order and by thread. The LogRedactorTest cases call
 * Redact directly on text and need no engine fixture.
 */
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
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct Received {
    std::string message;
    std::string stackTrace;
    LogType type;
    std::thread::id thread;
    // The defaulted comparison covers the thread id too, so comparing two lists of Received also
    // checks where each handler ran.
    bool operator==(const Received&) const = default;
};

// Collects what one subscriber receives; safe to fill from any thread.
class Recorder {
public:
    // The returned handler holds a pointer to this Recorder, so the Recorder must outlive the
    // subscription. It copies both views into strings because a view does not own its text. The
    // lock is released when the handler returns, so a caller may log again right after it without
    // blocking on the same mutex.
    Log::Handler Handler() {
        return [this](std::string_view message, std::string_view stackTrace, LogType type) {
            std::lock_guard lock(mutex);
            received.push_back(
                {std::string(message), std::string(stackTrace), type, std::this_thread::get_id()});
        };
    }
    // Exchanging with an empty list drains the recorder: a second Take returns only what arrived
    // after the first.
    std::vector<Received> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(received, {});
    }
    // Drains the recorder through Take and keeps just the texts, so call either this or Take for a
    // given batch, not both.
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

// No DispatchQueued is needed here: for writes made on the main thread, the subscriber registered
// with false receives the same list at once.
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

// Near misses that must pass unchanged: a key name inside a longer word (token2, xtoken1,
// passwords), an address without a query, a scheme starting with a digit, and a question mark
// followed directly by a space.
TEST(LogRedactorTest, KeepsOrdinaryText) {
    for (const char* text : {"loaded 12 bundles: ok", "ratio=0.5 scale: 2", "http://cdn.example/a.q", "plain",
                             "token2=abc", "xtoken1: 5", "passwords=many", "1://x?y", "see http://h/p? q"}) {
        EXPECT_EQ(LogRedactor::Redact(text), text);
    }
}

// A quoted value is masked up to its closing quote, spaces included, while an unquoted one ends at
// a space, comma, ampersand, semicolon or closing brace. A closing parenthesis does not end it, so
// "(smscode: 987654)" loses its parenthesis along with the digits. Key names match in either case,
// a query is masked up to the fragment, and an empty value gets no mask.
TEST(LogRedactorTest, MasksSecretValuesAndQueryStrings) {
    const std::pair<const char*, const char*> cases[] = {
        {"refresh_token: r1, next", "refresh_token: ***, next"},
        {R"(login {"token":"t0ken"} password=hunter2)", R"(login {"token":"***"} password=***)"},
        {R"({"Access_Token" : "a b c", "pwd":"x"})", R"({"Access_Token" : "***", "pwd":"***"})"},
        {"GET https://a.example/sms?code=4821 done", "GET https://a.example/sms?*** done"},
        {"u=x+y.z://h/p?a=1#frag 'q'", "u=x+y.z://h/p?***#frag 'q'"},
        {"at Login(smscode: 987654)", "at Login(smscode: ***"},
        {"sms_code=1&verify_code=2;verifycode=3 phone=4,mobile:5}",
         "sms_code=***&verify_code=***;verifycode=*** "
         "phone=***,mobile:***}"},
        {"a.secret = s3 passwd=p pass=q", "a.secret = *** passwd=*** pass=***"},
        {"token= ", "token= "},
        // A quoted value without its closing quote is masked to the end rather than shown.
        {R"(x {"token":"abc)", R"(x {"token":"***)"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(LogRedactor::Redact(in), out) << in;
}

// Values from a server can be any length: masking reads them once, without recursion, and the log keeps
// a bounded prefix with a marker saying how much was left out.
TEST(LogRedactorTest, HugeValuesAreMaskedAndCut) {
    const std::string huge(40000, 'A');
    EXPECT_EQ(LogRedactor::Redact("refused ../token=" + huge + " end"), "refused ../token=*** end");
    EXPECT_EQ(LogRedactor::Redact("GET http://h/p?" + huge), "GET http://h/p?***");
    EXPECT_EQ(LogRedactor::Redact(R"({"token":")" + huge + "\"}"), R"({"token":"***"})");

    // The limit counts input bytes: "refused " takes 8 of the 20, 12 letters fit, and 40000 - 12 =
    // 39988 are reported as left out.
    EXPECT_EQ(LogRedactor::Redact("refused " + huge, 20), "refused AAAAAAAAAAAA [... 39988 more bytes]");
    // The count shows that the cut applies to the text before masking: "refused token=" takes 14
    // bytes and 6 letters fit, which leaves 39994. Those 6 letters are then masked as the value.
    EXPECT_EQ(LogRedactor::Redact("refused token=" + huge, 20), "refused token=*** [... 39994 more bytes]");
    // The cut at 14 bytes removes the closing quote: 10 bytes of prefix and 4 letters stay, and
    // 39996 letters plus the quote and brace make 39998. The open value must still be masked.
    EXPECT_EQ(LogRedactor::Redact(R"({"token":")" + huge + "\"}", 14), R"({"token":"***)"
                                                                       " [... 39998 more bytes]");
    // A cut never splits a UTF-8 sequence.
    EXPECT_EQ(LogRedactor::Redact("ab\xc3\xa9"
                                  "cd",
                                  3),
              "ab [... 4 more bytes]");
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
    // Joining before DispatchQueued makes sure the worker's message is already queued; without it
    // the main-thread recorder could miss the line.
    std::thread([] { Log::Info("bind mobile=13800138000"); }).join();
    Log::DispatchQueued();
    for (Recorder* recorder : {&anyThread, &mainThread}) {
        std::string all;
        for (const Received& item : recorder->Take())
            all += item.message + "|" + item.stackTrace + "\n";
        for (const char* secret : {"t0ken", "hunter2", "4821", "987654", "13800138000"})
            EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in " << all;
        // Guards the checks above, which would also pass on empty text: the masked address has to
        // be there.
        EXPECT_NE(all.find("https://a.example/sms?***"), std::string::npos) << all;
    }
}

TEST_F(LogTest, LongMessagesAreCutWithAMarker) {
    Recorder recorder;
    Log::Subscribe(recorder.Handler(), true);
    // With "token=" in front, the message is 106 bytes over the limit and the stack trace 100, so
    // the two markers show that each text is cut on its own.
    const std::string huge(Log::kMaxMessageBytes + 100, 'x');
    Log::Write(LogType::Error, "token=" + huge, huge);
    const std::vector<Received> got = recorder.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, "token=*** [... 106 more bytes]");
    EXPECT_EQ(got[0].stackTrace, std::string(Log::kMaxMessageBytes, 'x') + " [... 100 more bytes]");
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

    // The subscriber registered with true already has both messages, received on the worker, while
    // the other has nothing until the dispatch below. A second dispatch then finds an empty queue.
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

// A worker message written while no main-thread handler is subscribed is dropped, not held back,
// so a handler that must see worker output has to subscribe before the worker writes.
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
    // The ids are captured by reference because selfId is assigned only once Subscribe has
    // returned, after the lambda was built. Removing otherId during the delivery of "a" must
    // already keep that later handler from seeing "a", and "b" then reaches nobody.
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

// The handler logs its message again with "!" added, which would recurse without end if each
// nested write were delivered. "a" leads to "a!", but the "a!!" written while handling "a!"
// reaches no one.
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

        // For the any-thread handler both lines are recorded on the worker and the dispatch adds
        // nothing. For the main-thread handler "w" waits in the queue, and "w!" is delivered from
        // within the dispatch.
        std::thread([] { Log::Info("w"); }).join();
        Log::DispatchQueued();
        EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"w", "w!"}));
        Log::Unsubscribe(id);
    }
}

TEST_F(LogTest, ConcurrentWritersAndSubscribersLoseNothing) {
    constexpr int writers = 8;
    constexpr int perWriter = 500;
    // Atomic because the handler runs on eight writer threads at the same time.
    std::atomic<int> anyThreadCount{0};
    Log::Subscribe([&](std::string_view, std::string_view, LogType) { ++anyThreadCount; }, true);
    Recorder mainThread;
    Log::Subscribe(mainThread.Handler(), false);

    // Subscribes and unsubscribes an empty handler in a loop while others write, so the subscriber
    // list keeps changing during delivery.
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
    // Dispatches while the writers may still be running, so draining the queue overlaps with
    // filling it. The dispatch after the joins collects the remainder.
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
        // Messages of different writers may interleave, but each writer's own numbers must arrive
        // as 0, 1, 2 and so on; a lost, repeated or swapped message breaks the match.
        EXPECT_EQ(std::stoi(message.substr(colon + 1)), next[writer]++) << "out of order: " << message;
        ++delivered;
    }
    EXPECT_EQ(delivered, writers * perWriter);
}

} // namespace
} // namespace Engine
