#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Tools {

// Builds the navigation mesh of a scene ({"roots": [...]}) or a template (one node tree) with Recast.
//
// Marked geometry: every node with "navArea" (0 to 15) contributes the box and mesh colliders among its
// components, placed by the node's transform chain, as walkable surface of that area (where its slope
// allows). Agent settings come from "navMesh" on the scene object or on the template's root node:
// "agentRadius" (0.5), "agentHeight" (2), "agentClimb" (0.4), "agentSlope" (45 degrees), "cellSize"
// (radius / 3) and "cellHeight" (cell size / 2).
class NavMeshBuilder {
public:
    struct Result {
        std::vector<std::uint8_t> data; // the stored navigation mesh
        nlohmann::json content;         // the source with a NavMeshSurface naming `assetName`
    };

    // Empty when nothing is marked; throws std::runtime_error for marked geometry that gives no mesh.
    static std::optional<Result> Build(const nlohmann::json& source, const std::string& assetName);
};

} // namespace Tools
