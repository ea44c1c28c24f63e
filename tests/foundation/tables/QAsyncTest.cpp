/*
 * Exercises chains of steps that run at once until one has to wait, and then go on from later
 * frames, worker threads or a saved callback. The tests drive frames by hand and check order,
 * frame numbers and thread ids. Many steps capture local variables by reference, so a test waits
 * for its chain or worker to end before it returns. The manager object carries worker threads and
 * queued calls for the main thread.
 */
#include "foundation/QAsync.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "foundation/QAsyncManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using Quern::QAsync;
using Quern::QAsyncManager;

namespace {

class QAsyncTest : public EngineFixture {
protected:
    // Runs frames until `done` or the frame budget is spent.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Engine::PlayerLoop::RunFrame();
            // The short sleep gives worker threads real time; otherwise the frame budget could be
            // used up before they finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

// Shows the three forms of a step: without arguments it goes on by itself, with next it waits for
// the call, and with next and kill it can also end the chain.
TEST_F(QAsyncTest, StepsRunInOrderAndFinish) {
    std::vector<std::string> log;
    QAsync::Next held;
    auto chain = QAsync::Start();
    chain->Then([&] { log.push_back("a"); })
        .Then([&](const QAsync::Next& next) {
            log.push_back("b");
            // A copy of next stays valid after the step returns, which lets the test continue the
            // chain later from outside.
            held = next;
        })
        .Then([&](const QAsync::Next& next, const QAsync::Next& kill) {
            log.push_back("c");
            // Calling next after kill does no harm: c is logged once and the chain counts as
            // finished.
            kill();
            next();
        });
    // b holds the chain until its next is called.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(chain->IsFinished);
    held();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(chain->IsFinished);
}

// Each step records the frame number at which it ran, so the differences show how long each wait
// took. The chain then stops at `flag`, which the test sets itself.
TEST_F(QAsyncTest, WaitsForFramesSecondsAndConditions) {
    std::vector<int> frames;
    bool flag = false;
    auto chain = QAsync::Start([&] { frames.push_back(Engine::Time::FrameCount()); });
    chain->WaitForFrames(2)
        .Then([&] { frames.push_back(Engine::Time::FrameCount()); })
        .When([] { return true; }, 10)
        .Then([&] { frames.push_back(Engine::Time::FrameCount()); })
        .WaitForSeconds(0.5f)
        .Then([&] { frames.push_back(Engine::Time::FrameCount()); })
        .When([&] { return flag; }, 100)
        .Then([&] { frames.push_back(Engine::Time::FrameCount()); })
        .Until([] { return false; }, 0)
        .WaitForEndOfFrame()
        .Then([&] { frames.push_back(Engine::Time::FrameCount()); });
    ASSERT_TRUE(RunUntil([&] { return frames.size() >= 4; }));
    EXPECT_EQ(frames[1] - frames[0], 2);
    EXPECT_EQ(frames[2], frames[1]); // a condition already true goes on at once
    // Half a second takes 15 frames at 30 a second; the bound is a minimum, as the wait may end a
    // frame later.
    EXPECT_GE(frames[3] - frames[2], 15);
    // Five more frames add no entry while the flag is false, and the next entry must carry a later
    // frame number than this one.
    int blocked = Engine::Time::FrameCount();
    for (int i = 0; i < 5; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_EQ(frames.size(), 4u);
    flag = true;
    ASSERT_TRUE(RunUntil([&] { return chain->IsFinished; }));
    EXPECT_GT(frames[4], blocked);
    // A zero timeout goes on after the first false test, and the end of the frame comes in the same frame.
    EXPECT_EQ(frames[5], frames[4]);
}

// Covers work that ends by returning, work that receives a parameter and reports through done, and
// work that throws. The failure is logged and the chain still reaches its last step.
TEST_F(QAsyncTest, ThreadStepsContinueOnTheMainThread) {
    std::atomic<int> worker{0};
    std::thread::id mainId = std::this_thread::get_id();
    std::thread::id workId, thenId;
    auto chain = QAsync::Start();
    chain->Thread([&] { workId = std::this_thread::get_id(); })
        .Thread(
            [&](const std::any& p, const QAsync::Next& done) {
                worker = std::any_cast<int>(p);
                done();
            },
            std::any(42))
        .Thread([](const QAsync::Next&) { throw std::runtime_error("work failed"); })
        .Then([&] { thenId = std::this_thread::get_id(); });
    // In place before frames run, to catch the logged failure.
    LogCapture logs;
    ASSERT_TRUE(RunUntil([&] { return chain->IsFinished; }));
    EXPECT_NE(workId, mainId);
    EXPECT_EQ(worker, 42);
    EXPECT_EQ(thenId, mainId);
    EXPECT_EQ(QAsyncManager::Instance()->ThreadCount(), 0u);
    auto entries = logs.Take();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].message, "work failed");
}

TEST_F(QAsyncTest, MainThreadCallsAreIsolatedAndRunOnce) {
    // Creates the manager on the main thread before the producer queues anything.
    QAsyncManager::Instance();
    std::vector<int> ran;
    std::thread producer([&] {
        QAsync::AddMainThreadCall([&] { ran.push_back(1); });
        QAsync::AddMainThreadCall([] { throw std::runtime_error("boom"); });
        QAsync::AddMainThreadCall([&] { ran.push_back(3); });
    });
    // Joining first fixes the order of the three calls. They run inside RunFrame on this thread,
    // so `ran` needs no lock.
    producer.join();
    LogCapture logs;
    Engine::PlayerLoop::RunFrame();
    // The second frame would repeat a call that was left in the queue. The single log entry comes
    // from the call that threw, and the one after it still ran.
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    ASSERT_EQ(logs.Take().size(), 1u);
}

TEST_F(QAsyncTest, ManagerIsOneSurvivingObjectAndNoneWhileQuitting) {
    QAsyncManager* manager = QAsyncManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "[AsyncManager]");
    EXPECT_EQ(QAsyncManager::Instance(), manager);

    std::atomic<bool> stopped{false};
    // The worker loops until a stop is requested and writes to a local variable, so it has to end
    // before the test does.
    manager->StartThread([&] {
        while (!QAsyncManager::StopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stopped = true;
    });
    EXPECT_EQ(manager->ThreadCount(), 1u);
    // Destruction asks the worker to stop and waits for it.
    Engine::Object::DestroyImmediate(&manager->GetGameObject());
    EXPECT_TRUE(stopped);

    // While quitting, Instance returns null and creates no new object, which the lookup by name
    // confirms.
    Engine::Application::Quit();
    EXPECT_EQ(QAsyncManager::Instance(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("[AsyncManager]"), nullptr);
}

TEST_F(QAsyncTest, RoutinesAndWaitFinish) {
    int steps = 0;
    // The coroutine holds a reference to the counter, so `steps` must outlive it; the lambda
    // itself captures nothing.
    auto count = [](int& n) -> Engine::Routine {
        ++n;
        co_await Engine::NextFrame{};
        ++n;
    };
    auto chain = QAsync::Start();
    chain->Routine(count(steps)).Then([&] { steps += 10; });
    auto finished = chain->WaitFinish();
    // The routine runs up to its first wait without a frame, giving 1. The next frame adds 1 and
    // the following step adds 10, which makes 12.
    EXPECT_EQ(steps, 1);
    ASSERT_TRUE(RunUntil([&] { return finished.IsDone(); }));
    EXPECT_EQ(steps, 12);
}

} // namespace
