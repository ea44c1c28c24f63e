/*
 * Turns scene requests into scheduled operations: the name is copied into the task, and the work
 * is done when the task runs. A load finds the asset among the open scene bundles, checks and
 * parses its JSON, creates the scene and restores the root templates while that scene is active.
 * Each operation is also held in a shared list, so it stays alive even if the caller drops the
 * returned pointer.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/JsonNesting.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

class SceneOperation final : public AsyncOperation {
public:
    using AsyncOperation::Schedule;
};

struct SceneSource {
    AssetBundle* bundle = nullptr;
    std::string asset;
    std::string name;
};

// The first match in bundle order wins. The name ends at the first dot, so "Arena.v2.scene" is
// found as "Arena". No match gives a null bundle.
SceneSource FindScene(std::string_view name) {
    for (AssetBundle* bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        if (!bundle->IsStreamedSceneAssetBundle()) {
            continue;
        }
        for (const auto& asset : bundle->GetAllAssetNames()) {
            // Names match regardless of letter case; the scene keeps its own.
            const std::string_view file = AssetPath::FileName(asset);
            const std::string_view own = file.substr(0, file.find('.'));
            if (AssetPath::EqualsIgnoreCase(own, name)) {
                return {bundle, asset, std::string(own)};
            }
        }
    }
    return {};
}

void BuildScene(const std::string& name, LoadSceneMode mode) {
    SceneSource source = FindScene(name);
    if (source.bundle == nullptr) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in an open scene bundle");
        return;
    }
    const std::vector<std::uint8_t> bytes = source.bundle->ReadEntry(source.asset);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Depth is checked on the raw text, before the parser builds anything from it.
    if (!JsonNesting::Within(text)) {
        Log::Error("scene '" + name + "' (" + source.asset + ") is JSON nested deeper than " +
                   std::to_string(JsonNesting::kMaxDepth) + " levels");
        return;
    }
    // With exceptions off, malformed text gives a discarded value. It fails the is_object test
    // below, so the new scene exists but stays empty and an error is logged.
    const nlohmann::json content = nlohmann::json::parse(text, nullptr, false);
    Scene& previous = SceneManager::GetActiveScene();
    // The handle is kept because the previous scene may be gone by the end; looking it up again
    // then gives null instead of a dangling reference.
    const int previousHandle = previous.Handle();
    Scene& scene = SceneManager::CreateScene(source.name, mode, source.asset);
    // Roots go into the new scene: it is made the active one while they are built.
    SceneManager::SetActiveScene(scene);
    if (content.is_object() && content.contains("roots") && content["roots"].is_array()) {
        for (const auto& root : content["roots"]) {
            Template(root).Restore();
        }
    } else {
        Log::Error("scene '" + name + "' has no readable content");
    }
    // An additive load hands the active role back to the scene that had it; in other modes the new
    // scene keeps it.
    if (mode == LoadSceneMode::Additive) {
        if (Scene* before = SceneManager::FindScene(previousHandle)) {
            SceneManager::SetActiveScene(*before);
        }
    }
}

} // namespace

void SceneLoader::Track(std::shared_ptr<AsyncOperation> op) {
    // Finished operations are dropped here, when the next one is tracked.
    std::erase_if(running, [](const auto& o) { return o->IsDone(); });
    running.push_back(std::move(op));
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->Schedule([n = std::string(name), mode] { BuildScene(n, mode); });
    Track(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::UnloadSceneAsync(std::string_view name) {
    if (SceneManager::GetSceneByName(name) == nullptr) {
        return nullptr;
    }
    auto op = std::make_shared<SceneOperation>();
    op->Schedule([n = std::string(name)] {
        // Looked up again because the scene may have gone since the request, for example through
        // an earlier unload; the operation then does nothing.
        if (Scene* scene = SceneManager::GetSceneByName(n)) {
            SceneManager::UnloadScene(*scene);
        }
    });
    Track(op);
    return op;
}

bool SceneLoader::SetActiveScene(std::string_view name) {
    Scene* scene = SceneManager::GetSceneByName(name);
    return scene != nullptr && SceneManager::SetActiveScene(*scene);
}

} // namespace Engine
