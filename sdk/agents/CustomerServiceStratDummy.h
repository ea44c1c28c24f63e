/*
 * A customer service strategy that does nothing: its overrides have empty bodies, so a caller can
 * go through the full CustomerServiceStratBase interface without any visible effect.
 */
#pragma once

#include "sdk/agents/CustomerServiceStratBase.h"

namespace RillSDK {

class CustomerServiceStratDummy : public CustomerServiceStratBase {
public:
    // The number only goes on to the base class.
    explicit CustomerServiceStratDummy(std::int32_t no) : CustomerServiceStratBase(no) {}

    void Init(const std::string&, const std::string&, const std::string&) override {}
    void ShowMain(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void showFAQs() override {}
    void SetName(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetUserName(const std::string&) override {}
    void SetServerId(const std::string&) override {}
};

} // namespace RillSDK
