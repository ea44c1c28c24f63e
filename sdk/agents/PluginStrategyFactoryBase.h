#pragma once

#include "sdk/agents/PluginStrategy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RillSDK {

// Maps a strategy number to a strategy class, by index into a list of full class names.
class PluginStrategyFactoryBase {
public:
    PluginStrategyFactoryBase() = default;
    explicit PluginStrategyFactoryBase(std::vector<std::string> names) : stratClassName(std::move(names)) {}
    virtual ~PluginStrategyFactoryBase() = default;

    virtual void SetStratClassName(std::vector<std::string> names) { stratClassName = std::move(names); }
    virtual const std::vector<std::string>& GetStratClassName() const { return stratClassName; }

    // Throws std::out_of_range for a number outside the list; null for an empty entry or an unknown class.
    std::shared_ptr<PluginStrategy> getStrategy(std::int32_t strategyNo) const;

private:
    std::vector<std::string> stratClassName;
};

} // namespace RillSDK
