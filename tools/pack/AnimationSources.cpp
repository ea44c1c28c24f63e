/*
 * Prepares one source by its type: JSON animation sources are parsed as a check and packed
 * unchanged, models are converted to JSON in the work folder, and other types pass straight
 * through.
 */
#include "tools/pack/AnimationSources.h"

#include "engine/assets/AnimatorControllerFile.h"
#include "tools/pack/GltfImporter.h"
#include "tools/pack/JsonSource.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Tools {

namespace fs = std::filesystem;

fs::path AnimationSources::Prepare(const fs::path& file, const std::string& assetPath,
                                   const std::string& type, const fs::path& work) {
    const std::string shown = "assets/" + assetPath;
    // A source that is not JSON is named with its line and column before any other check.
    const nlohmann::json source = type == "AnimatorController" || type == "AnimationClips"
                                      ? JsonSource::Read(file, shown)
                                      : nlohmann::json();
    // Reading the JSON stays outside this block because it is given the shown name itself; errors
    // raised inside it get the asset path put in front.
    try {
        if (type == "AnimatorController") {
            // The parsed result is dropped: the call is made for the exception it throws on a bad
            // controller.
            Engine::AnimatorControllerFile::Parse(source);
        } else if (type == "AnimationClips") {
            for (const auto& clip : source.value("clips", nlohmann::json::array())) {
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
    // Reached by each type except Model, whose packed file was returned above.
    return file;
}

} // namespace Tools
