/*
 * Lists the strategy class names, dummy then native, in line with their constructors' default
 * numbers 0 and 1.
 */
#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

namespace RillSDK {

class LocalNotificationStratFactory : public PluginStrategyFactoryBase {
public:
    LocalNotificationStratFactory()
        : PluginStrategyFactoryBase(
              {"RillSDK.LocalNotificationStratDummy", "RillSDK.LocalNotificationStratNative"}) {}
};

} // namespace RillSDK
