/*
 * Resolves a strategy number in two steps: the number indexes the list of class names, and the
 * registry makes a new object from that name.
 */
#include "sdk/agents/PluginStrategyFactoryBase.h"

#include "sdk/agents/PluginClassRegistry.h"

#include <stdexcept>

namespace RillSDK {

std::shared_ptr<PluginStrategy> PluginStrategyFactoryBase::getStrategy(std::int32_t strategyNo) const {
    // Read through the virtual getter, so a subclass that overrides it decides the list.
    const std::vector<std::string>& names = GetStratClassName();
    // With two names, 0 and 1 pass while -1 and 2 throw.
    if (strategyNo < 0 || static_cast<std::size_t>(strategyNo) >= names.size())
        throw std::out_of_range("strategy number " + std::to_string(strategyNo) + " is out of range (0 to " +
                                std::to_string(names.size()) + " exclusive)");
    const std::string& name = names[static_cast<std::size_t>(strategyNo)];
    if (name.empty())
        return nullptr;
    return PluginClassRegistry::Create(name, strategyNo);
}

} // namespace RillSDK
