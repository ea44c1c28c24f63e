/*
 * Gives the base factory the class names of the two crash-report strategies, dummy first.
 */
#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

namespace RillSDK {

class BugReportStratFactory : public PluginStrategyFactoryBase {
public:
    BugReportStratFactory()
        : PluginStrategyFactoryBase({"RillSDK.BugReportStratDummy", "RillSDK.BugReportStratCrashSdk"}) {}
};

} // namespace RillSDK
