/*
 * Gives the base factory one strategy name, the dummy's, with no alternative listed.
 */
#pragma once

#include "sdk/PluginStrategyFactoryBase.h"

namespace RillSDK {

class CustomerServiceStratFactory : public PluginStrategyFactoryBase {
public:
    CustomerServiceStratFactory() : PluginStrategyFactoryBase({"RillSDK.CustomerServiceStratDummy"}) {}
};

} // namespace RillSDK
