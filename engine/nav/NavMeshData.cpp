#include "engine/nav/NavMeshData.h"

#include <DetourNavMesh.h>
#include <cstring>
#include <zlib.h>

namespace Engine {

namespace {

constexpr char kMagic[4] = {'Q', 'N', 'A', 'V'};
constexpr size_t kHeaderSize = 16;

void Put(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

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

size_t Align4(size_t n) {
    return (n + 3) & ~size_t{3};
}

// Whether the tile's parts fit its size and every index stays inside its array, as Detour reads them.
std::string CheckTile(std::span<const std::uint8_t> tile) {
    if (tile.size() < sizeof(dtMeshHeader)) {
        return "navigation mesh tile is truncated";
    }
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return "navigation mesh tile has another format";
    }
    if (h.vertCount < 0 || h.polyCount <= 0 || h.maxLinkCount < 0 || h.detailMeshCount != h.polyCount ||
        h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount != 0 ||
        h.offMeshBase != h.polyCount) {
        return "navigation mesh tile has bad counts";
    }
    const auto n = [](int count, size_t each) { return Align4(static_cast<size_t>(count) * each); };
    const size_t vertsAt = Align4(sizeof(dtMeshHeader));
    const size_t polysAt = vertsAt + n(h.vertCount, 3 * sizeof(float));
    const size_t linksAt = polysAt + n(h.polyCount, sizeof(dtPoly));
    const size_t detailAt = linksAt + n(h.maxLinkCount, sizeof(dtLink));
    const size_t detailVertsAt = detailAt + n(h.detailMeshCount, sizeof(dtPolyDetail));
    const size_t detailTrisAt = detailVertsAt + n(h.detailVertCount, 3 * sizeof(float));
    const size_t bvAt = detailTrisAt + n(h.detailTriCount, 4);
    const size_t end = bvAt + n(h.bvNodeCount, sizeof(dtBVNode));
    if (end != tile.size()) {
        return "navigation mesh tile size does not match its counts";
    }
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, tile.data() + polysAt + i * sizeof(dtPoly), sizeof p);
        dtPolyDetail d;
        std::memcpy(&d, tile.data() + detailAt + i * sizeof(dtPolyDetail), sizeof d);
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND ||
            d.vertBase + d.vertCount > static_cast<unsigned>(h.detailVertCount) ||
            d.triBase + d.triCount > static_cast<unsigned>(h.detailTriCount)) {
            return "navigation mesh polygon is damaged";
        }
        for (int j = 0; j < p.vertCount; ++j) {
            const unsigned nei = p.neis[j];
            if (p.verts[j] >= h.vertCount ||
                ((nei & DT_EXT_LINK) == 0 && nei > static_cast<unsigned>(h.polyCount))) {
                return "navigation mesh polygon is damaged";
            }
        }
        for (unsigned t = 0; t < d.triCount; ++t) {
            const std::uint8_t* tri = tile.data() + detailTrisAt + (d.triBase + t) * 4;
            for (int k = 0; k < 3; ++k) {
                if (tri[k] >= p.vertCount + d.vertCount) {
                    return "navigation mesh detail is damaged";
                }
            }
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, tile.data() + bvAt + i * sizeof(dtBVNode), sizeof node);
        if ((node.i >= 0 && node.i >= h.polyCount) || (node.i < 0 && i - node.i > h.bvNodeCount)) {
            return "navigation mesh tree is damaged";
        }
    }
    return {};
}

} // namespace

std::vector<std::uint8_t> NavMeshData::Encode(std::span<const std::uint8_t> tile) {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    Put(out, kVersion);
    Put(out, static_cast<std::uint32_t>(tile.size()));
    Put(out, Crc(tile));
    out.insert(out.end(), tile.begin(), tile.end());
    return out;
}

std::vector<std::uint8_t> NavMeshData::Decode(std::span<const std::uint8_t> stored, std::string& error) {
    if (stored.size() < kHeaderSize || std::memcmp(stored.data(), kMagic, 4) != 0) {
        error = "not a navigation mesh";
        return {};
    }
    if (Get(stored, 4) != kVersion) {
        error = "navigation mesh of another version";
        return {};
    }
    const std::span<const std::uint8_t> tile = stored.subspan(kHeaderSize);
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
