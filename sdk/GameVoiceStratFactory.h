/*
 * Gives the base factory two strategy names, the dummy first and the voice SDK's second.
 */
#pragma once

#include "sdk/PluginStrategyFactoryBase.h"

namespace RillSDK {

class GameVoiceStratFactory : public PluginStrategyFactoryBase {
public:
    GameVoiceStratFactory()
        : PluginStrategyFactoryBase({"RillSDK.GameVoiceStratDummy", "RillSDK.GameVoiceStratVoiceSdk"}) {}
};

} // namespace RillSDK
