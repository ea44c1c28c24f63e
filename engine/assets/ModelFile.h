#pragma once

#include "engine/assets/AnimatorControllerFile.h"

#include <array>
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
