/*
 * Passes its base a list of one strategy name, so the dummy stands alone.
 */
#pragma once

#include "sdk/PluginStrategyFactoryBase.h"

namespace RillSDK {

class DataAnalysisStratFactory : public PluginStrategyFactoryBase {
public:
    DataAnalysisStratFactory() : PluginStrategyFactoryBase({"RillSDK.DataAnalysisStratDummy"}) {}
};

} // namespace RillSDK
