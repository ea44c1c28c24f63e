#include "RayQueriesFixture.h"
#include "camera/FreeForm.h"
#include "camera/TargetControllerNode.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "support/BoundLuaState.h"
#include "support/NavSceneFixture.h"
#include "touch/TouchDelegate.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using BrixFramework::TouchDelegate;
using Engine::Ray;
using Engine::Vector3;

using RayQueriesTest = RayQueriesFixture;

TEST_F(RayQueriesTest, TheMarchClipsToTheBandAndRefusesLongCounts) {
    TouchDelegate::SetNavMeshBound(0, 100);
    struct Case {
        Ray ray;
        float distance;
        Vector3 from, to;
    };
    const Case cases[] = {
        {{{0, 100, 0}, {0, -1, 0}}, 100, {0, 100, 0}, {0, 0, 0}},
        // From above the band, ending above the bottom: top height down to bottom height.
        {{{0, 150, 0}, {0, -1, 0}}, 50, {0, 100, 0}, {0, 0, 0}},
        {{{0, -20, 0}, {0, 1, 0}}, 200, {0, 0, 0}, {0, 100, 0}},
        {{{0, 5, 0}, {1, 0, 0}}, 30, {0, 5, 0}, {30, 5, 0}}, // level: unclipped
    };
    for (const Case& c : cases) {
        Vector3 from, to;
        TouchDelegate::getSampleEndPoint(c.ray, c.distance, from, to);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
    struct Steps {
        float radius;
        int samples;
    };
    // Length 100: radius 1 gives 51 steps (52 samples); radius 0.005 gives 10001 steps, refused, as are a
    // radius of 0 and one that is not a number.
    for (const Steps s : {Steps{1, 52}, Steps{0.005f, 0}, Steps{0.25f, 202}, Steps{0, 0}, Steps{-1, 0},
                          Steps{std::nanf(""), 0}}) {
        TouchDelegate::SampleCount() = 0;
        Vector3 hit{1, 1, 1};
        EXPECT_FALSE(TouchDelegate::NavMeshSingleRaycast({{0, 100, 0}, {0, -1, 0}}, 100, s.radius, hit, -1));
        EXPECT_EQ(TouchDelegate::SampleCount(), s.samples) << s.radius;
        EXPECT_EQ(hit, Vector3::Zero());
    }
    TouchDelegate::revokeNavMeshBound();
    EXPECT_FALSE(TouchDelegate::Instance()->NavMeshBoundAvailable());
}

TEST_F(RayQueriesTest, TheConeSearchStopsAtTheFirstMissingRing) {
    Vector3 hit;
    // No mesh: tolerance 0 marches one ray; otherwise ring 0 and the eight rays of ring 1, then it stops.
    EXPECT_FALSE(TouchDelegate::NavMeshRaycast({{0, 10, 0}, {0, -1, 0}}, 20, 1, hit, -1, 0));
    EXPECT_EQ(TouchDelegate::MarchCount(), 1);
    TouchDelegate::MarchCount() = 0;
    EXPECT_FALSE(TouchDelegate::NavMeshRaycast({{0, 10, 0}, {0, -1, 0}}, 20, 1, hit, -1, 10));
    EXPECT_EQ(TouchDelegate::MarchCount(), 9);
    // On the mesh ring 0 hits at once.
    LoadFlat();
    TouchDelegate::MarchCount() = 0;
    EXPECT_TRUE(TouchDelegate::NavMeshRaycast({{1, 10, 2}, {0, -1, 0}}, 20, 0.5f, hit, -1, 10));
    EXPECT_EQ(TouchDelegate::MarchCount(), 1);
    EXPECT_NEAR(hit.x, 1, 0.3f);
    EXPECT_NEAR(hit.y, 0, 0.3f);
    EXPECT_NEAR(hit.z, 2, 0.3f);
    // Off the mesh, tilted rings find it again, and never more than 24 rays are marched.
    TouchDelegate::MarchCount() = 0;
    EXPECT_TRUE(TouchDelegate::NavMeshRaycast({{8, 10, 0}, {0, -1, 0}}, 20, 0.5f, hit, -1, 30));
    EXPECT_GT(TouchDelegate::MarchCount(), 1);
    EXPECT_LE(TouchDelegate::MarchCount(), 24);
    EXPECT_LE(hit.x, 5.3f);

    // The perpendicular axis: along +X and -X against Z, otherwise against X.
    EXPECT_EQ(TouchDelegate::GetNormal({1, 0, 0}), (Vector3{0, -1, 0}));
    EXPECT_EQ(TouchDelegate::GetNormal({-2, 0, 0}), (Vector3{0, 1, 0}));
    EXPECT_EQ(TouchDelegate::GetNormal({0, 3, 0}), (Vector3{0, 0, -1}));
}

TEST_F(RayQueriesTest, RingsGoOnWhileTheyHitAndKeepTheLastHit) {
    // From 4.5 beyond the mesh's edge, straight down onto the band at height 0: rings tilted 40 and 30
    // degrees reach the mesh (8.4 and 5.8 across), the one tilted 20 (3.6 across) does not.
    LoadFlat();
    TouchDelegate::SetNavMeshBound(0, 0);
    Vector3 hit;
    EXPECT_TRUE(TouchDelegate::NavMeshRaycast({{9.5f, 10, 0}, {0, -1, 0}}, 20, 0.5f, hit, -1, 40));
    EXPECT_NEAR(hit.x, 9.5f - 10 * std::tan(30 * 0.017453292f), 0.3f); // ring 2's hit, not ring 1's
    EXPECT_NEAR(hit.z, 0, 0.3f);
    // Ring 0, ring 1 and ring 2 each up to their hitting ray, then all five rays of ring 3.
    EXPECT_GE(TouchDelegate::MarchCount(), 1 + 1 + 1 + 5);
    EXPECT_LE(TouchDelegate::MarchCount(), 1 + 8 + 6 + 5);
}

TEST_F(RayQueriesTest, ScriptsGetOutParametersAsExtraResults) {
    EXPECT_EQ(lua->Lua(R"(
        local T = BrixFramework.TouchDelegate
        local ok, low, high = T.UpdateNavMeshBound(nil, nil)
        return tostring(ok) .. ',' .. low .. ',' .. high)"),
              "false,0,0");
    LoadFlat();
    EXPECT_EQ(lua->Lua(R"(
        local T = BrixFramework.TouchDelegate
        local ok, low, high = T.UpdateNavMeshBound(nil, nil)
        local x, y, z = T.GetHitPosByNavmeshRay(2, -1, 10, 0.5, -1, nil, nil, nil)
        local down, dx, dy, dz = T.GetDownwardHitOnNav(1, 30, 1, 10, 0.5, -1, 0)
        local near, nx, ny, nz = T.GetDownwardHitOnNav(1, 0.2, 1, 10, 0.5, -1, 0)
        local miss, mx, my, mz = T.GetDownwardHitOnNav(40, 30, 40, 10, 0.5, -1, 0)
        local r = function(v) return string.format('%.0f', v) end
        return table.concat({tostring(ok), tostring(math.abs(low) < 0.3 and math.abs(high) < 0.3), r(x), r(y), r(z), tostring(down), r(dx), r(dy),
            r(dz), tostring(near), r(ny), tostring(miss), r(mx), r(my), r(mz)}, ','))"),
              "true,true,2,0,-1,true,1,0,1,true,0,false,40,30,40");
    TouchDelegate::Reset();
    EXPECT_NE(lua->Error("BrixFramework.TouchDelegate.SetNavMeshBound(0, 1)").find("GetInstance"),
              std::string::npos);
}

} // namespace
