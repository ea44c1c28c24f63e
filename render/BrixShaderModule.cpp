#include "render/BrixShaderModule.h"

namespace BrixFramework {

std::shared_ptr<BrixShaderModule> BrixShaderModule::CreateBrixShaderModule() {
    Instance = std::make_shared<BrixShaderModule>();
    return Instance;
}

} // namespace BrixFramework
