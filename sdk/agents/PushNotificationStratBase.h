/*
 * The interface between the push agent and its interchangeable strategies: the agent calls these
 * pure virtual methods without knowing which concrete class is behind them.
 */
#pragma once

#include "sdk/agents/PluginStrategy.h"

#include <cstdint>
#include <string>

namespace RillSDK {

// A push service.
class PushNotificationStratBase : public PluginStrategy {
public:
    explicit PushNotificationStratBase(std::int32_t no) : strategyNo(no) {}

    virtual void Init(std::uint32_t appID, const std::string& appKey) = 0;
    virtual void BindAccount(const std::string& accountID) = 0;
    virtual void UnbindAccount(const std::string& accountID) = 0;
    virtual void BindTag(const std::string& tag) = 0;
    virtual void UnbindTag(const std::string& tag) = 0;
    virtual void StopNotification() = 0;

    // The constructor replaces the -1 with the number passed in, which for factory-made objects is
    // the index in the name list.
    std::int32_t strategyNo = -1;
};

} // namespace RillSDK
