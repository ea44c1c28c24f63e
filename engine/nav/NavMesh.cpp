/*
 * Keeps the loaded navigation meshes and answers position, path, ray and triangulation queries on
 * them through Detour. AddNavMeshData decodes a tile, builds a mesh and a query object around it
 * and files them under a handle, which RemoveNavMeshData takes to free them. The point queries
 * first snap a position to the nearest polygon of any loaded mesh, then go on within that mesh
 * alone, so paths and rays never cross from one mesh to another. The table of meshes and the query
 * objects are shared state without locking, so calls must not overlap.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace Engine {

namespace {

// A route longer than this is cut off by Detour and then counts as partial, because its last
// polygon is not the goal's.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 1024;
// The most search nodes that Detour's query accepts with its 16-bit node indices.
constexpr int kQueryNodes = 65535;
// Each loaded mesh is one tile at the grid's origin. Detour visits every grid cell a query box covers, so
// the grid's cells are made far wider than any tile, and query boxes are cut to what can reach the tile:
// a query then visits a few cells whatever its reach. Points beyond kMaxQuery are refused: Detour squares
// distances in floats, which must stay finite.
constexpr float kCellWidth = 1e30f;
constexpr float kMaxQuery = 1e15f;

// Members are destroyed in reverse order: the query before the mesh it points to, and the mesh
// before the buffer it works on. Keep the declarations in this order.
struct Loaded {
    std::vector<std::uint8_t> tile; // Detour works on this buffer in place
    std::unique_ptr<dtNavMesh, decltype(&dtFreeNavMesh)> mesh{nullptr, dtFreeNavMesh};
    std::unique_ptr<dtNavMeshQuery, decltype(&dtFreeNavMeshQuery)> query{nullptr, dtFreeNavMeshQuery};
};

std::map<int, std::unique_ptr<Loaded>>& All() {
    static std::map<int, std::unique_ptr<Loaded>> all;
    return all;
}

// Starts at 1 because AddNavMeshData returns 0 for failure. Handles of removed meshes are not
// given out again.
int nextHandle = 1;

// Detour admits a polygon whose flags share a bit with the include flags. Flags are 16 bits wide,
// so only the low half of the mask counts: 5 admits flags 1 and 4, and -1 becomes 0xffff.
dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

// Gives the area as a single bit, so area 3 yields 8; a reference the mesh does not know yields 0.
int AreaMaskOf(const dtNavMesh& mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) {
        return 0;
    }
    return 1 << poly->getArea();
}

// The nearest polygon of any loaded mesh to `p` within the half extents.
struct Nearest {
    // Null when nothing was found. The polygon reference below has meaning only within this mesh.
    Loaded* loaded = nullptr;
    dtPolyRef ref = 0;
    Vector3 point;
    float distance = 0;
};

// The half extents around `p` cut to the farthest side of the tile's bounds on each axis (the same
// polygons are in reach).
Vector3 Reach(const Loaded& loaded, Vector3 p, Vector3 halfExtents) {
    const dtNavMesh& mesh = *loaded.mesh;
    // Tile 0 is the only one, and its header is present because a mesh is stored only after
    // addTile succeeded.
    const dtMeshHeader& h = *mesh.getTile(0)->header;
    float out[3];
    for (int k = 0; k < 3; ++k) {
        // Reaches y and z by index from x, which relies on Vector3 holding three consecutive
        // floats.
        const float c = (&p.x)[k];
        // For bounds 0 to 10, a point at 4 and an extent of 1000, the reach is max(4, 6) = 6,
        // which still covers the whole tile.
        out[k] = std::min((&halfExtents.x)[k], std::max(std::fabs(c - h.bmin[k]), std::fabs(c - h.bmax[k])));
    }
    return {out[0], out[1], out[2]};
}

bool Queryable(Vector3 p) {
    return p.IsFinite() && std::fabs(p.x) <= kMaxQuery && std::fabs(p.y) <= kMaxQuery &&
           std::fabs(p.z) <= kMaxQuery;
}

Nearest FindNearest(Vector3 p, Vector3 halfExtents, const dtQueryFilter& filter) {
    Nearest best;
    if (!Queryable(p)) {
        return best;
    }
    for (auto& [handle, loaded] : All()) {
        dtPolyRef ref = 0;
        float point[3];
        const Vector3 reach = Reach(*loaded, p, halfExtents);
        // Detour reports success with a zero reference when no polygon lies in the box, so both
        // are tested.
        if (dtStatusFailed(loaded->query->findNearestPoly(&p.x, &reach.x, &filter, &ref, point)) ||
            ref == 0) {
            continue;
        }
        const Vector3 found{point[0], point[1], point[2]};
        const float d = Vector3::Distance(found, p);
        // The strict comparison keeps the mesh with the lower handle when two are equally near.
        if (best.loaded == nullptr || d < best.distance) {
            best = {loaded.get(), ref, found, d};
        }
    }
    return best;
}

} // namespace

int NavMesh::AddNavMeshData(std::span<const std::uint8_t> stored, std::string& error) {
    auto loaded = std::make_unique<Loaded>();
    loaded->tile = NavMeshData::Decode(stored, error);
    if (loaded->tile.empty()) {
        return 0;
    }
    loaded->mesh.reset(dtAllocNavMesh());
    loaded->query.reset(dtAllocNavMeshQuery());
    dtMeshHeader header;
    // Counts on Decode returning at least a whole header whenever its result is not empty.
    std::memcpy(&header, loaded->tile.data(), sizeof header);
    dtNavMeshParams params{};
    std::copy_n(header.bmin, 3, params.orig);
    params.tileWidth = kCellWidth;
    params.tileHeight = kCellWidth;
    params.maxTiles = 1;
    params.maxPolys = header.polyCount;
    // The order matters: the mesh needs its parameters before it takes a tile, and the query is
    // set up on the finished mesh. Tile flags of 0 leave the buffer's ownership with the vector.
    // On failure the local pointer frees whatever was built.
    if (!loaded->mesh || !loaded->query || dtStatusFailed(loaded->mesh->init(&params)) ||
        dtStatusFailed(loaded->mesh->addTile(loaded->tile.data(), static_cast<int>(loaded->tile.size()), 0, 0,
                                             nullptr)) ||
        dtStatusFailed(loaded->query->init(loaded->mesh.get(), kQueryNodes))) {
        error = "navigation mesh could not be loaded";
        return 0;
    }
    const int handle = nextHandle++;
    // Moves only the pointer; the Loaded object and its buffer stay where they are, so Detour's
    // pointers into them hold.
    All()[handle] = std::move(loaded);
    return handle;
}

void NavMesh::RemoveNavMeshData(int handle) {
    // An unknown handle, 0 included, is ignored.
    All().erase(handle);
}

int NavMesh::DataCount() {
    return static_cast<int>(All().size());
}

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 position, float maxDistance, int areaMask) {
    if (!position.IsFinite() || !std::isfinite(maxDistance) || maxDistance < 0) {
        return std::nullopt;
    }
    const Nearest n = FindNearest(position, {maxDistance, maxDistance, maxDistance}, FilterFor(areaMask));
    // The search covers a box, whose corners lie farther away than maxDistance. With a distance of
    // 1, a point offset by 0.9 in x and z is about 1.27 away and is refused.
    if (n.loaded == nullptr || n.distance > maxDistance) {
        return std::nullopt;
    }
    return NavMeshHit{n.point, {0, 1, 0}, n.distance, AreaMaskOf(*n.loaded->mesh, n.ref), true};
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    // Cleared before any check, so a failed call leaves no corners of an earlier path behind.
    path.ClearCorners();
    if (!source.IsFinite() || !target.IsFinite()) {
        return false;
    }
    const dtQueryFilter filter = FilterFor(areaMask);
    const Nearest start = FindNearest(source, kEndpointReach, filter);
    if (start.loaded == nullptr) {
        return false;
    }
    dtNavMeshQuery& q = *start.loaded->query;
    dtPolyRef endRef = 0;
    float end[3];
    // The target is looked up in the start's mesh only, even if another mesh lies closer to it.
    const Vector3 endReach = Reach(*start.loaded, target, kEndpointReach);
    if (!Queryable(target) ||
        dtStatusFailed(q.findNearestPoly(&target.x, &endReach.x, &filter, &endRef, end)) || endRef == 0) {
        return false;
    }
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    if (dtStatusFailed(q.findPath(start.ref, endRef, &start.point.x, end, &filter, polys.data(), &count,
                                  kMaxPathPolys)) ||
        count == 0) {
        return false;
    }
    // When the goal cannot be reached, findPath still succeeds with a route to the polygon it
    // found nearest to it. The end point is then moved onto that last polygon, as the corners must
    // end inside the route.
    const bool partial = polys[static_cast<size_t>(count - 1)] != endRef;
    if (partial &&
        dtStatusFailed(q.closestPointOnPoly(polys[static_cast<size_t>(count - 1)], end, end, nullptr))) {
        return false;
    }
    std::vector<float> straight(3 * kMaxCorners);
    int corners = 0;
    if (dtStatusFailed(q.findStraightPath(&start.point.x, end, polys.data(), count, straight.data(), nullptr,
                                          nullptr, &corners, kMaxCorners))) {
        return false;
    }
    // Three floats a corner: corner 2 is at 6, 7 and 8.
    for (int i = 0; i < corners; ++i) {
        path.corners.push_back({straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]});
    }
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

std::optional<NavMeshHit> NavMesh::Raycast(Vector3 source, Vector3 target, int areaMask) {
    if (!Queryable(source) || !Queryable(target)) {
        return std::nullopt;
    }
    const dtQueryFilter filter = FilterFor(areaMask);
    const Nearest start = FindNearest(source, kEndpointReach, filter);
    if (start.loaded == nullptr) {
        return std::nullopt;
    }
    dtNavMeshQuery& q = *start.loaded->query;
    float t = 0;
    float normal[3] = {0, 0, 0};
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    if (dtStatusFailed(q.raycast(start.ref, &start.point.x, &target.x, &filter, &t, normal, polys.data(),
                                 &count, kMaxPathPolys))) {
        return std::nullopt;
    }
    NavMeshHit hit;
    // Detour sets t to the largest float when the ray reaches the target unhindered, so it is
    // capped at 1. With t 0.25, a ray from x 0 to 8 stops at 2.
    hit.hit = t <= 1;
    const float along = hit.hit ? t : 1;
    hit.position = start.point + (target - start.point) * along;
    const dtPolyRef last = count > 0 ? polys[static_cast<size_t>(count - 1)] : start.ref;
    // The ray runs over the ground plane, so the interpolated height can be off the surface. It is
    // replaced by the last polygon's height, or kept if Detour finds none there.
    float height = hit.position.y;
    if (dtStatusSucceed(q.getPolyHeight(last, &hit.position.x, &height))) {
        hit.position.y = height;
    }
    hit.normal = {normal[0], normal[1], normal[2]};
    // Measured from the snapped start point, not from source.
    hit.distance = Vector3::Distance(start.point, hit.position);
    hit.mask = AreaMaskOf(*start.loaded->mesh, last);
    return hit;
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    NavMeshTriangulation out;
    for (auto& [handle, loaded] : All()) {
        const dtNavMesh& mesh = *loaded->mesh;
        for (int t = 0; t < mesh.getMaxTiles(); ++t) {
            const dtMeshTile* tile = mesh.getTile(t);
            if (tile == nullptr || tile->header == nullptr) {
                continue;
            }
            // Indices count within their own tile and are shifted by the vertices already
            // gathered: after a mesh of 100, index 3 becomes 103.
            const int base = static_cast<int>(out.vertices.size());
            for (int v = 0; v < tile->header->vertCount; ++v) {
                const float* p = &tile->verts[3 * v];
                out.vertices.push_back({p[0], p[1], p[2]});
            }
            for (int i = 0; i < tile->header->polyCount; ++i) {
                const dtPoly& poly = tile->polys[i];
                // Splits the convex polygon into a fan around its first vertex: five vertices give
                // 0-1-2, 0-2-3 and 0-3-4. A two-vertex off-mesh link gives no triangle.
                for (int j = 2; j < poly.vertCount; ++j) {
                    out.indices.insert(out.indices.end(), {base + poly.verts[0], base + poly.verts[j - 1],
                                                           base + poly.verts[j]});
                    // One entry per triangle, so areas[i] belongs to the three indices from 3 * i.
                    // It is the area number, not a mask bit.
                    out.areas.push_back(poly.getArea());
                }
            }
        }
    }
    return out;
}

} // namespace Engine
