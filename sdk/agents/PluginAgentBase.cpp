/*
 * Replaces an agent's strategy when a different number is chosen.
 */
#include "sdk/agents/PluginAgentBase.h"

namespace RillSDK {

void PluginAgentBase::SetStrategyCS(std::int32_t newStrategyNo) {
    const std::shared_ptr<PluginStrategyFactoryBase>& factory = GetCurrentFactory();
    if (!factory || newStrategyNo == currentStrategyNo)
        return;
    // Both fields change only after getStrategy succeeds, so object and number stay paired.
    if (std::shared_ptr<PluginStrategy> made = factory->getStrategy(newStrategyNo)) {
        currentStrategy = std::move(made);
        currentStrategyNo = newStrategyNo;
    }
}

} // namespace RillSDK
