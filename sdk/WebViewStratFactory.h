/*
 * Gives the base factory two strategy names, the dummy first and the plugin's second.
 */
#pragma once

#include "sdk/PluginStrategyFactoryBase.h"

namespace RillSDK {

class WebViewStratFactory : public PluginStrategyFactoryBase {
public:
    WebViewStratFactory()
        : PluginStrategyFactoryBase({"RillSDK.WebViewStratDummy", "RillSDK.WebViewStratPlugin"}) {}
};

} // namespace RillSDK
