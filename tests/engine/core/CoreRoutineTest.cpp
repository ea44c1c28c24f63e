/*
 * Runs small coroutines on a host behaviour and checks in which frame each step happens. Every
 * routine writes its steps to a shared trace as "what@frame", so one comparison covers both order
 * and timing. The routines cover waits for frames, seconds, conditions, other routines and the end
 * of the frame. The later tests end them from outside: by handle, by deactivating or destroying
 * the host, or by an exception.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Host : Behaviour {
    std::string_view TypeName() const override { return "Host"; }
};

std::vector<std::string> trace;

// No frame has run when a test starts, so steps taken inside StartRoutine before the first
// RunFrame are marked "@0".
void Mark(const std::string& what) {
    trace.push_back(what + "@" + std::to_string(Time::FrameCount()));
}

// With n = 0 the loop is skipped and the routine ends without ever waiting, which the tests use
// for routines that finish inside their start.
Routine WaitFrames(int n) {
    Mark("begin");
    for (int i = 0; i < n; ++i) {
        co_await NextFrame{};
        Mark("step");
    }
    Mark("end");
}

Routine Seconds(float s, bool real) {
    if (real) {
        co_await WaitForSecondsRealtime{s};
    } else {
        co_await WaitForSeconds{s};
    }
    Mark("woke");
}

Routine Throws() {
    Mark("before");
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

Routine Parent(Behaviour& host) {
    Mark("parent");
    // The child is started as a routine of its own and waited for by its handle. Further down a
    // routine is awaited directly, without a handle.
    RoutineHandle child = host.StartRoutine(WaitFrames(2));
    co_await child;
    Mark("parent resumed");
    co_await WaitFrames(0);
    Mark("nested done");
}

Routine EndOfFrameTwice() {
    co_await EndOfFrame{};
    Mark("eof");
    co_await EndOfFrame{};
    Mark("eof");
}

class RoutineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        trace.clear();
        // Made after the base setup and anew for each test, so no routine carries over through its
        // host.
        host = &GameObject::Create("host").AddComponent<Host>();
    }
    Host* host = nullptr;
};

} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    RoutineHandle h = host->StartRoutine(WaitFrames(2));
    EXPECT_EQ(trace, (std::vector<std::string>{"begin@0"}));
    EXPECT_FALSE(h.IsDone());
    PlayerLoop::RunFrame();
    PlayerLoop::RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"begin@0", "step@1", "step@2", "end@2"}));
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(host->StartRoutine(WaitFrames(0)).IsDone())
        << "a routine without waits ends inside its start";
}

TEST_F(RoutineTest, WaitsForScaledAndRealSeconds) {
    host->StartRoutine(Seconds(1.0f, false));
    host->StartRoutine(Seconds(0.1f, true));
    // Both waits have already begun, yet the new scale counts for the first one: scaled time now
    // moves 1/60 s a frame, so 1 s takes 60 frames.
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 70; ++i) {
        PlayerLoop::RunFrame();
    }
    // Real seconds ignore the scale: 0.1 s is 3 frames. Scaled seconds at half speed take 60 frames.
    EXPECT_EQ(trace, (std::vector<std::string>{"woke@3", "woke@60"}));
}

TEST_F(RoutineTest, WaitUntilChecksNowThenEachFrame) {
    int counter = 0;
    auto until = [&](int target) -> Routine {
        const WaitUntil reached{[&counter, target] { return counter >= target; }};
        co_await reached;
        Mark("ready");
    };
    host->StartRoutine(until(0));
    // The condition already holds, so the routine goes on inside StartRoutine without waiting for
    // a frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"ready@0"}));
    host->StartRoutine(until(2));
    PlayerLoop::RunFrame();
    ++counter;
    PlayerLoop::RunFrame();
    ++counter;
    PlayerLoop::RunFrame();
    // The counter is 0 in frame 1, 1 in frame 2 and 2 in frame 3, where the wait for 2 ends.
    EXPECT_EQ(trace, (std::vector<std::string>{"ready@0", "ready@3"}));
}

TEST_F(RoutineTest, ParentResumesInTheFrameItsChildEnds) {
    host->StartRoutine(Parent(*host));
    for (int i = 0; i < 3; ++i) {
        PlayerLoop::RunFrame();
    }
    // The child ends in frame 2 and the parent goes on in that same frame. The nested routine has
    // no waits, so it adds no frame either.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent@0", "begin@0", "step@1", "step@2", "end@2",
                                               "parent resumed@2", "begin@2", "end@2", "nested done@2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesOncePerFrame) {
    PlayerLoop::RunFrame();
    host->StartRoutine(EndOfFrameTwice());
    PlayerLoop::RunFrame();
    PlayerLoop::RunFrame();
    // Frame 1 ran before the start. The second wait begins at the end of frame 2 and must not be
    // met by that same end, so it resumes in frame 3.
    EXPECT_EQ(trace, (std::vector<std::string>{"eof@2", "eof@3"}));
}

TEST_F(RoutineTest, StopByHandleStopAllAndHostDeactivation) {
    RoutineHandle a = host->StartRoutine(WaitFrames(5));
    host->StartRoutine(WaitFrames(5));
    host->StopRoutine(a);
    EXPECT_TRUE(a.IsDone());
    // Stopping takes effect at once and only for the given handle: one of the two routines is
    // left.
    EXPECT_EQ(RoutineRunner::Count(), 1u);
    host->GetGameObject().SetActive(false);
    EXPECT_EQ(RoutineRunner::Count(), 0u);
    trace.clear();
    PlayerLoop::RunFrame();
    EXPECT_TRUE(trace.empty());
    // An inactive host cannot start routines.
    EXPECT_TRUE(host->StartRoutine(WaitFrames(1)).IsDone());
    // Not even the first step ran, or "begin" would be in the trace.
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, DestroyedHostEndsItsRoutines) {
    RoutineHandle h = host->StartRoutine(WaitFrames(5));
    // Deferred to the end of the frame, so the routine is ended by the RunFrame below and not by
    // this call.
    Object::Destroy(&host->GetGameObject());
    PlayerLoop::RunFrame();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(RoutineRunner::Count(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    std::vector<std::string> logged;
    Log::Subscribe(
        [&](std::string_view msg, std::string_view, LogType type) {
            // Other log types are left out, so the list holds only what the failed routine
            // reported.
            if (type == LogType::Exception) {
                logged.emplace_back(msg);
            }
        },
        false);
    RoutineHandle bad = host->StartRoutine(Throws());
    RoutineHandle good = host->StartRoutine(WaitFrames(2));
    PlayerLoop::RunFrame();
    PlayerLoop::RunFrame();
    EXPECT_TRUE(bad.IsDone());
    EXPECT_EQ(logged, (std::vector<std::string>{"boom"}));
    // The second routine runs its full two frames, although the first one threw in frame 1.
    EXPECT_EQ(trace.back(), "end@2");
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnHost) {
    // The host is passed as a parameter because a coroutine keeps its parameters in its own frame.
    // Captures would stay in the lambda object.
    auto selfDestruct = [](Behaviour& h) -> Routine {
        co_await NextFrame{};
        Object::DestroyImmediate(&h.GetGameObject());
        Mark("after destroy");
        co_await NextFrame{};
        Mark("never");
    };
    RoutineHandle r = host->StartRoutine(selfDestruct(*host));
    PlayerLoop::RunFrame();
    PlayerLoop::RunFrame();
    // A running step is not cut off when its host goes: it continues to its next wait and is never
    // resumed from there.
    EXPECT_EQ(trace, (std::vector<std::string>{"after destroy@1"}));
    EXPECT_TRUE(r.IsDone());
}

TEST_F(RoutineTest, StoppedChildLeavesItsParentWaiting) {
    RoutineHandle child;
    auto parent = [&child](Behaviour& h) -> Routine {
        child = h.StartRoutine(WaitFrames(5));
        co_await child;
        Mark("parent resumed");
    };
    RoutineHandle p = host->StartRoutine(parent(*host));
    // Being stopped is not the same as ending. The child's handle reads done, but the parent
    // waiting for it is not woken.
    host->StopRoutine(child);
    for (int i = 0; i < 3; ++i) {
        PlayerLoop::RunFrame();
    }
    EXPECT_TRUE(child.IsDone());
    EXPECT_FALSE(p.IsDone());
    EXPECT_EQ(trace, (std::vector<std::string>{"begin@0"}));
}
