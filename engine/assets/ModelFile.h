#pragma once

#include "engine/assets/AnimatorControllerFile.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

// The packed form of an imported model (tools/README.md): a template tree and the meshes, materials and
// clips stored with it. The packer writes it from a glTF file; the engine reads it back. Parse checks
// every index and reference and throws std::runtime_error naming the fault.
class ModelFile {
public:
    struct Mesh {
        std::string name;
        int vertexCount = 0;
        int subMeshCount = 1;
        // The vertices and triangles of each sub-mesh.
        std::vector<std::array<int, 2>> subMeshes;
        std::array<float, 3> boundsCenter{};
        std::array<float, 3> boundsSize{};
        std::vector<std::array<float, 16>> bindposes; // row-major inverse bind matrices
        // The geometry, in the engine's axes: 3 floats a vertex for positions and normals, 2 for texture
        // coordinates (origin bottom-left), 4 bone indices and 4 weights a vertex, and each sub-mesh's
        // triangles as vertex indices. Lists may be empty, except that a mesh with triangles has positions.
        std::vector<float> positions;
        std::vector<float> normals;
        std::vector<float> uv;
        std::vector<int> joints;
        std::vector<float> weights;
        std::vector<std::vector<std::uint32_t>> triangles;
    };

    nlohmann::json tree; // a template tree whose mesh and material fields name sub-assets of this model
    std::vector<Mesh> meshes;
    std::vector<std::string> materials;
    std::vector<AnimatorControllerFile::Clip> clips;
    // An avatar stored with the model under `avatarName` (the avatar file format), or null.
    nlohmann::json avatar;
    std::string avatarName;

    nlohmann::json ToJson() const;
    static ModelFile Parse(const nlohmann::json& json);
};

} // namespace Engine
