#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Routine.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Asset;
}

namespace Quern {
class LoaderAsset;
}

namespace BrixFramework {

// The shader bundle's shaders by name and the shader warm-up: every material of the bundle, and a fixed
// set of keyword variants of the scene and character shaders, drawn as one triangle just inside the main
// camera's far plane, at most four variant draws per frame.
class BrixShaderModule {
public:
    static constexpr int MaxDrawsPerFrame = 4;

    static inline std::shared_ptr<BrixShaderModule> Instance;

    // A new module with an empty shader table, also kept in Instance.
    static std::shared_ptr<BrixShaderModule> CreateBrixShaderModule();
    void SetNeedPatchReload() { NeedPatchReload = true; }
    // Outside bundle mode completes at once; otherwise warms the bundle up, then sets HasInitCompleted.
    Engine::Routine Init();
    // Prepares the variants of the collection at ShaderVariantsPath, when there is one, and destroys the
    // collection object.
    void WarmUpShadersFromVariants();
    // Loads the shader bundle (re-reading it after a patch), asks for its assets and warms them up.
    Engine::Routine WarmUpShaders();
    // Takes the shaders of `assets` by name (a later one wins, each registered with the engine's shader
    // state) and draws the variants of its materials. Ends early when there is no main camera.
    Engine::Routine WarmUp(std::vector<Engine::Asset*> assets);
    // Null for a name the bundle does not hold.
    Engine::Shader* GetShader(std::string_view shaderName) const;
    void UnloadAllShader();
    static Engine::Mesh& GetDummyMesh();

    std::string ShaderVariantsPath;
    bool NeedPatchReload = false;
    bool HasInitCompleted = false;
    std::shared_ptr<Quern::LoaderAsset> _shaderLoader;
    std::map<std::string, Engine::Ref<Engine::Shader>, std::less<>> _shaderDict;

private:
    // Draws one variant; waits a frame after every fourth.
    Engine::Routine DrawVariant(Engine::Material& material, Engine::Vector3 position);

    int count = 0;
};

inline const bool shaderModuleResetRegistered =
    Engine::ResetRegistry::Add("BrixFramework::BrixShaderModule", [] { BrixShaderModule::Instance.reset(); });

} // namespace BrixFramework
