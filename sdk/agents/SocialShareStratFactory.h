/*
 * Hands the base factory the names of the two share strategies, written with a dot between
 * namespace and class.
 */
#pragma once

#include "sdk/agents/PluginStrategyFactoryBase.h"

namespace RillSDK {

class SocialShareStratFactory : public PluginStrategyFactoryBase {
public:
    SocialShareStratFactory()
        : PluginStrategyFactoryBase({"RillSDK.SocialShareStratDummy", "RillSDK.SocialShareStratSocialSdk"}) {}
};

} // namespace RillSDK
