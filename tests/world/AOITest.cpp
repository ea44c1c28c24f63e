/*
 * Drives the area-of-interest tracker through registrations, moves and removals, and compares the
 * enter and leave events it reports with exact, ordered lists. The fixture's callback turns each
 * event into a short text, and Tick runs one update and empties the log, so an expectation covers
 * only what was sent since the previous one. The radius tests place markers just inside, on and
 * just outside a limit. The last test lets frames drive the updates instead, to show the
 * throttling.
 */
#include "world/AOI.h"

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using BrixFramework::AOI;

class AOITest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        aoi = &Engine::GameObject::Create("Root").AddComponent<AOI>();
        // The text is sign, watcher, type, marker: "+10:0:20" says that watcher 10 gained marker
        // 20 of type 0.
        aoi->SetLuaCallback([this](bool entry, int watcher, int type, int marker) {
            events.push_back((entry ? "+" : "-") + std::to_string(watcher) + ":" + std::to_string(type) +
                             ":" + std::to_string(marker));
        });
    }
    std::vector<std::string> Tick() {
        aoi->OnUpdate();
        // Taking the list and leaving an empty one in a single step keeps events of one tick out
        // of the next comparison.
        return std::exchange(events, {});
    }
    using Events = std::vector<std::string>;

    AOI* aoi = nullptr;
    Events events;
};

TEST(AOIGrid, CellKeysWrapAt32Bits) {
    const int max = std::numeric_limits<int>::max();
    // The keys fit (x + 1000) * 1000000 + (z + 1000) % 1000000 in wrapping 32-bit arithmetic. For
    // (2, -3) that is 1002000000 + 997. For z at the maximum, z + 1000 wraps to -2147482649, whose
    // remainder is -482649, which gives 999517351.
    const struct {
        int x, z, key;
    } cases[] = {{0, 0, 1000001000},     {-1, -1, 999000999}, {2, -3, 1002000997},   {-1148, 0, -147999000},
                 {1148, 0, -2146966296}, {0, max, 999517351}, {-3148, 0, 2146968296}};
    for (const auto& c : cases) {
        EXPECT_EQ(AOI::GetGridIndex(c.x, c.z), c.key) << c.x << "," << c.z;
    }
}

TEST_F(AOITest, EntersStrictlyInsideTheEnterRadiusAndLeavesAtTheLeaveRadius) {
    aoi->AddAOIEntity(true, false, 1, 10, 0, 0);
    aoi->AddAOIEntity(false, false, 0, 20, 60, 0);
    EXPECT_EQ(Tick(), Events{"+10:1:10"}) << "a watcher is its own marker";
    // Entering needs a distance below 50, so 50 itself sends nothing and 49.9 does. Leaving
    // happens somewhere between 54.7 and 54.8. The gap prevents flicker: at 50.5 a marker that is
    // already out stays out, just as one that is in would stay in.
    const struct {
        float x;
        Events events;
    } steps[] = {{50, {}},    {49.9f, {"+10:0:20"}}, {54.7f, {}}, {54.8f, {"-10:0:20"}},
                 {50.5f, {}}, {0, {"+10:0:20"}}};
    for (const auto& s : steps) {
        aoi->OnUpdateEntityPos(20, s.x, 0);
        EXPECT_EQ(Tick(), s.events) << s.x;
    }
    aoi->OnUpdateEntityPos(99, 0, 0); // not registered: ignored
    EXPECT_EQ(aoi->InterestOf(10), (std::vector<int>{10, 20}));
}

TEST_F(AOITest, TypeAndDefaultRadiiSquareWhatTheyAreGiven) {
    aoi->SetTypeRadius(7, 10, 20);
    // The leave radius given is smaller than the enter radius, and the leave limit then equals the
    // enter limit of 30 squared. Marker 3 therefore enters at 29.9 and leaves at exactly 30.
    aoi->SetDefaultRadius(30, 20);
    aoi->AddAOIEntity(true, false, 1, 1, 0, 0);
    aoi->AddAOIEntity(false, false, 7, 2, 9.9f, 0);
    aoi->AddAOIEntity(false, false, 0, 3, 29.9f, 0);
    EXPECT_EQ(Tick(), (Events{"+1:1:1", "+1:7:2", "+1:0:3"}));
    // 19.9 is beyond type 7's enter radius of 10 but short of its leave radius of 20, so marker 2
    // is kept until it stands at exactly 20.
    aoi->OnUpdateEntityPos(2, 19.9f, 0);
    aoi->OnUpdateEntityPos(3, 0, 30);
    EXPECT_EQ(Tick(), Events{"-1:0:3"}) << "900 for both: 30 leaves";
    aoi->OnUpdateEntityPos(2, 0, -20);
    EXPECT_EQ(Tick(), Events{"-1:7:2"});
}

TEST_F(AOITest, StaticMarkersComeFromCandidatesUntilTheWatcherMovesThenFromNineCells) {
    aoi->AddAOIEntity(false, true, 5, 100, 30, 0);
    aoi->AddAOIEntity(true, false, 1, 1, 1, 1); // within 2 of the origin: barely moved
    EXPECT_EQ(Tick(), (Events{"+1:5:100", "+1:1:1"})) << "statics before dynamics";
    aoi->AddAOIEntity(false, true, 5, 101, -20, 10);
    aoi->AddAOIEntity(false, true, 5, 102, 130, 0);
    EXPECT_EQ(Tick(), Events{"+1:5:101"}) << "the new candidates, no grid scan";
    // From 110 the watcher is 80 away from marker 100 and about 130 from marker 101, both out of
    // range, while marker 102 is now only 20 away.
    aoi->OnUpdateEntityPos(1, 110, 0);
    // Leaves from the end of the list first, then the scan of cells x 1..3 finds 102.
    EXPECT_EQ(Tick(), (Events{"-1:5:101", "-1:5:100", "+1:5:102"}));
    aoi->SetDynamicEntityTransform(100, nullptr); // static: ignored
}

TEST_F(AOITest, RemovalSendsNoEventsAndWithdrawsTheMarkerFromItsFirstCell) {
    aoi->AddAOIEntity(true, false, 1, 1, 0, 0);
    aoi->AddAOIEntity(true, false, 2, 2, 10, 0);
    aoi->AddAOIEntity(false, true, 5, 100, 20, 0);
    // Both watchers gain each other, themselves and the static marker: 2 x 3 = 6 events.
    EXPECT_EQ(Tick().size(), 6u);
    aoi->RemoveAOIEntity(2);
    aoi->RemoveAOIEntity(2);
    EXPECT_EQ(Tick(), Events{}) << "no leave on removal";
    EXPECT_EQ(aoi->InterestOf(1), (std::vector<int>{100, 1, 2})) << "kept until a leave test drops it";
    aoi->AddAOIEntity(true, false, 3, 3, 5, 0);
    EXPECT_EQ(Tick(), (Events{"+1:3:3", "+3:5:100", "+3:1:1", "+3:3:3"}))
        << "a new watcher no longer sees the removed watcher 2";

    aoi->OnUpdateEntityPos(100, 500, 0); // its cell stays the one it was added in
    aoi->RemoveAOIEntity(100);
    // Watcher 4 stands where marker 100 was first added, which is where an entry left behind by
    // the removal would be looked up.
    aoi->AddAOIEntity(true, false, 4, 4, 20, 0);
    const Events added = Tick();
    for (const auto& e : added) {
        EXPECT_FALSE(e.starts_with("+4:") && e.ends_with(":100")) << e;
    }
    // Clearing is as silent as removal, although the watchers still held markers.
    aoi->ClearAll();
    EXPECT_EQ(Tick(), Events{});
}

TEST_F(AOITest, TicksFromTheFrameAreThrottledAndFollowTransforms) {
    Engine::GameObject& walker = Engine::GameObject::Create("Walker");
    walker.GetTransform().SetPosition({100, 0, 0});
    aoi->AddAOIEntity(true, false, 1, 1, 0, 0);
    aoi->AddAOIEntity(false, false, 0, 2, 0, 0);
    aoi->SetDynamicEntityTransform(2, &walker.GetTransform());
    // A frame is 1/30 s, so six frames make exactly 0.2 and the seventh is the first to pass the
    // interval.
    Frames(6); // game time 0.2: not strictly past the interval
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(std::exchange(events, {}), Events{"+1:1:1"}) << "the marker follows its transform at 100";
    walker.GetTransform().SetPosition({3, 0, 4});
    EXPECT_EQ(Tick(), Events{"+1:0:2"}) << "a script tick runs at once";
    walker.GetTransform().SetPosition({100, 0, 0});
    Frames(5); // the interval counts from the last frame tick, not from the script's
    EXPECT_EQ(std::exchange(events, {}), Events{});
    // Seven frames since the last frame tick make 0.233 s, so the walker's move back to 100 is
    // noticed now.
    Frames(2);
    EXPECT_EQ(std::exchange(events, {}), Events{"-1:0:2"});
    aoi->SetEnabled(false);
    walker.GetTransform().SetPosition({0, 0, 0});
    Frames(20);
    EXPECT_TRUE(events.empty()) << "disabled: no tick";
}

} // namespace
