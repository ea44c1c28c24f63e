/*
 * Hands the base factory the names of the two web-view strategies, the browser one and the plug-in
 * one.
 */
#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

namespace RillSDK {

class WebViewStratFactory : public PluginStrategyFactoryBase {
public:
    WebViewStratFactory()
        : PluginStrategyFactoryBase({"RillSDK.WebViewStratDummy", "RillSDK.WebViewStratPlugin"}) {}
};

} // namespace RillSDK
