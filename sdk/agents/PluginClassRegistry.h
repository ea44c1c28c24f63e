#pragma once

#include "sdk/agents/PluginStrategy.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace RillSDK {

// The strategy classes by full class name.
class PluginClassRegistry {
public:
    // A new object of the named class made with the strategy number; null for a name of no class.
    static std::shared_ptr<PluginStrategy> Create(std::string_view fullName, std::int32_t strategyNo);
};

} // namespace RillSDK
