/*
 * Checks how the shake monitor decides that a change in acceleration counts as a shake, and how
 * its callback is replaced, released or kept. The tests feed one reading per frame through the
 * input system; the monitor compares it with the previous one and calls back when the measure
 * chosen by type passes the threshold. The monitor is reached through static calls, so its state
 * carries over from one start to the next and the order of readings matters.
 */
#include "camera/ShakeMonitor.h"

#include "engine/input/Input.h"
#include "foundation/GameRoot.h"
#include "support/BoundLuaState.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using BrixFramework::ShakeMonitor;
using Engine::Input;
using Engine::Vector3;

// The monitor on a game root; each frame reads the injected acceleration.
class ShakeMonitorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Quern::GameRoot::Set(&Engine::GameObject::Create("Game").GetTransform());
    }
    void TearDown() override {
        // The root is a plain pointer to this test's object, so it is cleared while the fixture
        // still stands.
        Quern::GameRoot::Set(nullptr);
        EngineFixture::TearDown();
    }
    // One injection and one frame make exactly one comparison in the monitor.
    static void Read(Vector3 a) {
        Input::InjectAcceleration(a);
        Frames(1);
    }
    std::vector<std::string> log;
};

TEST_F(ShakeMonitorTest, MeasuresFireStrictlyOverTheThreshold) {
    struct Case {
        int type;
        Vector3 change;
        bool fires;
    };
    // With threshold 2, type 0 compares the squared length: 1.5 gives 2.25 and fires, 1.4 gives
    // 1.96 and doesn't. Types 1, 2 and 3 take the size of x, y or z alone, whatever the sign, so
    // {3, 3, 0} is no change for type 3. Type 7 measures nothing and stays silent.
    const Case cases[] = {
        {0, {1.5f, 0, 0}, true}, {0, {1.4f, 0, 0}, false}, {0, {1, 1, 0}, false}, // 2: equal, no
        {1, {2.5f, 0, 0}, true}, {1, {-2.5f, 0, 0}, true}, {2, {0, -3, 0}, true},
        {3, {0, 0, 3}, true},    {3, {3, 3, 0}, false},    {7, {9, 9, 9}, false},
    };
    for (const Case& c : cases) {
        // Sets the baseline for the case. The preceding case also ended on zero, so a monitor
        // still waiting from it sees no change here.
        Read({0, 0, 0});
        int calls = 0;
        ShakeMonitor::StartShakeMonitor([&] { ++calls; }, 2, c.type, true);
        Read(c.change);
        Read({0, 0, 0}); // back again: fired once at most
        EXPECT_EQ(calls, c.fires ? 1 : 0) << c.type;
    }
}

TEST_F(ShakeMonitorTest, RestartsReplaceAndStopsFromInsideTheCallback) {
    Read({5, 0, 0}); // a stale reading before enabling
    ShakeMonitor::StartShakeMonitor([&] { log.push_back("old"); });
    ShakeMonitor::StartShakeMonitor([&] { log.push_back("new"); });
    Read({5, 0, 0}); // compared with the reading taken on enabling: no change
    EXPECT_TRUE(log.empty());
    Read({0, 0, 0});
    Read({5, 0, 0}); // only once
    EXPECT_EQ(log, (std::vector<std::string>{"new"}));
    EXPECT_TRUE(ShakeMonitor::Instance()->IsEnabled());

    // Stopping from inside the call: released afterwards with trigger-once, kept otherwise.
    log.clear();
    ShakeMonitor::StartShakeMonitor(
        [&] {
            log.push_back("stop");
            ShakeMonitor::StopShakeMonitor();
        },
        2, 0, false);
    Read({0, 0, 0});
    EXPECT_FALSE(ShakeMonitor::Instance()->IsEnabled());
    EXPECT_TRUE(ShakeMonitor::Instance()->HasCallback());
    // Replaced before a frame runs, so "chained" must not appear in the log.
    ShakeMonitor::StartShakeMonitor([&] { log.push_back("chained"); }, 2, 0, true);
    ShakeMonitor::StartShakeMonitor(
        [&] {
            log.push_back("restart");
            ShakeMonitor::StartShakeMonitor([&] { log.push_back("next"); });
        },
        2, 0, true);
    // Fires "restart", whose trigger-once release comes after the call and must not drop the
    // callback set within it.
    Read({5, 0, 0});
    // A callback started from inside the call is kept.
    EXPECT_TRUE(ShakeMonitor::Instance()->HasCallback());
    Read({0, 0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"stop", "restart", "next"}));
    ShakeMonitor::StopShakeMonitor();
    EXPECT_FALSE(ShakeMonitor::Instance()->HasCallback());
}

TEST_F(ShakeMonitorTest, ScriptsStartAndStopIt) {
    BoundLuaState lua;
    lua.Lua(R"(shakes = 0
        BrixFramework.ShakeMonitor.StartShakeMonitor(function() shakes = shakes + 1 end, 0.5, 2, false))");
    // Type 2 watches y: up by 1 and back by 1 both pass 0.5, and without trigger-once both count,
    // giving 2.
    Read({0, 1, 0});
    Read({0, 0, 0});
    EXPECT_EQ(lua.Lua(R"(local m = BrixFramework.SingletonManagerBehaviour_BrixFramework_ShakeMonitor.Instance
        BrixFramework.ShakeMonitor.StopShakeMonitor()
        return shakes .. ',' .. m.ThresholdType .. ',' .. tostring(m.TriggerOnlyOnce) .. ',' .. tostring(m.enabled))"),
              "2,2,false,false");
}

} // namespace
