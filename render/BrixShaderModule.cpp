#include "render/BrixShaderModule.h"

#include "foundation/settings/GameConst.h"

namespace BrixFramework {

Engine::Routine BrixShaderModule::Init() {
    if (LuaEngine::GameConst::IsLoadFromBundle()) {
        co_await Engine::NextFrame{};
    }
    HasInitCompleted = true;
}

std::shared_ptr<BrixShaderModule> BrixShaderModule::CreateBrixShaderModule() {
    Instance = std::make_shared<BrixShaderModule>();
    return Instance;
}

} // namespace BrixFramework
