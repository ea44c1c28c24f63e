#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RillSDK {

// Base of the agents that forward to a list of strategies at once.
class PluginAgentListBase {
public:
    explicit PluginAgentListBase(std::shared_ptr<PluginStrategyFactoryBase> factory)
        : currentFactory(std::move(factory)) {}
    virtual ~PluginAgentListBase() = default;

    virtual void SetCurrentFactory(std::shared_ptr<PluginStrategyFactoryBase> factory) {
        currentFactory = std::move(factory);
    }
    virtual const std::shared_ptr<PluginStrategyFactoryBase>& GetCurrentFactory() const {
        return currentFactory;
    }

    // Replaces every strategy, one new object per number (numbers may repeat). Every number is resolved
    // before anything is replaced, so a number out of range throws and leaves the previous list intact.
    void SetStrategyCS(const std::vector<std::int32_t>& newStrategyNoList);
    // Null when i is not below the count.
    std::shared_ptr<PluginStrategy> GetCurrentStrategyBase(std::int32_t i) const;
    const std::vector<std::shared_ptr<PluginStrategy>>& GetCurrentStrategyBaseList() const {
        return currentStrategyList;
    }
    const std::vector<std::int32_t>& GetCurrentStrategyNoList() const { return currentStrategyNoList; }

private:
    std::vector<std::int32_t> currentStrategyNoList;
    std::vector<std::shared_ptr<PluginStrategy>> currentStrategyList;
    std::shared_ptr<PluginStrategyFactoryBase> currentFactory;
};

} // namespace RillSDK
