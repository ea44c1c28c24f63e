/*
 * Gives the base factory two strategy names to work with, the dummy first and the native one
 * second.
 */
#pragma once

#include "sdk/PluginStrategyFactoryBase.h"

namespace RillSDK {

class LocalNotificationStratFactory : public PluginStrategyFactoryBase {
public:
    LocalNotificationStratFactory()
        : PluginStrategyFactoryBase(
              {"RillSDK.LocalNotificationStratDummy", "RillSDK.LocalNotificationStratNative"}) {}
};

} // namespace RillSDK
