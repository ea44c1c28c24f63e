/*
 * Turns a list of strategy numbers into live strategy objects through the current factory and then
 * serves them by position. The number list and the object list are built in step, so index i means
 * the same strategy in both.
 */
#include "sdk/agents/PluginAgentListBase.h"

namespace RillSDK {

void PluginAgentListBase::SetStrategyCS(const std::vector<std::int32_t>& newStrategyNoList) {
    const std::shared_ptr<PluginStrategyFactoryBase>& factory = GetCurrentFactory();
    if (!factory)
        return;
    std::vector<std::int32_t> numbers;
    std::vector<std::shared_ptr<PluginStrategy>> strategies;
    for (std::int32_t number : newStrategyNoList) {
        // A null result is skipped, so later entries move up: if 1 of {0, 1, 2} yields null, the
        // lists hold 0 and 2, and index 1 is strategy 2.
        if (std::shared_ptr<PluginStrategy> made = factory->getStrategy(number)) {
            strategies.push_back(std::move(made));
            numbers.push_back(number);
        }
    }
    currentStrategyNoList = std::move(numbers);
    currentStrategyList = std::move(strategies);
}

std::shared_ptr<PluginStrategy> PluginAgentListBase::GetCurrentStrategyBase(std::int32_t i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= currentStrategyList.size())
        return nullptr;
    return currentStrategyList[static_cast<std::size_t>(i)];
}

} // namespace RillSDK
