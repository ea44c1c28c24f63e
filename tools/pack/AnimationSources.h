#pragma once

#include <filesystem>
#include <string>

namespace Tools {

// The packer's step for animation and model sources: checks controller and clip files, and imports glTF
// models into their packed form under `work`. Returns the file to pack for the asset; throws
// std::runtime_error naming the source on a fault.
class AnimationSources {
public:
    static std::filesystem::path Prepare(const std::filesystem::path& file, const std::string& assetPath,
                                         const std::string& type, const std::filesystem::path& work);
};

} // namespace Tools
