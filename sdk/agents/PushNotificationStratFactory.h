/*
 * Fixes the numbering of the push strategies: list position is the strategy number, so reordering
 * the names changes what callers get.
 */
#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

namespace RillSDK {

class PushNotificationStratFactory : public PluginStrategyFactoryBase {
public:
    PushNotificationStratFactory()
        : PluginStrategyFactoryBase(
              {"RillSDK.PushNotificationStratDummy", "RillSDK.PushNotificationStratPushSdk"}) {}
};

} // namespace RillSDK
