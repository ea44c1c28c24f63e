#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

#include <cstdint>
#include <memory>

namespace RillSDK {

// Base of the agents that forward to one strategy chosen by number.
class PluginAgentBase {
public:
    explicit PluginAgentBase(std::shared_ptr<PluginStrategyFactoryBase> factory)
        : currentFactory(std::move(factory)) {}
    virtual ~PluginAgentBase() = default;

    virtual void SetCurrentFactory(std::shared_ptr<PluginStrategyFactoryBase> factory) {
        currentFactory = std::move(factory);
    }
    virtual const std::shared_ptr<PluginStrategyFactoryBase>& GetCurrentFactory() const {
        return currentFactory;
    }

    // The same number keeps the current object; another makes a new one. An out-of-range number throws and
    // changes nothing; a number of no class changes nothing.
    void SetStrategyCS(std::int32_t newStrategyNo);
    const std::shared_ptr<PluginStrategy>& GetCurrentStrategyBase() const { return currentStrategy; }
    std::int32_t GetCurStratNo() const { return currentStrategyNo; }

private:
    std::int32_t currentStrategyNo = -1;
    std::shared_ptr<PluginStrategy> currentStrategy;
    std::shared_ptr<PluginStrategyFactoryBase> currentFactory;
};

} // namespace RillSDK
