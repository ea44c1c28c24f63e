#pragma once

namespace RillSDK {

// Root of every agent strategy, so a factory can hand any of them out by class name.
class PluginStrategy {
public:
    virtual ~PluginStrategy() = default;
};

} // namespace RillSDK
