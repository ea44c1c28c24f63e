#include "foundation/Yielders.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using BrixUtils::Yielders;

struct Host : Engine::Behaviour {
    std::string_view TypeName() const override { return "Host"; }
};

class YieldersTest : public EngineFixture {
protected:
    void TearDown() override {
        Yielders::Enabled = true;
        Yielders::ClearWaitForSeconds();
        EngineFixture::TearDown();
    }
};

TEST_F(YieldersTest, SharesOneObjectPerDurationUntilCleared) {
    const int before = Yielders::InternalCounter();
    const auto half = Yielders::GetWaitForSeconds(0.5f);
    EXPECT_EQ(Yielders::GetWaitForSeconds(0.5f), half);
    EXPECT_NE(Yielders::GetWaitForSeconds(0.25f), half);
    EXPECT_FLOAT_EQ(half->seconds, 0.5f);
    EXPECT_EQ(Yielders::EndOfFrame(), Yielders::EndOfFrame());
    Yielders::ClearWaitForSeconds();
    EXPECT_NE(Yielders::GetWaitForSeconds(0.5f), half);
    EXPECT_EQ(Yielders::InternalCounter() - before, 6);
}

TEST_F(YieldersTest, DisabledMakesANewObjectForEveryRequest) {
    Yielders::Enabled = false;
    EXPECT_NE(Yielders::GetWaitForSeconds(0.5f), Yielders::GetWaitForSeconds(0.5f));
    EXPECT_NE(Yielders::EndOfFrame(), Yielders::EndOfFrame());
    EXPECT_NE(Yielders::FixedStep(), Yielders::FixedStep());
    Yielders::Enabled = true;
    EXPECT_EQ(Yielders::GetWaitForSeconds(0.5f), Yielders::GetWaitForSeconds(0.5f));
}

Engine::Routine WaitTwice(std::vector<int>& frames) {
    co_await *Yielders::GetWaitForSeconds(0.1f);
    frames.push_back(Engine::Time::FrameCount());
    co_await *Yielders::GetWaitForSeconds(0.1f);
    frames.push_back(Engine::Time::FrameCount());
}

TEST_F(YieldersTest, ASharedWaitServesSeveralRoutines) {
    Host& host = Engine::GameObject::Create("host").AddComponent<Host>();
    std::vector<int> first, second;
    host.StartRoutine(WaitTwice(first));
    Engine::PlayerLoop::RunFrame();
    host.StartRoutine(WaitTwice(second));
    for (int i = 0; i < 12; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    // Each wait lasts 0.1 s (3 frames at 1/30 s) from the frame that began it.
    EXPECT_EQ(first[1] - first[0], second[1] - second[0]);
    EXPECT_EQ(second[0] - first[0], 1);
}

Engine::Routine StepTwice(std::vector<std::string>& log, std::string name) {
    co_await *Yielders::FixedStep();
    log.push_back(name + std::to_string(Engine::Time::FrameCount()));
    co_await *Yielders::FixedStep();
    log.push_back(name + std::to_string(Engine::Time::FrameCount()));
}

TEST_F(YieldersTest, FixedStepResumesRightAfterTheNextPhysicsStep) {
    EXPECT_EQ(Yielders::FixedStep(), Yielders::FixedStep());
    Host& host = Engine::GameObject::Create("host").AddComponent<Host>();
    std::vector<std::string> log;
    using Phase = Engine::PlayerLoop::Phase;
    Engine::PlayerLoop::AddSystem(Phase::Physics, [&] { log.push_back("physics"); });
    Engine::PlayerLoop::AddSystem(Phase::Render, [&] {
        if (Engine::Time::FrameCount() == 1) {
            host.StartRoutine(StepTwice(log, "late"));
        }
    });
    host.StartRoutine(StepTwice(log, "early"));
    for (int i = 0; i < 4; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    // Awaited before a frame's physics step: that step; awaited after it: the next frame's.
    EXPECT_EQ(log, (std::vector<std::string>{"physics", "early1", "physics", "early2", "late2", "physics",
                                             "late3", "physics"}));
}

} // namespace
