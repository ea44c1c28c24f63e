/*
 * Checks the navigation mesh from packed scene to walking agent. The fixture's Load brings in a
 * scene with its mesh, after which the static NavMesh queries (nearest point, path, ray,
 * triangulation) and NavMeshAgent work on it. Other tests take the encoded mesh out of a bundle,
 * damage it and offer it to AddNavMeshData, which must refuse it with an error. The last tests
 * write scene text of their own and run the packer as a child process. Positions are compared with
 * tolerances because the mesh only approximates the geometry.
 */
#include "engine/nav/NavMesh.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavFieldRegistration.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/PhysicsFieldRegistration.h"
#include "support/ChildProcess.h"
#include "support/NavSceneFixture.h"

#include <DetourNavMesh.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;
using Engine::NavMesh;
using Engine::NavMeshPath;
using Engine::NavMeshPathStatus;
using Engine::Vector3;

// Ordering comparisons with NaN are false, so a check that only rejects values above a limit would
// let it through; the queries below must refuse it explicitly.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Runs the packer as a child process on a source folder and returns its result: 0 on success,
// anything else when it refuses the input.
int Pack(const fs::path& source, const fs::path& out) {
    return RunProcess(fs::path(SALTMARCH_BINARY_DIR) / "tools" / "saltmarch-pack",
                      {source.string(), out.string()});
}

// Sums the distances between neighbouring corners. Starting at 1 makes a list of no or one corner
// give 0.
float Length(const std::vector<Vector3>& corners) {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
        total += Vector3::Distance(corners[i - 1], corners[i]);
    }
    return total;
}

class NavMeshTest : public NavSceneFixture {};

TEST_F(NavMeshTest, MeshesLoadAndUnloadWithTheirScene) {
    Load("flat");
    Engine::GameObject* holder = Engine::GameObject::Find("NavMesh");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->GetComponent<Engine::NavMeshSurface>()->IsLoaded());
    // The unload is asynchronous, so a frame has to run before the mesh is gone and the queries
    // come back empty.
    Engine::SceneLoader::UnloadSceneAsync("flat");
    Frames(1);
    EXPECT_EQ(NavMesh::DataCount(), 0);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5, NavMesh::kAllAreas));
    EXPECT_TRUE(NavMesh::CalculateTriangulation().vertices.empty());
}

TEST_F(NavMeshTest, SamplingFindsTheNearestPointWithinDistanceAndMask) {
    Load("hole");
    // The point is 1 above the ground and the reach is 2, so it is found at a distance of about 1.
    // From height 5 the same reach fails. The ground is area 3, so the returned mask is bit 3, and
    // a query with mask 1, which admits area 0 alone, finds nothing.
    auto hit = NavMesh::SamplePosition({4, 1, 4}, 2, NavMesh::kAllAreas);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.x, 4, 0.01f);
    EXPECT_NEAR(hit->position.y, 0, 0.2f);
    EXPECT_NEAR(hit->position.z, 4, 0.01f);
    EXPECT_NEAR(hit->distance, 1, 0.2f);
    EXPECT_EQ(hit->mask, 1 << 3);
    EXPECT_TRUE(NavMesh::SamplePosition({4, 1, 4}, 2, 1 << 3));
    EXPECT_FALSE(NavMesh::SamplePosition({4, 1, 4}, 2, 1));
    EXPECT_FALSE(NavMesh::SamplePosition({4, 5, 4}, 2, NavMesh::kAllAreas));
    // The hole: the nearest point is on its edge, beyond the agent radius.
    auto edge = NavMesh::SamplePosition({0, 0, 0}, 3, NavMesh::kAllAreas);
    // The larger of |x| and |z| is half the width of the centred square on which the point lies,
    // so the check works for whichever side of the hole was chosen.
    ASSERT_TRUE(edge);
    // Within a cell of the eroded edge.
    EXPECT_NEAR(std::max(std::fabs(edge->position.x), std::fabs(edge->position.z)), 2.5f, 0.25f);
    EXPECT_FALSE(NavMesh::SamplePosition({kNaN, 0, 0}, 3, NavMesh::kAllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, kNaN, NavMesh::kAllAreas));

    // Three indices make one triangle and there is one area per triangle, hence the factor of 3.
    const auto tri = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(tri.indices.empty());
    EXPECT_EQ(tri.indices.size(), 3 * tri.areas.size());
    for (int area : tri.areas) {
        EXPECT_EQ(area, 3);
    }
    for (Vector3 v : tri.vertices) {
        EXPECT_NEAR(v.y, 0, 0.2f);
    }
}

// A partial path counts as found: it leads to the reachable point nearest the goal, as on the
// islands, where a walk towards x = 5 ends at x = -3.5. With no path the function returns false,
// sets PathInvalid and leaves no corners; that happens when either end is away from the mesh or is
// NaN.
TEST_F(NavMeshTest, PathsAreCompletePartialOrInvalid) {
    struct Case {
        const char* scene;
        Vector3 from, to;
        bool found;
        NavMeshPathStatus status;
        size_t corners; // 0: at least three
        Vector3 end;
    };
    const Case cases[] = {
        {"flat", {-3, 0, -3}, {3, 0, 3}, true, NavMeshPathStatus::PathComplete, 2, {3, 0, 3}},
        {"hole", {-4, 0, 0}, {4, 0, 0}, true, NavMeshPathStatus::PathComplete, 0, {4, 0, 0}},
        {"islands", {-5, 0, 0}, {5, 0, 0}, true, NavMeshPathStatus::PathPartial, 2, {-3.5f, 0, 0}},
        {"corridor", {1, 0, 1}, {9, 0, 9}, true, NavMeshPathStatus::PathComplete, 0, {9, 0, 9}},
        // The step up is within the agent's climb, the ledge above it is not.
        {"stair", {1, 0, 2}, {7, 0.3f, 2}, true, NavMeshPathStatus::PathComplete, 2, {7, 0.3f, 2}},
        {"stair", {1, 0, 2}, {10, 1.3f, 2}, true, NavMeshPathStatus::PathPartial, 2, {7.5f, 0.3f, 2}},
        {"flat", {-3, 0, -3}, {30, 0, 30}, false, NavMeshPathStatus::PathInvalid, 0, {}},
        {"flat", {30, 0, 30}, {0, 0, 0}, false, NavMeshPathStatus::PathInvalid, 0, {}},
        {"flat", {kNaN, 0, 0}, {0, 0, 0}, false, NavMeshPathStatus::PathInvalid, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " to " + std::to_string(c.to.x));
        Load(c.scene);
        NavMeshPath path;
        path.corners.push_back({9, 9, 9}); // replaced by the query
        EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, NavMesh::kAllAreas, path), c.found);
        EXPECT_EQ(path.status, c.status);
        if (!c.found) {
            EXPECT_TRUE(path.corners.empty());
            continue;
        }
        if (c.corners != 0) {
            EXPECT_EQ(path.corners.size(), c.corners);
        } else {
            EXPECT_GE(path.corners.size(), 3u);
        }
        // Stops the case here on an empty list, since front and back on an empty vector are
        // undefined.
        ASSERT_FALSE(path.corners.empty());
        EXPECT_NEAR(path.corners.front().x, c.from.x, 0.01f);
        EXPECT_NEAR(path.corners.front().z, c.from.z, 0.01f);
        EXPECT_NEAR(path.corners.back().x, c.end.x, 0.2f);
        EXPECT_NEAR(path.corners.back().y, c.end.y, 0.2f);
        EXPECT_NEAR(path.corners.back().z, c.end.z, 0.2f);
    }
}

TEST_F(NavMeshTest, CornersTurnAroundTheInsideOfTheBendAndTheHole) {
    Load("corridor");
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {9, 0, 9}, NavMesh::kAllAreas, path));
    // The bend's inner corner, eroded by the agent radius, may be cut by two corners.
    ASSERT_GE(path.corners.size(), 3u);
    ASSERT_LE(path.corners.size(), 4u);
    // Looks at the inner corners only, skipping start and goal. Writing i + 1 < size avoids size()
    // - 1, which would wrap around on an empty list. The corner's own height goes into the
    // reference point, so only the distance on the ground counts.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
        EXPECT_LT(Vector3::Distance(path.corners[i], {8.5f, path.corners[i].y, 1.5f}), 0.75f);
    }

    Load("hole");
    // The path object still holds the corridor's corners; the query replaces them, so one object
    // can serve several queries.
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 0}, NavMesh::kAllAreas, path));
    // Around a corner of the hole: longer than the straight line, never through the hole.
    EXPECT_GT(Length(path.corners), 8.5f);
    // A corner is inside the hole only when both coordinates are below the limit; one alone is
    // normal for a point beside it. The 2.4 leaves a small margin under the edge at about 2.5.
    for (Vector3 c : path.corners) {
        EXPECT_FALSE(std::fabs(c.x) < 2.4f && std::fabs(c.z) < 2.4f) << c.x << " " << c.z;
    }
}

TEST_F(NavMeshTest, RaysStopAtTheMeshEdge) {
    Load("flat");
    // The result has two levels: no value means that the ray could not be cast, as with a start
    // off the mesh or a NaN, while a value with hit false means that the way was free and position
    // is the end point. Test for a value before reading hit. The normal at the right-hand edge has
    // x = -1, facing back along the ray.
    auto blocked = NavMesh::Raycast({0, 0, 0}, {10, 0, 0}, NavMesh::kAllAreas);
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->hit);
    EXPECT_NEAR(blocked->position.x, 4.5f, 0.25f);
    EXPECT_NEAR(blocked->distance, 4.5f, 0.25f);
    EXPECT_NEAR(blocked->normal.x, -1, 1e-3f);
    auto clear = NavMesh::Raycast({0, 0, 0}, {2, 0, 1}, NavMesh::kAllAreas);
    ASSERT_TRUE(clear);
    EXPECT_FALSE(clear->hit);
    EXPECT_NEAR(clear->position.x, 2, 1e-3f);
    EXPECT_NEAR(clear->position.z, 1, 1e-3f);
    EXPECT_FALSE(NavMesh::Raycast({20, 0, 0}, {0, 0, 0}, NavMesh::kAllAreas));
    EXPECT_FALSE(NavMesh::Raycast({0, 0, 0}, {kNaN, 0, 0}, NavMesh::kAllAreas));
}

TEST_F(NavMeshTest, AgentsWalkToTheirDestinationAndStopWithinTheStoppingDistance) {
    Load("corridor");
    // Sends a new walker through the corridor, appends its position after each of 300 frames and
    // returns its agent. The pointer stays usable after the lambda ends because the component
    // belongs to the game object, which this test does not destroy.
    auto walk = [](float speed, std::vector<Vector3>& trail) {
        Engine::GameObject& go = Engine::GameObject::Create("walker");
        // The position is set before the component is added, since adding it places the agent on
        // the mesh: the walker is created at height 0.5 and is then found near 0.
        go.GetTransform().SetPosition({1, 0.5f, 1});
        auto& agent = go.AddComponent<Engine::NavMeshAgent>();
        agent.speed = speed;
        agent.stoppingDistance = 0.5f;
        EXPECT_TRUE(agent.IsOnNavMesh());
        EXPECT_NEAR(go.GetTransform().Position().y, 0, 0.2f);
        // The path is ready as soon as SetDestination returns, so no frame has to run before
        // HasPath is true, and nothing is pending.
        EXPECT_TRUE(agent.SetDestination({9, 0, 9}));
        EXPECT_TRUE(agent.HasPath());
        EXPECT_FALSE(agent.PathPending());
        EXPECT_EQ(agent.Destination(), (Vector3{9, 0, 9}));
        for (int i = 0; i < 300; ++i) {
            EngineFixture::Frames(1);
            trail.push_back(go.GetTransform().Position());
        }
        return &agent;
    };
    std::vector<Vector3> first, second;
    Engine::NavMeshAgent* agent = walk(3.5f, first);
    // The agent halts when the distance left equals the stopping distance, so it stands 0.5 short
    // of the goal with no velocity, not on the goal itself.
    EXPECT_NEAR(agent->RemainingDistance(), 0.5f, 1e-3f);
    EXPECT_EQ(agent->Velocity(), Vector3{});
    EXPECT_NEAR(Vector3::Distance(first.back(), {9, first.back().y, 9}), 0.5f, 0.05f);
    // Turned towards its last leg.
    const auto& corners = agent->Path().corners;
    // The last leg runs from the last corner but one to the last, so the path must have at least
    // two corners.
    const Vector3 leg = corners.back() - corners[corners.size() - 2];
    // The arguments are x then z because yaw is measured from the z axis towards x: a leg along z
    // gives 0 degrees, one along x gives 90.
    EXPECT_NEAR(agent->GetTransform().EulerAngles().y, std::atan2(leg.x, leg.z) * 180 / 3.14159265f, 0.5f);
    // The same frames give the same walk.
    walk(3.5f, second);
    // Compares the whole trail of 300 positions. The first walker still stands near the goal
    // during the second walk and must not alter it.
    EXPECT_EQ(first, second);

    // Speed 0: it stays where it is, without velocity.
    std::vector<Vector3> still;
    // The path is accepted even at speed 0 and stays in place, so the distance left remains that
    // of nearly the whole corridor.
    agent = walk(0, still);
    EXPECT_EQ(still.front(), still.back());
    EXPECT_EQ(agent->Velocity(), Vector3{});
    EXPECT_GT(agent->RemainingDistance(), 10);
}

TEST_F(NavMeshTest, AgentsOffTheMeshRefuseToMoveAndWarpsOffTheMeshFail) {
    Load("islands");
    Engine::GameObject& go = Engine::GameObject::Create("walker");
    // The origin lies in the gap between the islands, so the agent starts without a place on the
    // mesh and refuses destinations until a warp puts it on one.
    go.GetTransform().SetPosition({0, 0, 0});
    auto& agent = go.AddComponent<Engine::NavMeshAgent>();
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({-5, 0, 0}));

    EXPECT_TRUE(agent.Warp({-5, 0.5f, 0}));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(go.GetTransform().Position().x, -5, 1e-3f);
    // A point in the gap, one 10 above the ground and a NaN. A failed warp must leave both the
    // position and the place on the mesh as they were.
    for (Vector3 bad : {Vector3{0, 0, 0}, Vector3{-5, 10, 0}, Vector3{kNaN, 0, 0}}) {
        EXPECT_FALSE(agent.Warp(bad));
        EXPECT_NEAR(go.GetTransform().Position().x, -5, 1e-3f);
        EXPECT_TRUE(agent.IsOnNavMesh());
    }
    EXPECT_FALSE(agent.SetDestination({kNaN, 0, 0}));
    // A partial path is taken: the agent walks to the near island's edge.
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    EXPECT_EQ(agent.Path().status, NavMeshPathStatus::PathPartial);
    // Stopping holds the agent without dropping its path: it does not move for 30 frames, and once
    // released it goes on without a new SetDestination.
    agent.SetIsStopped(true);
    Frames(30);
    EXPECT_NEAR(go.GetTransform().Position().x, -5, 1e-3f);
    agent.SetIsStopped(false);
    Frames(60);
    EXPECT_NEAR(go.GetTransform().Position().x, -3.5f, 0.15f);
}

TEST_F(NavMeshTest, DamagedOrForeignDataIsRefused) {
    const fs::path bundle = Bundle("flat");
    auto* b = Engine::AssetBundle::LoadFromFile(bundle.string());
    ASSERT_NE(b, nullptr);
    const std::vector<std::uint8_t> good = b->ReadEntry("nav/flat.scene.navmesh");
    // The copies below take the first 12 bytes, the first 40 and all but the last, so the entry
    // must be long enough for these ranges to be valid.
    ASSERT_GT(good.size(), 100u);
    std::string error;
    // Handle 0 stands for refusal, with the reason in error. The intact mesh stays loaded during
    // the bad attempts, so the count of 1 at the end shows that they neither added a mesh nor
    // removed this one.
    const int handle = NavMesh::AddNavMeshData(good, error);
    ASSERT_NE(handle, 0);

    // A changed byte inside the tile, with a matching checksum, still has to pass the tile's own checks.
    std::vector<std::uint8_t> tile = Engine::NavMeshData::Decode(good, error);
    ASSERT_FALSE(tile.empty());
    auto recount = tile;
    // Six fields of four bytes come before polyCount in Detour's header, which puts it at offset
    // 24.
    recount[24] = 0xff; // the tile header's polygon count
    auto wrongVersion = good;
    wrongVersion[4] = 9;
    // Two sorts of damage: empty, shortened, zeroed or altered bytes passed as they are, and a bad
    // tile wrapped again by Encode. The second sort has a valid wrapper, so only the checks on the
    // tile's content can refuse it.
    const std::vector<std::vector<std::uint8_t>> bad{
        {},
        {good.begin(), good.begin() + 12},
        {good.begin(), good.end() - 1},
        wrongVersion,
        Engine::NavMeshData::Encode(recount),
        Engine::NavMeshData::Encode({tile.begin(), tile.begin() + 40}),
        std::vector<std::uint8_t>(good.size(), 0),
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared on each round, so that a message left from the previous entry cannot stand in
        // for a missing one.
        error.clear();
        EXPECT_EQ(NavMesh::AddNavMeshData(bad[i], error), 0);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(NavMesh::DataCount(), 1);
    NavMesh::RemoveNavMeshData(handle);
}

// Crafted tiles whose checksum matches: each is refused naming the field, none reaches Detour.
TEST_F(NavMeshTest, CraftedTilesAreRefusedNamingTheField) {
    auto* b = Engine::AssetBundle::LoadFromFile(Bundle("hole").string());
    ASSERT_NE(b, nullptr);
    std::string error;
    const std::vector<std::uint8_t> tile =
        Engine::NavMeshData::Decode(b->ReadEntry("nav/hole.scene.navmesh"), error);
    ASSERT_FALSE(tile.empty());
    dtMeshHeader h;
    // Copies the bytes into a real header object instead of casting the pointer, which would
    // depend on the buffer's alignment and break the aliasing rules.
    std::memcpy(&h, tile.data(), sizeof h);
    ASSERT_GE(h.polyCount, 2);
    // Rounds up to a multiple of four, as Detour pads each section of a tile: 12 stays 12 and 13
    // becomes 16.
    const auto align = [](size_t n) { return (n + 3) & ~size_t{3}; };
    // Detour stores the header, then the vertices at three floats or 12 bytes each, then the
    // polygons, the links and the detail meshes. The offsets add up these padded sections, so a
    // change in that order would make the edits below hit other data.
    const size_t polysAt = align(sizeof h) + align(static_cast<size_t>(h.vertCount) * 12);
    const size_t detailAt = polysAt + align(static_cast<size_t>(h.polyCount) * sizeof(dtPoly)) +
                            align(static_cast<size_t>(h.maxLinkCount) * sizeof(dtLink));
    // Edits of the header, the first polygon and its detail mesh.
    using Edit = void (*)(dtMeshHeader&, dtPoly&, dtPolyDetail&);
    const std::pair<Edit, const char*> cases[] = {
        {[](dtMeshHeader&, dtPoly&, dtPolyDetail& d) { d.triBase = 0xffffffffu; }, "(triBase, triCount)"},
        {[](dtMeshHeader&, dtPoly&, dtPolyDetail& d) {
             // Base and count together wrap around in 32 bits: 0xffffffff + 2 is 1, which looks
             // like a valid end. A range check that simply adds the two would accept it.
             d.vertBase = 0xffffffffu;
             d.vertCount = 2;
         },
         "(vertBase, vertCount)"},
        {[](dtMeshHeader&, dtPoly&, dtPolyDetail& d) { d.triCount = 0; }, "no detail triangles (triCount)"},
        {[](dtMeshHeader& h, dtPoly&, dtPolyDetail&) { h.bmin[0] = std::nanf(""); }, "bounds"},
        {[](dtMeshHeader& h, dtPoly&, dtPolyDetail&) { h.bmax[2] = h.bmin[2]; }, "bounds"},
        {[](dtMeshHeader& h, dtPoly&, dtPolyDetail&) { h.bmax[0] = 1e20f; }, "bounds"},
        {[](dtMeshHeader& h, dtPoly&, dtPolyDetail&) { h.bmax[0] = h.bmin[0] + 1; }, "outside the tile"},
        {[](dtMeshHeader& h, dtPoly&, dtPolyDetail&) { h.x = 5; }, "bad x"},
        {[](dtMeshHeader& h, dtPoly&, dtPolyDetail&) { h.bvQuantFactor = INFINITY; }, "quantisation"},
        {[](dtMeshHeader&, dtPoly& p, dtPolyDetail&) { p.setArea(40); }, "bad area"},
        {[](dtMeshHeader&, dtPoly& p, dtPolyDetail&) { p.verts[0] = 0xfff0; }, "(verts)"},
        {[](dtMeshHeader& h, dtPoly& p, dtPolyDetail&) {
             p.neis[0] = static_cast<unsigned short>(h.polyCount);
         },
         "(neis)"},
    };
    for (const auto& [edit, field] : cases) {
        SCOPED_TRACE(field);
        // Each case edits a fresh copy of the intact tile, so the field named in the error can
        // only come from that case's own change.
        std::vector<std::uint8_t> bad = tile;
        dtMeshHeader header;
        dtPoly poly;
        dtPolyDetail detail;
        std::memcpy(&header, bad.data(), sizeof header);
        std::memcpy(&poly, bad.data() + polysAt, sizeof poly);
        std::memcpy(&detail, bad.data() + detailAt, sizeof detail);
        edit(header, poly, detail);
        // All three structures are written back whatever the edit touched; the unchanged ones put
        // back the bytes they had. Encode then wraps the result with a matching checksum, so the
        // refusal has to come from the field checks.
        std::memcpy(bad.data(), &header, sizeof header);
        std::memcpy(bad.data() + polysAt, &poly, sizeof poly);
        std::memcpy(bad.data() + detailAt, &detail, sizeof detail);
        error.clear();
        EXPECT_EQ(NavMesh::AddNavMeshData(Engine::NavMeshData::Encode(bad), error), 0);
        EXPECT_NE(error.find(field), std::string::npos) << error;
    }
    EXPECT_EQ(NavMesh::DataCount(), 0);
}

// A query's reach far beyond the tile visits only the cells that hold it.
TEST_F(NavMeshTest, QueriesOfAnyReachEnd) {
    Load("flat");
    // The mesh is about 1.4 million away and within the reach of ten million, so the point found
    // must lie on the small mesh, hence x below 6.
    auto hit = NavMesh::SamplePosition({1e6f, 0, 1e6f}, 1e7f, NavMesh::kAllAreas);
    ASSERT_TRUE(hit);
    EXPECT_LT(hit->position.x, 6);
    // Still accepted, because 1e14 squared is 1e28 and fits in a float. 1e20 squared would be
    // 1e40, beyond the float maximum of about 3.4e38.
    EXPECT_TRUE(NavMesh::SamplePosition({1e14f, 0, 0}, 2e14f, NavMesh::kAllAreas));
    // Farther points are refused: Detour's squared distances would overflow and find no edge.
    EXPECT_FALSE(NavMesh::SamplePosition({1e20f, 0, 0}, 2e20f, NavMesh::kAllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({3e38f, 0, 0}, 3e38f, NavMesh::kAllAreas));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1e37f, 0, 0}, NavMesh::kAllAreas, path));
    // Checks only that the query returns a result for a ray this long; whether it hits is tested
    // elsewhere.
    EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {1e12f, 0, 0}, NavMesh::kAllAreas));
    EXPECT_FALSE(NavMesh::Raycast({0, 0, 0}, {1e20f, 0, 0}, NavMesh::kAllAreas));
}

// Marked geometry at the end of a long chain is placed by every transform above it; the builder walks the
// chain in place (no subtree is copied per level).
TEST_F(NavMeshTest, DeepChainsArePlacedByTheirWholeChain) {
    // Each level lifts its child by 0.01, so 480 levels raise the ground by 4.8. The box is 1 high
    // and centred at -0.5, which puts its top at 0 within its parent and at 4.8 in the world.
    constexpr int kLevels = 480;
    std::string scene = R"({"roots": [)";
    // Each round opens an object and its children array and leaves both open; the loop after the
    // ground closes the same number, so the two must use the same level count.
    for (int i = 0; i < kLevels; ++i) {
        scene += R"({"name": "L", "position": [0, 0.01, 0], "children": [)";
    }
    scene += R"({"name": "Ground", "navArea": 0, "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]})";
    for (int i = 0; i < kLevels; ++i) {
        scene += "]}";
    }
    scene += "]}";
    const fs::path source = navRoot / "deep";
    // The folders come first because a file stream does not create them. The stream below is a
    // temporary, so it is flushed and closed at the end of its statement, before the packer reads
    // the file.
    fs::create_directories(source / "assets" / "nav");
    std::ofstream(source / "assets" / "nav" / "deep.scene") << scene;
    ASSERT_EQ(Pack(source, navRoot / "deep-out"), 0);
    ASSERT_NE(Engine::AssetBundle::LoadFromFile(
                  (navRoot / "deep-out" / "StreamingAssets" / "bundles" / "Linux" / "nav" / "deep.scene.q")
                      .string()),
              nullptr);
    Engine::SceneLoader::LoadSceneAsync("deep", Engine::LoadSceneMode::Single);
    // The asynchronous load needs this frame before the scene and its mesh are there.
    Engine::PlayerLoop::RunFrame();
    ASSERT_EQ(NavMesh::DataCount(), 1);
    // The reach of 1 around height 5 takes in the surface at 4.8 but not one at 0, where the
    // ground would lie if the transforms above it were left out.
    auto hit = NavMesh::SamplePosition({0, 5, 0}, 1, NavMesh::kAllAreas);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, kLevels * 0.01f, 0.2f);
}

TEST_F(NavMeshTest, ThePackerRefusesGeometryThatGivesNoMesh) {
    // One reason for refusal each: a triangle without area, indices past the only vertex, marked
    // geometry without a collider, an area number of 40, and a vertical triangle on which nothing
    // can stand.
    const std::pair<const char*, const char*> cases[] = {
        {"flat line",
         R"({"roots": [{"name": "Line", "navArea": 0, "components": [{"type": "MeshCollider", "fields":
            {"vertices": [[0, 0, 0], [1, 0, 0], [2, 0, 0]], "triangles": [0, 1, 2]}}]}]})"},
        {"bad index",
         R"({"roots": [{"name": "Bad", "navArea": 0, "components": [{"type": "MeshCollider", "fields":
            {"vertices": [[0, 0, 0]], "triangles": [0, 1, 2]}}]}]})"},
        {"no collider", R"({"roots": [{"name": "Bare", "navArea": 0}]})"},
        {"bad area",
         R"({"roots": [{"name": "Box", "navArea": 40, "components": [{"type": "BoxCollider"}]}]})"},
        {"wall only",
         R"({"roots": [{"name": "Wall", "navArea": 0, "components": [{"type": "MeshCollider", "fields":
            {"vertices": [[0, 0, 0], [0, 5, 0], [5, 0, 0]], "triangles": [0, 1, 2]}}]}]})"},
    };
    for (const auto& [name, scene] : cases) {
        SCOPED_TRACE(name);
        // Each case has its own source folder, so a bad scene from an earlier case is not packed
        // again. The output folder is shared, which works because a refused run must not leave one
        // behind.
        const fs::path source = navRoot / "bad" / name;
        fs::create_directories(source / "assets");
        std::ofstream(source / "assets" / "bad.scene") << scene;
        EXPECT_NE(Pack(source, navRoot / "bad-out"), 0);
        EXPECT_FALSE(fs::exists(navRoot / "bad-out"));
    }
}

} // namespace
