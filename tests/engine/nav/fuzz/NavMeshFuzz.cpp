// Fuzz target for navigation-mesh data: decoding and loading, then a query of each kind on what loaded.
// Bad data must be refused, never crash or hang a query.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "support/FuzzReplayMain.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using Engine::NavMesh;
    using Engine::NavMeshData;
    std::string error;
    NavMeshData::Decode(std::span(data, size), error);
    // The tile (the input, or a stored mesh's payload) under a header with its own checksum, so that
    // mutations reach the tile's checks.
    std::span<const std::uint8_t> tile(data, size);
    if (size >= 16 && std::memcmp(data, "QNAV", 4) == 0) {
        tile = tile.subspan(16);
    }
    const int handle = NavMesh::AddNavMeshData(NavMeshData::Encode(tile), error);
    if (handle == 0) {
        return 0;
    }
    NavMesh::SamplePosition({0, 0, 0}, 100, NavMesh::kAllAreas);
    Engine::NavMeshPath path;
    NavMesh::CalculatePath({-4, 0, -4}, {4, 0, 4}, NavMesh::kAllAreas, path);
    NavMesh::Raycast({-4, 0, 0}, {4, 0, 0}, NavMesh::kAllAreas);
    NavMesh::CalculateTriangulation();
    NavMesh::RemoveNavMeshData(handle);
    return 0;
}
