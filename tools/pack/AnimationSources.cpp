#include "tools/pack/AnimationSources.h"

#include "engine/assets/AnimatorControllerFile.h"
#include "tools/pack/GltfImporter.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Tools {

namespace fs = std::filesystem;

namespace {

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return nlohmann::json::parse(in, nullptr, false);
}

} // namespace

fs::path AnimationSources::Prepare(const fs::path& file, const std::string& assetPath,
                                   const std::string& type, const fs::path& work) {
    try {
        if (type == "AnimatorController") {
            Engine::AnimatorControllerFile::Parse(ReadJson(file));
        } else if (type == "AnimationClips") {
            for (const auto& clip : ReadJson(file).value("clips", nlohmann::json::array())) {
                Engine::AnimatorControllerFile::ParseClip(clip);
            }
        } else if (type == "Model") {
            const fs::path packed = work / "models" / (assetPath + ".json");
            fs::create_directories(packed.parent_path());
            std::ofstream(packed, std::ios::binary) << GltfImporter::Import(file, assetPath).ToJson().dump(1);
            return packed;
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("assets/" + assetPath + ": " + e.what());
    }
    return file;
}

} // namespace Tools
