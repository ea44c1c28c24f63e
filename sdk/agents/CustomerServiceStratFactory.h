/*
 * Gives the base factory the single class name that customer service strategies can come from.
 */
#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

namespace RillSDK {

class CustomerServiceStratFactory : public PluginStrategyFactoryBase {
public:
    CustomerServiceStratFactory() : PluginStrategyFactoryBase({"RillSDK.CustomerServiceStratDummy"}) {}
};

} // namespace RillSDK
