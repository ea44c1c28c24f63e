#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of the account facade; registered by LuaBinder.
class RillSDK_RillSDKAccountWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
