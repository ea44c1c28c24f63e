#pragma once

#include <filesystem>
#include <string>

namespace Tools {

// The packer's step for shader assets: a pass that names GLSL ES 3.00 files ("vertex", "fragment", paths
// from the shader's folder) gets their text stored in the asset, after glslang checked each program once
// without keywords and once per keyword the shader declares. Returns the file to pack; throws
// std::runtime_error naming the asset, the program file and its line on a fault.
class ShaderSources {
public:
    static std::filesystem::path Prepare(const std::filesystem::path& file, const std::string& assetPath,
                                         const std::string& type, const std::filesystem::path& work);
};

} // namespace Tools
