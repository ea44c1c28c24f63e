/*
 * Gives the base factory the single class name that analytics strategies can come from.
 */
#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

namespace RillSDK {

class DataAnalysisStratFactory : public PluginStrategyFactoryBase {
public:
    DataAnalysisStratFactory() : PluginStrategyFactoryBase({"RillSDK.DataAnalysisStratDummy"}) {}
};

} // namespace RillSDK
