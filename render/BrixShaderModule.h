#pragma once

#include "engine/core/Routine.h"

#include <map>
#include <memory>
#include <string>

namespace BrixFramework {

// Shaders by name and their warm-up.
class BrixShaderModule {
public:
    static inline std::shared_ptr<BrixShaderModule> Instance;

    // A new module with an empty shader table, also kept in Instance.
    static std::shared_ptr<BrixShaderModule> CreateBrixShaderModule();
    void SetNeedPatchReload() { NeedPatchReload = true; }
    // The shader warm-up; HasInitCompleted once it is done. Shaders compile nothing here, so only the
    // order is kept: bundle mode completes a frame later.
    Engine::Routine Init();

    std::string ShaderVariantsPath;
    bool NeedPatchReload = false;
    bool HasInitCompleted = false;
    std::map<std::string, std::string> shaders;
};

} // namespace BrixFramework
