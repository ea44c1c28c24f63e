/*
 * Checks the input watcher, which reports to a script callback when no input has come for a set
 * time, and the periodic HUD sort timer that is driven by the same update. A fixed clock advances
 * 0.25 s per frame, so each deadline can be hit to the exact tick. Control goes from script calls
 * that configure the watcher, through frames and updates, to the callback, whose arguments gather
 * in a Lua string the tests read back. That string is never cleared within a test, so each
 * expectation holds the whole history so far.
 */
#include "ui/WatcherSystem.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "support/BoundLuaState.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using BrixFramework::WatcherSystem;

// Quarter-second frames; the watcher is ticked after each frame as the start-up behaviour ticks it. The
// script callback appends each argument, with its type, to `calls`.
class WatcherSystemTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Four ticks make one second. The tick counts in the tests depend on this step, and 0.25
        // is exact in binary, so repeated adding brings no rounding error.
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(0.25));
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        lua.emplace();
        Run(R"(
          calls = ""
          BrixFramework.WatcherSystem.SetInputStateChanged(function(state)
            calls = calls .. type(state) .. ":" .. state .. " "
          end))");
    }
    void TearDown() override {
        // The script state is destroyed while the framework is still up, before the base teardown.
        lua.reset();
        FrameworkFixture::TearDown();
    }

    void Run(const std::string& code) { lua->State().DoString(code, "case"); }
    // Dereferences the result without a check, so the script must keep `calls` a string; SetUp
    // makes it an empty one.
    std::string Calls() { return *lua->State().DoString("return calls", "case")[0].AsString(); }

    // The frame comes first because it advances the clock and the input that the update then
    // reads.
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::PlayerLoop::RunFrame();
            WatcherSystem::OnUpdate();
        }
    }
    static void Touch(Engine::TouchPhase phase) { Engine::Input::InjectTouch(0, {10, 10}, phase); }

    std::optional<BoundLuaState> lua;
};

TEST_F(WatcherSystemTest, IdleAfterTheDurationWithoutInputAndClearedByATouch) {
    Ticks(2);
    EXPECT_EQ(Calls(), "") << "off at first";
    Run("BrixFramework.WatcherSystem.SetInputWatcherEnable(true)");
    // The deadline is 120 s after enabling; only a clock strictly past it enters the idle state.
    Ticks(480);
    EXPECT_EQ(Calls(), "");
    // Tick 481 is at 120.25 s, the first one past the deadline; tick 480 was exactly at 120 s and
    // did not count.
    Ticks(1);
    EXPECT_EQ(Calls(), "number:1 ");
    EXPECT_TRUE(WatcherSystem::IsInNoInputState());
    Ticks(20);
    EXPECT_EQ(Calls(), "number:1 ") << "nothing between the changes";

    Touch(Engine::TouchPhase::Began);
    Ticks(1);
    EXPECT_EQ(Calls(), "number:1 number:0 ");
    // A held finger keeps postponing the deadline.
    Touch(Engine::TouchPhase::Stationary);
    // 600 ticks are 150 s, longer than the 120 s duration, so staying out of the idle state shows
    // that the held touch keeps moving the deadline.
    Ticks(600);
    EXPECT_FALSE(WatcherSystem::IsInNoInputState());
    Touch(Engine::TouchPhase::Ended);
    Ticks(1);
    // 481 ticks are 120.25 s, enough to pass a full duration counted from the tick that handled
    // the lifted finger.
    Ticks(481);
    EXPECT_EQ(Calls(), "number:1 number:0 number:1 ");
}

TEST_F(WatcherSystemTest, DisablingKeepsTheIdleStateAndANewDurationWaitsForTheNextReset) {
    Run("BrixFramework.WatcherSystem.InputWatcherDuration = 2");
    EXPECT_EQ(WatcherSystem::InputWatcherDuration, 2);
    Run("BrixFramework.WatcherSystem.SetInputWatcherEnable(true)");
    // Nine ticks are 2.25 s, the first tick past the 2 s deadline; eight would land on it exactly.
    Ticks(9);
    EXPECT_EQ(Calls(), "number:1 ");
    Run("BrixFramework.WatcherSystem.SetInputWatcherEnable(false)");
    // The key stays down across the next two switches, so the watcher finds input on its first
    // tick after being enabled again.
    Engine::Input::InjectKey(Engine::KeyCode::Space, true);
    Ticks(3);
    EXPECT_EQ(Calls(), "number:1 ") << "nothing checked while off";
    Run("BrixFramework.WatcherSystem.SetInputWatcherEnable(true)");
    Run("BrixFramework.WatcherSystem.InputWatcherDuration = 1");
    Ticks(1);
    EXPECT_EQ(Calls(), "number:1 number:0 ") << "idle kept while off, left on the first input";
    Engine::Input::InjectKey(Engine::KeyCode::Space, false);
    Ticks(1);
    // Together with the tick above this makes four ticks, exactly 1 s since the last tick with the
    // key held, so the deadline is reached but not passed.
    Ticks(3); // the last reset, under input, used the new second
    EXPECT_EQ(Calls(), "number:1 number:0 ");
    // Now six ticks, or 1.5 s, have gone by since that tick. This is past the new 1 s duration but
    // short of the old 2 s, so the report proves the new value is in use.
    Ticks(2);
    EXPECT_EQ(Calls(), "number:1 number:0 number:1 ");

    Run("BrixFramework.WatcherSystem.SetInputStateChanged(nil)");
    Engine::Input::InjectKey(Engine::KeyCode::Space, true);
    Ticks(1);
    EXPECT_FALSE(WatcherSystem::IsInNoInputState()) << "the state changes without a callback";
    EXPECT_EQ(Calls(), "number:1 number:0 number:1 ");
}

TEST_F(WatcherSystemTest, HudSortRunsEveryPeriodFromTheFirstFramePastZero) {
    Ticks(3);
    EXPECT_EQ(WatcherSystem::HubSortNextTime(), 0) << "off with the initial period";
    Run("BrixFramework.WatcherSystem.HubSortInternal = 1");
    const float start = Engine::Time::TimeSinceLevelLoad();
    // The first tick is at start + 0.25 and sets the next time one period later, at start + 1.25.
    Ticks(1);
    EXPECT_FLOAT_EQ(WatcherSystem::HubSortNextTime(), start + 1.25f);
    Ticks(4);
    EXPECT_FLOAT_EQ(WatcherSystem::HubSortNextTime(), start + 1.25f) << "not before the period passed";
    // The four ticks before this one end exactly at start + 1.25, which is not past it. This tick,
    // at start + 1.5, triggers and sets start + 2.5.
    Ticks(1);
    EXPECT_FLOAT_EQ(WatcherSystem::HubSortNextTime(), start + 2.5f);
    Run("BrixFramework.WatcherSystem.HubSortInternal = 0");
    // Ten ticks reach start + 4, well past the stored time, so an unchanged value means a period
    // of 0 stops the timer.
    Ticks(10);
    EXPECT_FLOAT_EQ(WatcherSystem::HubSortNextTime(), start + 2.5f) << "stopped at once";
}

} // namespace
