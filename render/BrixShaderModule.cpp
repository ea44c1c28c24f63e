/*
 * Draws the materials of the shader bundle, with their keyword variants, so that their shaders are
 * prepared before the game needs them. Init warms up the variant collection first, then loads the
 * bundle and passes its assets to WarmUp, which fills _shaderDict and sends copies of each
 * material through DrawVariant. These steps are coroutines that spread over many frames and share
 * count, the number of variant draws since the last wait. ShaderVariantsPath and NeedPatchReload
 * are read on the way, so they must be set before Init runs.
 */
#include "render/BrixShaderModule.h"

#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraList.h"
#include "engine/render/Graphics.h"
#include "foundation/EngineUtils.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/log/BrixOutLog.h"
#include "foundation/settings/EngineConfigs.h"
#include "foundation/settings/GameConst.h"

#include <array>
#include <set>
#include <string>

namespace BrixFramework {

namespace {

using Keywords = std::vector<std::string>;

const std::set<std::string, std::less<>> kStaticShaders = {
    "BrixShader/Scene/SceneCommon", "BrixShader/Scene/SceneCover", "BrixShader/Scene/ScenePBR",
    "T4MShaders/ShaderModel2/Diffuse/T4M 3 Textures", "T4MShaders/ShaderModel2/Diffuse/T4M 4 Textures"};
const std::set<std::string, std::less<>> kDynamicShaders = {"BrixShader/Character/CharacterMatCap",
                                                            "BrixShader/Character/CharacterHair",
                                                            "BrixShader/Character/CharacterHairLow"};
// Holds one prefix without keywords, so a shader in neither set still goes through the prefix loop
// once.
const std::vector<Keywords> kDummyPrefix = {{}};
const std::vector<Keywords> kStaticPrefix = {
    {"DIRECTIONAL", "LIGHTMAP_ON", "LIGHTMAP_SHADOW_MIXING"},
    {"DIRECTIONAL", "LIGHTMAP_ON", "LIGHTMAP_SHADOW_MIXING", "SHADOW_SCREEN"},
    {"DIRECTIONAL", "FOG_LINEAR", "LIGHTMAP_ON", "LIGHTMAP_SHADOW_MIXING"},
    {"DIRECTIONAL", "FOG_LINEAR", "LIGHTMAP_ON", "LIGHTMAP_SHADOW_MIXING", "SHADOW_SCREEN"}};
const std::vector<Keywords> kDynamicPrefix = {
    {"DIRECTIONAL"}, {"DIRECTIONAL", "FOG_LINEAR"}, {"DIRECTIONAL", "FOG_LINEAR", "VERTEXLIGHT_ON"}};
// One group with one entry makes one combination: a shader without custom keywords gets a single
// variant per prefix.
const std::vector<Keywords> kDummyGroups = {{""}};
// Each inner list holds alternatives, of which one is chosen at a time. CharacterMatCap has 2 x 2
// = 4 combinations and, being a dynamic shader, 3 prefixes, which makes 12 variants per material.
const std::map<std::string, std::vector<Keywords>, std::less<>> kCustomKeywords = {
    {"BrixShader/Character/CharacterMatCap", {{"QUALITY_HIGH", "QUALITY_LOW"}, {"", "_RECOLOR_ON"}}}};

// The main camera when it can draw; null when it is disabled, inactive or missing.
Engine::Camera* ReadyCamera() {
    Engine::Camera* camera = Engine::CameraList::RigMain();
    return camera != nullptr && camera->IsEnabled() && camera->GetGameObject().ActiveInHierarchy() ? camera
                                                                                                   : nullptr;
}

} // namespace

std::shared_ptr<BrixShaderModule> BrixShaderModule::CreateBrixShaderModule() {
    Instance = std::make_shared<BrixShaderModule>();
    return Instance;
}

Engine::Mesh& BrixShaderModule::GetDummyMesh() {
    // Built on the first call and shared by all later draws.
    static const std::shared_ptr<Engine::Mesh> mesh = [] {
        auto m = std::make_shared<Engine::Mesh>();
        m->SetName("dummyMesh");
        m->SetGeometry({{-1, 1, 0}, {1, 1, 0}, {0, -1, 0}}, {{0, 1, 2}});
        m->uv = {{0, 0}, {1, 0}, {0.5f, 1}};
        return m;
    }();
    return *mesh;
}

Engine::Routine BrixShaderModule::Init() {
    if (LuaEngine::GameConst::IsLoadFromBundle()) {
        WarmUpShadersFromVariants();
        co_await WarmUpShaders();
    }
    // Set however the warm-up ended, even when the bundle did not load or the camera was missing,
    // so code that waits for it is not held up.
    HasInitCompleted = true;
}

void BrixShaderModule::WarmUpShadersFromVariants() {
    if (ShaderVariantsPath.empty()) {
        return;
    }
    // The loader is kept; only the collection object goes.
    auto loader = Quern::LoaderFactory::LoadFile(EngineUtils::StripAssetPrefixForBundle(ShaderVariantsPath),
                                                 Quern::LoaderMode::Sync);
    auto* collection = loader ? loader->ResultAs<Engine::ShaderVariantCollection>() : nullptr;
    if (collection != nullptr) {
        collection->WarmUp();
        Engine::Log::Info("shader variants warmed up from " + ShaderVariantsPath + ": " +
                          std::to_string(collection->variantCount()) + " variants of " +
                          std::to_string(collection->shaderCount()) + " shaders");
        // Has to follow the log call, which still reads the collection's counts.
        Engine::Object::Destroy(collection);
    }
}

Engine::Routine BrixShaderModule::WarmUpShaders() {
    BrixOutLog::tSet2();
    // With no extension configured the path is res/shaders/shaderbundle.q.
    const std::string path =
        "res/shaders/shaderbundle" +
        Quern::EngineConfigs::Get(Quern::QuernDefaultConfigs::AssetBundleExt).value_or(".q");
    // A repeated warm-up goes on with the loader it already holds.
    if (!_shaderLoader) {
        _shaderLoader = Quern::LoaderFactory::LoadAsset(path, Quern::LoaderMode::Sync);
    }
    if (NeedPatchReload && _shaderLoader) {
        _shaderLoader->ReloadBundle();
    }
    Engine::AssetBundle* bundle = _shaderLoader ? _shaderLoader->Bundle() : nullptr;
    if (bundle == nullptr) {
        co_return; // a bundle that does not load ends the warm-up
    }
    auto request = bundle->LoadAllAssetsAsync();
    // Checking once per frame lets the game run on while the assets load.
    while (!request->IsDone()) {
        co_await Engine::NextFrame{};
    }
    co_await WarmUp(request->GetAllAssets());
}

Engine::Routine BrixShaderModule::DrawVariant(Engine::Material& material, Engine::Vector3 position) {
    // With nine variants in a row the waits fall after the fourth and the eighth, and the ninth
    // starts the next count. The draw of the unmodified material in WarmUp is not counted.
    ++count;
    Engine::Graphics::DrawMesh(&GetDummyMesh(), position, Engine::Quaternion::Identity(), &material, 0,
                               Engine::CameraList::RigMain());
    if (count >= MaxDrawsPerFrame) {
        count = 0;
        co_await Engine::NextFrame{};
    }
}

Engine::Routine BrixShaderModule::WarmUp(std::vector<Engine::Asset*> assets) {
    // Held as Ref and checked again in the loop, because a material can disappear during the
    // frames that pass before its turn.
    std::vector<Engine::Ref<Engine::Material>> bases;
    for (Engine::Asset* asset : assets) {
        if (auto* shader = dynamic_cast<Engine::Shader*>(asset)) {
            _shaderDict[shader->Name()] = shader;
        } else if (auto* material = dynamic_cast<Engine::Material*>(asset)) {
            bases.emplace_back(material);
        }
    }
    for (auto& [name, shader] : _shaderDict) {
        // Registers a shader only if its name does not already lead to this same object; entries
        // whose shader is gone are skipped.
        if (Engine::Shader* live = shader.Get(); live != nullptr && Engine::Shader::Find(name) != live) {
            Engine::Shader::Register(*live);
        }
    }
    count = 0;
    for (const auto& baseRef : bases) {
        Engine::Material* base = baseRef.Get();
        if (base == nullptr) {
            continue;
        }
        // A disabled camera gets one frame; a missing one ends the warm-up.
        Engine::Camera* camera = Engine::CameraList::RigMain();
        if (camera == nullptr) {
            co_return;
        }
        if (ReadyCamera() == nullptr) {
            count = 0;
            co_await Engine::NextFrame{};
        }
        Engine::Transform& t = camera->GetGameObject().GetTransform();
        // With a far plane of 1000 the triangle lies 999 units in front of the camera. The point
        // is computed once per material and kept for its variants, although they may take several
        // frames.
        const Engine::Vector3 position = t.Position() + t.Forward() * (camera->farClipPlane - 1);
        Engine::Graphics::DrawMesh(&GetDummyMesh(), position, Engine::Quaternion::Identity(), base, 0,
                                   camera);

        const std::string shaderName = base->GetShader() != nullptr ? base->GetShader()->Name() : "";
        const auto& prefixes = kStaticShaders.contains(shaderName)    ? kStaticPrefix
                               : kDynamicShaders.contains(shaderName) ? kDynamicPrefix
                                                                      : kDummyPrefix;
        auto custom = kCustomKeywords.find(shaderName);
        const auto& groups = custom != kCustomKeywords.end() ? custom->second : kDummyGroups;
        const size_t n = groups.size();
        // Owns the copies until this material is finished: DrawVariant takes them by reference and
        // can wait a frame while using them.
        std::vector<std::shared_ptr<Engine::Material>> matList;
        for (const Keywords& prefix : prefixes) {
            std::array<size_t, 10> index{};
            // Steps through the combinations like an odometer, last group fastest: two groups of
            // two give (0,0), (0,1), (1,0), (1,1), after which index[0] reaches 2 and the loop
            // ends. The array has ten slots, so a shader may have from one to ten groups.
            while (index[0] < groups[0].size()) {
                // Keywords are changed on a copy, which leaves the bundle's material as it was
                // loaded.
                auto& variant = *matList.emplace_back(std::make_shared<Engine::Material>(*base));
                for (const std::string& k : prefix) {
                    if (!k.empty()) {
                        variant.EnableKeyword(k);
                    }
                }
                // The alternatives not chosen are switched off because the copy can inherit them
                // from the base. For (1,0), QUALITY_LOW goes on while QUALITY_HIGH and _RECOLOR_ON
                // go off.
                for (size_t i = 0; i < n; ++i) {
                    for (size_t j = 0; j < groups[i].size(); ++j) {
                        if (j != index[i] && !groups[i][j].empty()) {
                            variant.DisableKeyword(groups[i][j]);
                        }
                    }
                    if (!groups[i][index[i]].empty()) {
                        variant.EnableKeyword(groups[i][index[i]]);
                    }
                }
                ++index[n - 1];
                // Carries into the group to the left. With a single group k starts at 0, so
                // nothing is carried and index[0] alone ends the loop.
                for (size_t k = n - 1; k >= 1 && index[k] >= groups[k].size(); --k) {
                    index[k] = 0;
                    ++index[k - 1];
                }
            }
            for (const auto& variant : matList) {
                if (Engine::CameraList::RigMain() == nullptr) {
                    co_return;
                }
                // Waits while the camera is switched off. ReadyCamera also gives null for a
                // missing camera, so the second test is needed to keep the wait from going on
                // forever.
                while (ReadyCamera() == nullptr && Engine::CameraList::RigMain() != nullptr) {
                    count = 0;
                    co_await Engine::NextFrame{};
                }
                co_await DrawVariant(*variant, position);
            }
        }
        // Gives the next material a new frame and the full number of draws.
        count = 0;
        co_await Engine::NextFrame{};
    }
}

Engine::Shader* BrixShaderModule::GetShader(std::string_view shaderName) const {
    // WarmUp fills the table, so a lookup before it finds nothing. An entry whose shader object is
    // gone gives null as well.
    auto it = _shaderDict.find(shaderName);
    return it != _shaderDict.end() ? it->second.Get() : nullptr;
}

void BrixShaderModule::UnloadAllShader() {
    _shaderDict.clear();
    if (_shaderLoader) {
        Quern::LoaderFactory::ReleaseLoader(_shaderLoader, false);
    }
}

} // namespace BrixFramework
