/*
 * Wraps one Detour tile in a header and unwraps it again, refusing a tile whose structure does not
 * hold together. Decode goes from the header to the checksum to CheckTile, and each test relies on
 * those before it: counts are checked before offsets are built from them, the total size before
 * anything is read by offset, and vertex indices before they are followed. Nothing is kept between
 * calls.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace Engine {

namespace {

constexpr char kMagic[4] = {'Q', 'N', 'A', 'V'};
// Four fields of four bytes: the magic at 0, the version at 4, the payload's size at 8 and its
// checksum at 12.
constexpr size_t kHeaderSize = 16;

// Low byte first on every host: 0x01020304 is stored as 04 03 02 01.
void Put(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// The caller makes sure that four bytes are there from `at` on.
std::uint32_t Get(std::span<const std::uint8_t> in, size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    }
    return v;
}

std::uint32_t Crc(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
size_t Align4(size_t n) {
    return (n + 3) & ~size_t{3};
}

// Tile bounds and vertices beyond this are refused: Detour places tiles by dividing coordinates.
constexpr float kMaxCoordinate = 1e7f;
// The smallest horizontal extent of a tile, and how far a vertex may stray outside its tile's bounds.
constexpr float kMinExtent = 1e-3f;
constexpr float kBoundsSlack = 1e-2f;
bool Coordinate(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

// Whether the polygon is convex with some area, wound as Detour builds its polygons (clockwise seen from
// above). Detour's ray walk crosses from polygon to polygon assuming it, and would circle forever on
// polygons that are not.
template <class Vertex> bool Convex(const dtPoly& p, Vertex at) {
    // Twice the signed area in the xz plane; height plays no part. The square (0,0), (0,1), (1,1),
    // (1,0), as x and z, has a cross of -1 at each corner and sums to -2; walked the other way,
    // the first cross is +1 and it is refused.
    double area = 0;
    for (int j = 0; j < p.vertCount; ++j) {
        const auto a = at(j), b = at((j + 1) % p.vertCount), c = at((j + 2) % p.vertCount);
        const double cross =
            (double{b[0]} - a[0]) * (double{c[2]} - b[2]) - (double{b[2]} - a[2]) * (double{c[0]} - b[0]);
        const double ab = std::hypot(double{b[0]} - a[0], double{b[2]} - a[2]);
        const double bc = std::hypot(double{c[0]} - b[0], double{c[2]} - b[2]);
        // Dividing the cross by both lengths gives the sine of the turn, so the tolerance is the
        // same for small and large polygons.
        if (cross > 1e-4 * ab * bc) { // collinear corners are allowed, within the floats' rounding
            return false;
        }
        area += double{a[0]} * b[2] - double{b[0]} * a[2];
    }
    // Refuses polygons collapsed onto a line, whose crosses are all near zero and pass the test
    // above.
    return area < -1e-9;
}

// Whether polygon `q` has the edge from vertex a to b walked the other way, as a neighbour wound like its
// polygon does (never the polygon itself).
bool SharesEdge(const dtPoly& q, unsigned short a, unsigned short b) {
    // The neighbour may come later in the tile and not be checked yet, so its count is capped to
    // the size of `verts`.
    const int count = std::min<int>(q.vertCount, DT_VERTS_PER_POLYGON);
    for (int j = 0; j < count; ++j) {
        if (q.verts[j] == b && q.verts[(j + 1) % count] == a) {
            return true;
        }
    }
    return false;
}

// Whether the tile's parts fit its size and every count and index stays inside what holds it, as Detour
// reads them; the refusal names the field. Sums are taken in 64 bits: 32-bit offsets plus counts wrap.
std::string CheckTile(std::span<const std::uint8_t> tile) {
    if (tile.size() < sizeof(dtMeshHeader)) {
        return "navigation mesh tile is truncated";
    }
    dtMeshHeader h;
    // Copied out, since the bytes need not be aligned for the struct; the other records below are
    // read the same way.
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return "navigation mesh tile has another format";
    }
    // The first failing entry names the field. Counts must not be negative, as they are widened to
    // unsigned sizes below. Details are read by polygon index, so there must be one per polygon,
    // and off-mesh connections have no section in the layout below.
    const std::pair<const char*, bool> counts[] = {
        {"vertCount", h.vertCount >= 3},
        {"polyCount", h.polyCount > 0},
        {"maxLinkCount", h.maxLinkCount >= 0},
        {"detailMeshCount", h.detailMeshCount == h.polyCount},
        {"detailVertCount", h.detailVertCount >= 0},
        {"detailTriCount", h.detailTriCount > 0},
        {"bvNodeCount", h.bvNodeCount >= 0},
        {"offMeshConCount", h.offMeshConCount == 0},
        {"offMeshBase", h.offMeshBase == h.polyCount},
        {"x", h.x == 0},
        {"y", h.y == 0},
        {"layer", h.layer == 0},
    };
    for (const auto& [field, ok] : counts) {
        if (!ok) {
            return std::string("navigation mesh tile has a bad ") + field;
        }
    }
    for (int k = 0; k < 3; ++k) {
        // Axis 1 is height, where a flat tile is fine; x and z need some extent.
        if (!Coordinate(h.bmin[k]) || !Coordinate(h.bmax[k]) || h.bmax[k] < h.bmin[k] ||
            (k != 1 && h.bmax[k] - h.bmin[k] < kMinExtent)) {
            return "navigation mesh tile has bad bounds (bmin, bmax)";
        }
    }
    if (!std::isfinite(h.bvQuantFactor) || (h.bvNodeCount > 0 && h.bvQuantFactor <= 0) ||
        !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb)) {
        return "navigation mesh tile has a bad agent or quantisation setting";
    }
    // Widened before multiplying, so that the product is not taken in int. Each section starts
    // where the padded one before it ends.
    const auto n = [](int count, size_t each) { return Align4(static_cast<size_t>(count) * each); };
    const size_t vertsAt = Align4(sizeof(dtMeshHeader));
    const size_t polysAt = vertsAt + n(h.vertCount, 3 * sizeof(float));
    const size_t linksAt = polysAt + n(h.polyCount, sizeof(dtPoly));
    const size_t detailAt = linksAt + n(h.maxLinkCount, sizeof(dtLink));
    const size_t detailVertsAt = detailAt + n(h.detailMeshCount, sizeof(dtPolyDetail));
    const size_t detailTrisAt = detailVertsAt + n(h.detailVertCount, 3 * sizeof(float));
    const size_t bvAt = detailTrisAt + n(h.detailTriCount, 4);
    const size_t end = bvAt + n(h.bvNodeCount, sizeof(dtBVNode));
    // Past this test every section lies inside the tile, which all reads by offset below depend
    // on.
    if (end != tile.size()) {
        return "navigation mesh tile size does not match its counts";
    }
    const auto vertex = [&](size_t at, int i) {
        std::array<float, 3> v;
        std::memcpy(v.data(), tile.data() + at + static_cast<size_t>(i) * sizeof v, sizeof v);
        return v;
    };
    for (int i = 0; i < h.vertCount; ++i) {
        const auto v = vertex(vertsAt, i);
        for (int k = 0; k < 3; ++k) {
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too.
            if (!(v[k] >= h.bmin[k] - kBoundsSlack && v[k] <= h.bmax[k] + kBoundsSlack)) {
                return "navigation mesh vertex " + std::to_string(i) + " lies outside the tile's bounds";
            }
        }
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        const auto v = vertex(detailVertsAt, i);
        if (!Coordinate(v[0]) || !Coordinate(v[1]) || !Coordinate(v[2])) {
            return "navigation mesh detail vertex " + std::to_string(i) + " is not a usable coordinate";
        }
    }
    const auto polyAt = [&](int i) {
        dtPoly p;
        std::memcpy(&p, tile.data() + polysAt + static_cast<size_t>(i) * sizeof(dtPoly), sizeof p);
        return p;
    };
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly p = polyAt(i);
        dtPolyDetail d;
        std::memcpy(&d, tile.data() + detailAt + static_cast<size_t>(i) * sizeof(dtPolyDetail), sizeof d);
        const std::string polygon = "navigation mesh polygon " + std::to_string(i);
        // Checked first, because the loops below index `verts` and `neis` up to this count.
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) {
            return polygon + " has a bad vertCount";
        }
        if (p.getType() != DT_POLYTYPE_GROUND) {
            return polygon + " has a bad type";
        }
        // Detour's area field can hold more than the mesh's 16 areas, and a mask has a use only
        // for those.
        if (p.getArea() >= NavMesh::kAreaCount) {
            return polygon + " has a bad area";
        }
        if (d.triCount == 0) {
            return polygon + " has no detail triangles (triCount)";
        }
        // In 32 bits a base of 4294967295 plus 2 would wrap to 1 and pass.
        if (std::uint64_t{d.vertBase} + d.vertCount > static_cast<std::uint64_t>(h.detailVertCount)) {
            return polygon + " has detail vertices past detailVertCount (vertBase, vertCount)";
        }
        if (std::uint64_t{d.triBase} + d.triCount > static_cast<std::uint64_t>(h.detailTriCount)) {
            return polygon + " has detail triangles past detailTriCount (triBase, triCount)";
        }
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) {
                return polygon + " has a vertex index past vertCount (verts)";
            }
        }
        // Reads vertices through the polygon's indices, so it has to follow the loop that bounds
        // them.
        if (!Convex(p, [&](int j) { return vertex(vertsAt, p.verts[j]); })) {
            return polygon + " is not convex and wound as Detour builds it (verts)";
        }
        for (int j = 0; j < p.vertCount; ++j) {
            const unsigned nei = p.neis[j];
            // Zero marks an edge without a neighbour and the DT_EXT_LINK bit one on the tile's
            // border. Other values are a polygon index plus one: 5 means polygon 4.
            if ((nei & DT_EXT_LINK) != 0 || nei == 0) {
                continue;
            }
            // The range test comes first, since polyAt reads at whatever index it is given.
            if (nei > static_cast<unsigned>(h.polyCount) ||
                !SharesEdge(polyAt(static_cast<int>(nei) - 1), p.verts[j], p.verts[(j + 1) % p.vertCount])) {
                return polygon + " has a neighbour that does not share its edge (neis)";
            }
        }
        // Detour's search for the nearest point on a polygon's outline reads its detail triangles'
        // boundary edges: a polygon needs one.
        bool boundary = false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const std::uint8_t* tri = tile.data() + detailTrisAt + (std::uint64_t{d.triBase} + t) * 4;
            for (int k = 0; k < 3; ++k) {
                // Indices below the polygon's vertCount are its own corners, and the rest its
                // detail vertices: with 5 corners and 3 detail vertices, 0 to 7 are valid and 5 is
                // the first detail vertex.
                if (tri[k] >= p.vertCount + d.vertCount) {
                    return polygon + " has a detail triangle index past its vertices (detailTris)";
                }
            }
            // Detour's nearest-edge search finds no edge on triangles of repeated corners.
            if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) {
                return polygon + " has a detail triangle with a repeated corner (detailTris)";
            }
            for (int edge = 0; edge < 3; ++edge) {
                // The fourth byte of a detail triangle holds its edge flags.
                boundary = boundary || (dtGetDetailTriEdgeFlags(tri[3], edge) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        if (!boundary) {
            return polygon + " has no detail triangle edge on its boundary (detailTris)";
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, tile.data() + bvAt + static_cast<size_t>(i) * sizeof(dtBVNode), sizeof node);
        // A node with an index of 0 or more is a leaf naming a polygon. A negative one is how far
        // to jump when its box is missed: node 2 with -3 leads to node 5. Landing exactly on
        // bvNodeCount is allowed, as it ends the walk.
        if ((node.i >= 0 && node.i >= h.polyCount) ||
            (node.i < 0 && std::int64_t{i} - node.i > h.bvNodeCount)) {
            return "navigation mesh tree node " + std::to_string(i) + " has a bad index (bvTree)";
        }
    }
    return {};
}

} // namespace

// The tile is not examined here; a malformed one is refused only when decoded.
std::vector<std::uint8_t> NavMeshData::Encode(std::span<const std::uint8_t> tile) {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    Put(out, kVersion);
    Put(out, static_cast<std::uint32_t>(tile.size()));
    Put(out, Crc(tile));
    out.insert(out.end(), tile.begin(), tile.end());
    return out;
}

std::vector<std::uint8_t> NavMeshData::Decode(std::span<const std::uint8_t> stored, std::string& error) {
    // The size test comes first, so that the magic and the three fields after it can be read.
    if (stored.size() < kHeaderSize || std::memcmp(stored.data(), kMagic, 4) != 0) {
        error = "not a navigation mesh";
        return {};
    }
    if (Get(stored, 4) != kVersion) {
        error = "navigation mesh of another version";
        return {};
    }
    const std::span<const std::uint8_t> tile = stored.subspan(kHeaderSize);
    // The checksum is computed only when the stored size matches.
    if (Get(stored, 8) != tile.size() || Get(stored, 12) != Crc(tile)) {
        error = "navigation mesh is truncated or damaged";
        return {};
    }
    error = CheckTile(tile);
    if (!error.empty()) {
        return {};
    }
    return {tile.begin(), tile.end()};
}

} // namespace Engine
