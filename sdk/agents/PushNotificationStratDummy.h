/*
 * A push strategy in which every operation is an empty body, so choosing it lets the agent's calls
 * run without reaching any push service; it keeps just its number.
 */
#pragma once

#include "sdk/agents/PushNotificationStratBase.h"

namespace RillSDK {

class PushNotificationStratDummy : public PushNotificationStratBase {
public:
    explicit PushNotificationStratDummy(std::int32_t no) : PushNotificationStratBase(no) {}

    void Init(std::uint32_t, const std::string&) override {}
    void BindAccount(const std::string&) override {}
    void UnbindAccount(const std::string&) override {}
    void BindTag(const std::string&) override {}
    void UnbindTag(const std::string&) override {}
    void StopNotification() override {}
};

} // namespace RillSDK
