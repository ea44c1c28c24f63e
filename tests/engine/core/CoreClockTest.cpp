#include "engine/core/PendingWork.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace Engine;

namespace {

using Kind = PendingWork::Kind;
using std::chrono::steady_clock;

class CoreClockTest : public EngineFixture {};

// Local work handed to a thread is back before the next fixed step, however long it takes.
TEST_F(CoreClockTest, AFixedStepWaitsForLocalWork) {
    Frames(1);
    std::atomic<bool> finished{false};
    std::jthread worker([&finished, work = PendingWork::Token(Kind::Local)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        finished = true;
        work.End();
    });
    const int frame = Time::FrameCount();
    Frames(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Time::FrameCount(), frame + 1);
    EXPECT_EQ(PendingWork::Count(Kind::Local), 0);
}

// While network work is in flight, game time runs no faster than the wall clock from the frame it began in.
TEST_F(CoreClockTest, NetworkWorkPacesFixedStepsByTheWallClock) {
    Frames(3);
    const double gameStart = Time::RealtimeSinceStartup();
    const auto wallStart = steady_clock::now();
    std::atomic<bool> answered{false};
    std::jthread peer([&answered, work = PendingWork::Token(Kind::Network)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        answered = true;
        work.End();
    });
    while (!answered) {
        Frames(1);
        const double game = Time::RealtimeSinceStartup() - gameStart;
        const double wall = std::chrono::duration<double>(steady_clock::now() - wallStart).count();
        ASSERT_LE(game, wall + 1.0 / 30.0) << "frame " << Time::FrameCount();
    }
    peer.join();
    EXPECT_FALSE(PendingWork::Network());
}

// A token ends once, from any thread; moving it hands the count over.
TEST_F(CoreClockTest, TokensCountOnce) {
    PendingWork::Token a(Kind::Network);
    PendingWork::Token b = std::move(a);
    EXPECT_EQ(PendingWork::Count(Kind::Network), 1);
    a.End();
    EXPECT_EQ(PendingWork::Count(Kind::Network), 1);
    b = PendingWork::Token(Kind::Local);
    EXPECT_EQ(PendingWork::Count(Kind::Network), 0);
    EXPECT_EQ(PendingWork::Count(Kind::Local), 1);
    std::thread([&b] { b.End(); }).join();
    b.End();
    EXPECT_EQ(PendingWork::Count(Kind::Local), 0);
}

} // namespace
