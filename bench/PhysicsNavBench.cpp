// 1,000 ray casts into 10,000 box colliders, and 1,000 path queries on a 200 x 200 m navigation mesh with
// obstacles, each through the engine and, in the same run, through Bullet's and Detour's own API on the
// same data. Goal: the engine within 1.3 times the direct calls.
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tools/pack/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <memory>
#include <random>
#include <vector>

namespace {

using Engine::Vector3;

// Prepares identical inputs for two pairs of benchmarks and times a full batch of queries per
// iteration. Boxes(), Rays(), StoredMesh() and Trips() each build their data once, on first use,
// from fixed seeds or fixed layouts, and hand out a const reference, so both sides of a pair work
// on the same values. Each benchmark builds its own world or mesh before its loop and reports hits
// or corners per run. Those counters should agree closely within a pair; if they drift apart, the
// two sides are no longer doing the same work and their times cannot be compared.
constexpr int kGrid = 100; // 100 x 100 colliders
constexpr int kQueries = 1000;

// Sizes are full edge lengths in metres, not half extents.
struct Box {
    Vector3 center;
    Vector3 size;
};

// Centres lie 2 m apart and no edge reaches 1.8 m, so neighbours keep a gap of at least 0.2 m and
// boxes do not overlap.
const std::vector<Box>& Boxes() {
    static const std::vector<Box> boxes = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> size(0.5f, 1.8f), height(-2, 2);
        std::vector<Box> out;
        for (int x = 0; x < kGrid; ++x) {
            for (int z = 0; z < kGrid; ++z) {
                // Braced lists evaluate left to right, so the draws have a fixed order: height
                // first, then the x, y and z sizes. Function arguments would not promise that.
                out.push_back(
                    {{x * 2.0f, height(random), z * 2.0f}, {size(random), size(random), size(random)}});
            }
        }
        return out;
    }();
    return boxes;
}

// Rays from above the field, slanted, so that most meet a box and some fall between.
const std::vector<Engine::Ray>& Rays() {
    static const std::vector<Engine::Ray> rays = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(0, 2.0f * kGrid), tilt(-0.3f, 0.3f);
        std::vector<Engine::Ray> out;
        for (int i = 0; i < kQueries; ++i) {
            // Dividing by the length makes the later distance of 100 mean metres. With both tilts
            // at 0.3 the length is about 1.09, so such a ray still drops some 92 m from y = 20,
            // far below the lowest box.
            Vector3 d{tilt(random), -1, tilt(random)};
            out.push_back({{across(random), 20, across(random)}, d / d.Magnitude()});
        }
        return out;
    }();
    return rays;
}

void EngineRaycast(benchmark::State& state) {
    Engine::MainThread::Bind();
    Engine::PlayerLoop::Reset();
    for (const Box& b : Boxes()) {
        Engine::GameObject& go = Engine::GameObject::Create("box");
        go.GetTransform().SetPosition(b.center);
        go.AddComponent<Engine::BoxCollider>().SetSize(b.size);
    }
    // Runs once after the last box is placed and before the loop, which keeps this step out of the
    // timed casts.
    Engine::Physics::SyncTransforms();
    int hits = 0;
    for (auto _ : state) {
        for (const Engine::Ray& ray : Rays()) {
            hits += Engine::Physics::Raycast(ray, 100).has_value() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    // hits adds up over all iterations, so the division gives the number of rays out of 1,000 that
    // hit.
    state.counters["hits/run"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    Engine::PlayerLoop::Reset();
}

void BulletRaycast(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const Box& b : Boxes()) {
        // Bullet takes half extents, hence the factor: a 1.8 m edge becomes 0.9.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shapes.back().get());
        // Set before addCollisionObject, which computes the broadphase bounds from the transform
        // the object has at that moment.
        objects.back()->getWorldTransform().setOrigin({b.center.x, b.center.y, b.center.z});
        world.addCollisionObject(objects.back().get());
    }
    world.updateAabbs();
    int hits = 0;
    for (auto _ : state) {
        for (const Engine::Ray& ray : Rays()) {
            const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
            const Vector3 end = ray.GetPoint(100);
            const btVector3 to(end.x, end.y, end.z);
            // A new callback for each ray, because it keeps the closest hit so far and a reused
            // one would carry the last ray's result over.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            hits += cb.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits/run"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    // shapes and objects are declared after world and so are destroyed before it. Taking the
    // objects out first keeps the world's destructor from reaching freed ones.
    for (auto& o : objects) {
        world.removeCollisionObject(o.get());
    }
}

// A 200 x 200 m floor with 2 x 2 m pillars every 8 m, built as the packer builds scenes.
const std::vector<std::uint8_t>& StoredMesh() {
    static const std::vector<std::uint8_t> stored = [] {
        nlohmann::json roots = nlohmann::json::array();
        auto box = [](Vector3 at, Vector3 size) {
            return nlohmann::json{
                {"name", "box"},
                {"navArea", 0},
                {"position", {at.x, at.y, at.z}},
                {"components",
                 {{{"type", "BoxCollider"}, {"fields", {{"size", {size.x, size.y, size.z}}}}}}}};
        };
        // Centre y of -0.5 with a height of 1 puts the walking surface at y = 0. The pillars below
        // stand on it from y = 0 to 3, 25 x 25 of them.
        roots.push_back(box({100, -0.5f, 100}, {200, 1, 200}));
        for (int x = 4; x < 200; x += 8) {
            for (int z = 4; z < 200; z += 8) {
                roots.push_back(box({static_cast<float>(x), 1.5f, static_cast<float>(z)}, {2, 3, 2}));
            }
        }
        nlohmann::json scene{{"roots", roots}, {"navMesh", {{"cellSize", 0.3}}}};
        return Tools::NavMeshBuilder::Build(scene, "bench.navmesh")->data;
    }();
    return stored;
}

const std::vector<std::pair<Vector3, Vector3>>& Trips() {
    static const std::vector<std::pair<Vector3, Vector3>> trips = [] {
        std::mt19937 random(13);
        std::uniform_real_distribution<float> across(1, 199);
        // Points between the pillars.
        auto point = [&] {
            Vector3 p{across(random), 0, across(random)};
            // Moves x to the next multiple of 8, midway between two pillar rows: 13 gives
            // floor(1.625) * 8 + 8 = 16, and the pillars beside it span 11 to 13 and 19 to 21. z
            // stays random.
            p.x = std::floor(p.x / 8) * 8 + 8;
            return p;
        };
        std::vector<std::pair<Vector3, Vector3>> out;
        for (int i = 0; i < kQueries; ++i) {
            out.push_back({point(), point()});
        }
        return out;
    }();
    return trips;
}

void EnginePath(benchmark::State& state) {
    std::string error;
    const int handle = Engine::NavMesh::AddNavMeshData(StoredMesh(), error);
    Engine::NavMeshPath path;
    size_t corners = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : Trips()) {
            Engine::NavMesh::CalculatePath(from, to, Engine::NavMesh::kAllAreas, path);
            // path is reused by the next query, so its corners are counted at once.
            corners += path.corners.size();
        }
    }
    state.counters["corners/run"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
    Engine::NavMesh::RemoveNavMeshData(handle);
}

void DetourPath(benchmark::State& state) {
    std::string error;
    std::vector<std::uint8_t> tile = Engine::NavMeshData::Decode(StoredMesh(), error);
    std::unique_ptr<dtNavMesh, decltype(&dtFreeNavMesh)> mesh(dtAllocNavMesh(), dtFreeNavMesh);
    std::unique_ptr<dtNavMeshQuery, decltype(&dtFreeNavMeshQuery)> query(dtAllocNavMeshQuery(),
                                                                         dtFreeNavMeshQuery);
    // With flags 0 Detour does not take over the buffer, so tile must outlive mesh. It does, being
    // declared first; query in turn is freed before the mesh it points to.
    mesh->init(tile.data(), static_cast<int>(tile.size()), 0);
    query->init(mesh.get(), 65535);
    dtQueryFilter filter;
    // Half extents: the nearest polygon is sought within 1 m sideways and 2 m up or down.
    const float extents[3] = {1, 2, 1};
    std::vector<dtPolyRef> polys(4096);
    std::vector<float> straight(3 * 1024);
    size_t corners = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : Trips()) {
            dtPolyRef start = 0, end = 0;
            float s[3], e[3];
            query->findNearestPoly(&from.x, extents, &filter, &start, s);
            query->findNearestPoly(&to.x, extents, &filter, &end, e);
            int count = 0;
            query->findPath(start, end, s, e, &filter, polys.data(), &count, 4096);
            // When the goal cannot be reached, findPath returns a path to the polygon nearest to
            // it. The end point is then pulled onto that last polygon, so the straight path ends
            // where the corridor does.
            if (count > 0 && polys[static_cast<size_t>(count - 1)] != end) {
                query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], e, e, nullptr);
            }
            int n = 0;
            query->findStraightPath(s, e, polys.data(), count, straight.data(), nullptr, nullptr, &n, 1024);
            corners += static_cast<size_t>(n);
        }
    }
    state.counters["corners/run"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}

} // namespace

// One iteration covers 1,000 queries, so a reported time of 500 us means 0.5 us per query.
BENCHMARK(EngineRaycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BulletRaycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(EnginePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(DetourPath)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
