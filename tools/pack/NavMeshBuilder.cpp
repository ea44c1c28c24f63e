/*
 * Turns the collider geometry of marked nodes into one Detour tile and returns it with a copy of
 * the source that refers to it. Build picks the root nodes, Collect walks them while composing
 * placements, and AddColliders appends world-space triangles with their area ids to one shared
 * Geometry. BuildTile then runs the Recast stages over that geometry, each stage reading what the
 * one before it wrote. Errors raised here name no file; the caller has to add it.
 */
#include "tools/pack/NavMeshBuilder.h"

#include "engine/assets/Vector3Json.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Tools {

namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Each area becomes one bit of the 16-bit polygon flags in BuildTile, so 16 is the most that fits
// without another flag layout.
constexpr int kAreaCount = 16;

struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();

    // Scale comes first, then rotation, then translation. Without rotation, scale (2,2,2) and
    // position (1,0,0) take the point (1,1,1) to (3,2,2).
    Vector3 Apply(Vector3 p) const { return position + rotation * Vector3::Scale(scale, p); }
    // Expresses a child's placement in the space this placement lives in. A parent at (10,0,0)
    // with scale 2 and a child at (1,0,0) with scale 3, both unrotated, give position (12,0,0) and
    // scale 6. Scales multiply axis by axis, so a shear has no representation here.
    Placement Then(const Placement& local) const {
        return {Apply(local.position), rotation * local.rotation, Vector3::Scale(scale, local.scale)};
    }
};

Placement LocalOf(const nlohmann::json& node) {
    Placement p;
    p.position = Engine::Vector3Json::Find(node, "position", {});
    // A rotation of another shape than four elements is ignored and the default stays. Normalizing
    // keeps rounded file values from scaling the geometry when the quaternion is applied.
    if (auto r = node.find("rotation"); r != node.end() && r->is_array() && r->size() == 4) {
        p.rotation = Quaternion(r->at(0).get<float>(), r->at(1).get<float>(), r->at(2).get<float>(),
                                r->at(3).get<float>())
                         .Normalized();
    }
    p.scale = Engine::Vector3Json::Find(node, "scale", Vector3::One());
    return p;
}

// Flat buffers in the layout Recast reads: three floats per vertex, three indices per triangle,
// one area per triangle. The size of `areas` therefore serves as the triangle count.
struct Geometry {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas; // Recast area ids: the node's area + 1, so that 0 stays "none"
    int marked = 0;                   // nodes with "navArea"

    // Moves local vertices into world space and shifts the indices past those already stored: with
    // 8 vertices present, the triangle 0,2,6 is stored as 8,10,14. `area` must already be in
    // range, since it is narrowed to a byte.
    void Add(const Placement& at, const std::vector<Vector3>& local, const std::vector<int>& tris, int area) {
        const int base = static_cast<int>(vertices.size() / 3);
        for (Vector3 v : local) {
            const Vector3 w = at.Apply(v);
            if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) {
                throw std::runtime_error("navigation geometry has a non-finite vertex");
            }
            vertices.insert(vertices.end(), {w.x, w.y, w.z});
        }
        // One or two indices left over at the end form no triangle and are dropped: 7 indices give
        // 2 triangles.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            for (size_t k = 0; k < 3; ++k) {
                // The check is against this collider's own vertices, so a bad index cannot reach
                // into those of another collider in the shared buffer.
                if (tris[i + k] < 0 || tris[i + k] >= static_cast<int>(local.size())) {
                    throw std::runtime_error("navigation geometry has a triangle index out of range");
                }
                triangles.push_back(base + tris[i + k]);
            }
            areas.push_back(static_cast<unsigned char>(area + 1));
        }
    }
};

// The twelve triangles of a box, each wound so that Recast sees its outward normal.
void AddBox(Geometry& g, const Placement& at, Vector3 center, Vector3 size, int area) {
    // The bits of i choose the side on x, y and z: corner 5 (binary 101) lies at +x, -y, +z.
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        const Vector3 unit{(i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f,
                           (i & 4) != 0 ? 0.5f : -0.5f};
        corners.push_back(center + Vector3::Scale(unit, size));
    }
    // Rows are the -x, +x, -y, +y, -z and +z faces. The corners of a row must run round the face,
    // because it is split into the triangles 0,1,2 and 0,2,3 of the row.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    std::vector<int> tris;
    for (const auto& f : faces) {
        for (int half = 0; half < 2; ++half) {
            int a = f[0], b = f[1 + half], c = f[2 + half];
            const Vector3 n = Vector3::Cross(corners[b] - corners[a], corners[c] - corners[a]);
            // `out` points from the box centre to the middle of the triangle. For the +y face of a
            // unit box, corners 2,3,7 give the normal (0,-1,0) and an `out.y` of 0.5; the product
            // is -0.5, so the last two corners trade places.
            const Vector3 out = (corners[a] + corners[b] + corners[c]) * (1.0f / 3) - center;
            if (Vector3::Dot(n, out) < 0) {
                std::swap(b, c);
            }
            tris.insert(tris.end(), {a, b, c});
        }
    }
    g.Add(at, corners, tris, area);
}

// The members of `node` under `key` when they are an array; none otherwise. Read in place: the walk
// copies no subtree.
const nlohmann::json::array_t& ArrayAt(const nlohmann::json& node, const char* key) {
    // The empty array is static because a reference to it is returned. The other result points
    // into `node`, which must outlive its use.
    static const nlohmann::json::array_t none;
    auto it = node.find(key);
    return it != node.end() && it->is_array() ? it->get_ref<const nlohmann::json::array_t&>() : none;
}

void AddColliders(const nlohmann::json& node, const Placement& at, int area, Geometry& g) {
    for (const auto& c : ArrayAt(node, "components")) {
        if (!c.is_object()) {
            continue;
        }
        const std::string type = c.value("type", std::string());
        // Stands in for missing fields, so that a BoxCollider without them still becomes a box of
        // size one. Being static, it can be bound by reference without copying the real fields.
        static const nlohmann::json noFields = nlohmann::json::object();
        auto found = c.find("fields");
        const nlohmann::json& fields = found != c.end() && found->is_object() ? *found : noFields;
        if (type == "BoxCollider") {
            AddBox(g, at, Engine::Vector3Json::Find(fields, "center", {}),
                   Engine::Vector3Json::Find(fields, "size", Vector3::One()), area);
        } else if (type == "MeshCollider") {
            std::vector<Vector3> vertices;
            for (const auto& v : ArrayAt(fields, "vertices")) {
                vertices.push_back(Engine::Vector3Json::Require(v));
            }
            g.Add(at, vertices, fields.value("triangles", std::vector<int>()), area);
        }
    }
}

// Walks the trees below `roots` depth first with a stack of its own: memory grows with the tree's size.
void Collect(const std::vector<const nlohmann::json*>& roots, Geometry& g) {
    // Holds each waiting node with its parent's placement. The pointers lead into the source
    // document, which must stay unchanged during the walk.
    std::vector<std::pair<const nlohmann::json*, Placement>> pending;
    // Pushing in reverse makes the nodes come off the stack in source order, here and for the
    // children below, which fixes the order of vertices and triangles.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        pending.emplace_back(*it, Placement{});
    }
    while (!pending.empty()) {
        // Copied, not bound by reference, since pop_back destroys the entry.
        const auto [node, parent] = pending.back();
        pending.pop_back();
        if (!node->is_object()) {
            continue;
        }
        // Computed for unmarked nodes too, because their children inherit the placement. The area
        // itself is not inherited: it covers this node's own components.
        const Placement at = parent.Then(LocalOf(*node));
        if (auto area = node->find("navArea"); area != node->end()) {
            if (!area->is_number_integer() || area->get<int>() < 0 || area->get<int>() >= kAreaCount) {
                throw std::runtime_error("navArea must be a whole number from 0 to 15");
            }
            // Counted even when the node has no collider, which lets Build tell an unmarked source
            // from a marked one without triangles.
            ++g.marked;
            AddColliders(*node, at, area->get<int>(), g);
        }
        const auto& children = ArrayAt(*node, "children");
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.emplace_back(&*it, at);
        }
    }
}

struct Settings {
    float radius = 0.5f, height = 2, climb = 0.4f, slope = 45, cellSize = 0, cellHeight = 0;
};

Settings ReadSettings(const nlohmann::json& s) {
    Settings out;
    if (s.is_object()) {
        out.radius = s.value("agentRadius", out.radius);
        out.height = s.value("agentHeight", out.height);
        out.climb = s.value("agentClimb", out.climb);
        out.slope = s.value("agentSlope", out.slope);
        out.cellSize = s.value("cellSize", 0.0f);
        out.cellHeight = s.value("cellHeight", 0.0f);
    }
    // Zero or less asks for a derived size. The default radius 0.5 gives about 0.167; the floor of
    // 0.05 keeps an agent of radius 0 from getting cells of size 0. The cell height follows from
    // this result, so it comes second.
    if (out.cellSize <= 0) {
        out.cellSize = std::max(out.radius / 3, 0.05f);
    }
    if (out.cellHeight <= 0) {
        out.cellHeight = out.cellSize / 2;
    }
    // Stated as the negation of the valid ranges so that NaN, which fails each comparison, is
    // refused as well.
    if (!(out.radius >= 0 && out.height > 0 && out.climb >= 0 && out.slope >= 0 && out.slope < 90 &&
          std::isfinite(out.cellSize) && std::isfinite(out.cellHeight))) {
        throw std::runtime_error("navMesh settings out of range");
    }
    return out;
}

// Frees a Recast object through its own function when the scope ends, also when a later stage
// throws.
template <class T, void (*Free)(T*)> using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

std::vector<std::uint8_t> BuildTile(const Geometry& g, const Settings& s) {
    rcContext ctx(false);
    const int nv = static_cast<int>(g.vertices.size() / 3);
    const int nt = static_cast<int>(g.areas.size());
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.slope;
    // Converts world units to cells, rounding against the agent. With a cell height of 0.125, a
    // height of 1.8 (14.4 cells) becomes 15 and a climb of 0.4 (3.2 cells) becomes 3; the radius
    // rounds up.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits count cells, so their real size follows the cell size: 64 cells of 0.25 by
    // 0.25 cover 4 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.vertices.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long because the product can exceed an int, and tested before the grid is
    // allocated. A grid of 4000 by 4000 just passes.
    if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000) {
        throw std::runtime_error("navigation geometry is too large for its cell size");
    }

    // Slopes the agent can walk keep the node's area; the rest is not walkable.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    // Recast writes to the walkable triangles and leaves the others as they are, hence the zeroed
    // buffer.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nv, g.triangles.data(), nt,
                            areas.data());
    for (int i = 0; i < nt; ++i) {
        areas[static_cast<size_t>(i)] =
            areas[static_cast<size_t>(i)] == RC_WALKABLE_AREA ? g.areas[static_cast<size_t>(i)] : 0;
    }
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> mesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    const bool built =
        solid && chf && contours && mesh && detail &&
        rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
        rcRasterizeTriangles(&ctx, g.vertices.data(), nv, g.triangles.data(), areas.data(), nt, *solid,
                             cfg.walkableClimb);
    if (!built) {
        throw std::runtime_error("navigation geometry could not be rasterized");
    }
    // This filter can make spans walkable, such as kerbs and steps, so it runs before the two that
    // take walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    // Evaluation stops at the first failing stage. Erosion precedes the regions so that the mesh
    // keeps the agent's radius away from walls and edges.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh) ||
        !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        throw std::runtime_error("navigation mesh could not be built");
    }
    // The stages can succeed with an empty mesh, for instance when all slopes are too steep or the
    // surfaces too narrow for the agent.
    if (mesh->npolys == 0) {
        throw std::runtime_error("navigation geometry has no walkable surface");
    }
    std::vector<unsigned short> flags(static_cast<size_t>(mesh->npolys));
    for (int i = 0; i < mesh->npolys; ++i) {
        // Undoes the shift by one: area 3 travelled as 4, becomes 3 again and gets the flag 8.
        // Detour's query filters select polygons by these flags.
        mesh->areas[i] = static_cast<unsigned char>(mesh->areas[i] - 1);
        flags[static_cast<size_t>(i)] = static_cast<unsigned short>(1u << mesh->areas[i]);
    }
    // The parameters point into `mesh`, `detail` and `flags`, which must stay alive until the data
    // is created.
    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = flags.data();
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in world units, not in the cell counts held by `cfg`.
    params.walkableHeight = s.height;
    params.walkableRadius = s.radius;
    params.walkableClimb = s.climb;
    std::copy(mesh->bmin, mesh->bmin + 3, params.bmin);
    std::copy(mesh->bmax, mesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        throw std::runtime_error("navigation mesh data could not be made (too many vertices?)");
    }
    // The buffer belongs to Detour's allocator, so the bytes are copied out and it is released
    // with dtFree.
    std::vector<std::uint8_t> tile(data, data + size);
    dtFree(data);
    return tile;
}

} // namespace

std::optional<NavMeshBuilder::Result> NavMeshBuilder::Build(const nlohmann::json& source,
                                                            const std::string& assetName) {
    const bool scene = source.is_object() && source.contains("roots");
    Geometry g;
    std::vector<const nlohmann::json*> roots;
    if (scene) {
        for (const auto& root : ArrayAt(source, "roots")) {
            roots.push_back(&root);
        }
    } else {
        roots.push_back(&source);
    }
    Collect(roots, g);
    if (g.marked == 0) {
        return std::nullopt;
    }
    // Must come before BuildTile, since the bounds computation reads the first vertex without
    // checking the count.
    if (g.areas.empty()) {
        throw std::runtime_error("navigation geometry has no triangles");
    }
    const Settings settings = ReadSettings(source.value("navMesh", nlohmann::json::object()));
    Result result{Engine::NavMeshData::Encode(BuildTile(g, settings)), source};
    // The data is named through an {"asset": name} object, the form the packer searches for when
    // it resolves references.
    const nlohmann::json surface{{"type", "NavMeshSurface"}, {"fields", {{"data", {{"asset", assetName}}}}}};
    if (scene) {
        result.content["roots"].push_back({{"name", "NavMesh"}, {"components", {surface}}});
    } else {
        // A template is a single tree, so its root node carries the component. A missing
        // "components" member starts as null, which push_back turns into an array.
        result.content["components"].push_back(surface);
    }
    return result;
}

} // namespace Tools
