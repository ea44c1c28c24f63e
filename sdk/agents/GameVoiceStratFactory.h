/*
 * Gives the base factory the two class names that voice strategies can come from, the dummy first.
 */
#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

namespace RillSDK {

class GameVoiceStratFactory : public PluginStrategyFactoryBase {
public:
    GameVoiceStratFactory()
        : PluginStrategyFactoryBase({"RillSDK.GameVoiceStratDummy", "RillSDK.GameVoiceStratVoiceSdk"}) {}
};

} // namespace RillSDK
