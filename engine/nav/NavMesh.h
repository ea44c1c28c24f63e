#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTriangulation.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Engine {

// The loaded navigation meshes, on Detour. Areas are numbered 0 to 15; an area mask has bit n for area n
// (kAllAreas: every area). Queries over several loaded meshes use the one nearest the query's start.
// Non-finite input is refused: no point, no path.
class NavMesh {
public:
    static constexpr int kAllAreas = -1;
    static constexpr int kAreaCount = 16;

    // Adds stored navigation-mesh data (see NavMeshData); returns its handle, or 0 with `error` set.
    static int AddNavMeshData(std::span<const std::uint8_t> stored, std::string& error);
    static void RemoveNavMeshData(int handle);
    static int DataCount();

    // The nearest point on the mesh within `maxDistance` of `position`, in the areas of the mask.
    static std::optional<NavMeshHit> SamplePosition(Vector3 position, float maxDistance, int areaMask);
    // Fills `path`; true when a path (complete or partial) was found. The start and the end must lie
    // within kEndpointReach (horizontally) of the mesh.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
    // Walks the mesh's surface in a straight line from `source` towards `target`; `hit` says whether an
    // edge stopped it, `position` where it stopped. Empty when the source is not on the mesh.
    static std::optional<NavMeshHit> Raycast(Vector3 source, Vector3 target, int areaMask);
    static NavMeshTriangulation CalculateTriangulation();

    // How far from the mesh the ends of a path may be: horizontally, and vertically.
    static constexpr Vector3 kEndpointReach{1, 2, 1};
};

} // namespace Engine
