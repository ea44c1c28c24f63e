#pragma once

#include "engine/assets/ModelFile.h"

#include <filesystem>
#include <span>
#include <string>

namespace Tools {

// Imports a glTF 2.0 model (.gltf or .glb) into the packed model form: one template whose root holds an
// animator and the scene's nodes (converted to the engine's left-handed axes by mirroring X), meshes with
// bounds, skinned meshes with their bones, root bone and bind poses, materials by name, and each
// animation as a clip with its length. Throws std::runtime_error on a file it cannot read or an index out
// of range.
class GltfImporter {
public:
    // `assetPath` is the model's own path below assets/, which its sub-asset references name.
    static Engine::ModelFile Import(const std::filesystem::path& file, const std::string& assetPath);
    // Imports a file's bytes (binary glTF when `binary`); `baseDir` is where its external buffers lie and
    // `rootName` names the model's root.
    static Engine::ModelFile Import(std::span<const unsigned char> bytes, bool binary,
                                    const std::filesystem::path& baseDir, const std::string& rootName,
                                    const std::string& assetPath);
};

} // namespace Tools
